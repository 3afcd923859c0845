#pragma once
// cColourSchemes: alternative colour sets for shared materials and the fog, an
// editor-made asset (assets/colour/ColourSchemes.json) that the configuration
// component publishes as Main::ColourSchemes.
//
// Each material record keeps one base colour ("_Color") per scheme and any number
// of named properties (colour, HDR colour or float) with one value per scheme.
// The first application captures the material's own values as defaults. Materials
// are named (eng::MaterialLibrary); a name nothing has made is skipped.
//
// Nothing applies a scheme at run time in this build; ApplyStartScheme and
// ApplyDefaults are empty on purpose (the start scheme is what the materials are
// made with).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "foundation/config/RegisterConfigurations.h"

namespace eng { class Material; }

class cColourSchemeMaterialProperty {
 public:
  enum class eTypes { COLOUR = 0, HDR_COLOUR = 1, FLOAT = 2 };

  std::string m_PropertyName;
  eTypes m_PropertyType = eTypes::COLOUR;
  std::vector<glm::vec4> m_SchemeColours;
  std::vector<glm::vec4> m_SchemeHDRColours;
  std::vector<float> m_SchemeFloats;
  glm::vec4 m_DefaultColour{1.0f};
  float m_DefaultFloat = 0.0f;

  void Awake(const eng::Material& material);
  void ApplyDefaults(eng::Material& material) const;
  void SetDefaults(const eng::Material& material);
  void SaveToScheme(const eng::Material& material, int scheme);
  void SetSchemeCount(int count);
  // Writes the scheme's entries that exist.
  void Apply(eng::Material& material, int scheme) const;
  // Length of the list of its kind.
  int SchemeCount() const;

  template <class V> void Describe(V& v) {
    v("m_PropertyName", m_PropertyName);
    v("m_PropertyType", m_PropertyType);
    v("m_SchemeColours", m_SchemeColours);
    v("m_SchemeHDRColours", m_SchemeHDRColours);
    v("m_SchemeFloats", m_SchemeFloats);
  }
};

class cColourSchemeMaterial {
 public:
  std::string m_Material;  // the shared material's name
  std::vector<glm::vec4> m_SchemeBaseColours;
  std::vector<cColourSchemeMaterialProperty> m_Properties;
  glm::vec4 m_DefaultBaseColour{1.0f};
  bool m_bAwake = false;

  // The named material, or null.
  std::shared_ptr<eng::Material> Resolve() const;
  void Apply(int scheme);
  void ApplyDefaults();
  void SetDefaults();
  void SaveToScheme(int scheme);
  void SetSchemeCount(int count);

  template <class V> void Describe(V& v) {
    v("m_Material", m_Material);
    v("m_SchemeBaseColours", m_SchemeBaseColours);
    v("m_Properties", m_Properties);
  }
};

class cColourSchemes : public cColourSchemesBase {
 public:
  bool m_ApplyScheme = false;
  int m_StartScheme = 0;
  std::vector<glm::vec4> m_FogColours;
  std::vector<cColourSchemeMaterial> m_Materials;
  int m_CurrentScheme = 0;

  void SetCurrentScheme(int scheme);
  void ApplyCurrentScheme();
  void ApplyStartScheme() override {}
  void ApplyDefaults() override {}

  // ---- editor operations
  void SetDefaults();
  int GetMaxSchemeCount() const;
  void AddScheme();
  void RemoveScheme();
  void FixSchemes();
  void SaveToStartScheme();
  void AddMaterial(const std::string& materialName);
  bool HasMaterial(const std::string& materialName) const;

  template <class V> void Describe(V& v) {
    v("m_ApplyScheme", m_ApplyScheme);
    v("m_StartScheme", m_StartScheme);
    v("m_FogColours", m_FogColours);
    v("m_Materials", m_Materials);
  }

 private:
  void SetSchemeCount(int count);
};

ENG_ENUM_NAMES(cColourSchemeMaterialProperty::eTypes,
               {{cColourSchemeMaterialProperty::eTypes::COLOUR, "COLOUR"},
                {cColourSchemeMaterialProperty::eTypes::HDR_COLOUR, "HDR_COLOUR"},
                {cColourSchemeMaterialProperty::eTypes::FLOAT, "FLOAT"}});
