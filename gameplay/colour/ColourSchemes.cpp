/*
 * Stores several colour schemes for a set of materials and the fog, and writes the chosen one into
 * the shared materials. Each scheme is an index into parallel lists: one for the fog, one for each
 * material's base colour and those of its extra properties. Applying walks from the schemes to the
 * materials to their properties, and a list too short for the index is skipped. The editing calls
 * seed empty lists from the live materials first and then bring the lists to one length. A
 * material's original values are captured just before its first scheme is applied.
 */
#include "gameplay/colour/ColourSchemes.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"

ENG_ASSET(cColourSchemes);

namespace {

constexpr const char* kBaseColour = "_Color";

// Checking first keeps materials whose shader has no such property from getting a base colour list
// or default.
bool HasProperty(const eng::Material& m, const std::string& name) {
  return m.Resolve(eng::ShaderProperty::ToId(name)) != nullptr;
}
// White stands in when the property is absent or holds another type, so callers need no error
// path.
glm::vec4 ColourOf(const eng::Material& m, const std::string& name) {
  const eng::PropertyValue* v = m.Resolve(eng::ShaderProperty::ToId(name));
  if (v)
    if (const auto* c = std::get_if<glm::vec4>(v)) return *c;
  return glm::vec4(1.0f);
}
float FloatOf(const eng::Material& m, const std::string& name) {
  const eng::PropertyValue* v = m.Resolve(eng::ShaderProperty::ToId(name));
  if (v)
    if (const auto* f = std::get_if<float>(v)) return *f;
  return 0.0f;
}

// Grows with copies of the first entry (an empty list first gets `seed`) or shrinks from the end.
template <class T>
void Resize(std::vector<T>& list, int count, const T& seed) {
  // A negative count is treated as zero, which empties the list.
  count = std::max(count, 0);
  if (static_cast<int>(list.size()) > count) {
    list.resize(static_cast<size_t>(count));
    return;
  }
  // The seed goes in only if at least one entry is wanted, so a count of 0 leaves an empty list
  // empty. It also gives the loop below a first entry to copy.
  if (list.size() < static_cast<size_t>(count) && list.empty()) list.push_back(seed);
  while (static_cast<int>(list.size()) < count) list.push_back(list.front());
}

// Callers skip the read or write when this is false, so an unknown scheme leaves the present value
// alone.
bool Inside(int scheme, size_t size) { return scheme >= 0 && static_cast<size_t>(scheme) < size; }

}  // namespace

// ------------------------------------------------------------------ property

int cColourSchemeMaterialProperty::SchemeCount() const {
  // Counts only the list that belongs to the present type; the other lists may still hold entries.
  switch (m_PropertyType) {
    case eTypes::COLOUR: return static_cast<int>(m_SchemeColours.size());
    case eTypes::HDR_COLOUR: return static_cast<int>(m_SchemeHDRColours.size());
    case eTypes::FLOAT: return static_cast<int>(m_SchemeFloats.size());
  }
  return 0;
}

// Captures by which lists have entries, not by type. ApplyDefaults uses the same tests, so both
// must change together, or a value never captured would be written back.
void cColourSchemeMaterialProperty::Awake(const eng::Material& material) {
  if (!m_SchemeColours.empty() || !m_SchemeHDRColours.empty()) m_DefaultColour = ColourOf(material, m_PropertyName);
  if (!m_SchemeFloats.empty()) m_DefaultFloat = FloatOf(material, m_PropertyName);
}

void cColourSchemeMaterialProperty::ApplyDefaults(eng::Material& material) const {
  if (!m_SchemeColours.empty() || !m_SchemeHDRColours.empty()) material.SetColor(m_PropertyName, m_DefaultColour);
  if (!m_SchemeFloats.empty()) material.SetFloat(m_PropertyName, m_DefaultFloat);
}

void cColourSchemeMaterialProperty::SetDefaults(const eng::Material& material) {
  // Seeds only an empty list, so values already edited survive repeated calls.
  switch (m_PropertyType) {
    case eTypes::COLOUR:
      if (m_SchemeColours.empty()) m_SchemeColours.push_back(ColourOf(material, m_PropertyName));
      break;
    case eTypes::HDR_COLOUR:
      if (m_SchemeHDRColours.empty()) m_SchemeHDRColours.push_back(ColourOf(material, m_PropertyName));
      break;
    case eTypes::FLOAT:
      if (m_SchemeFloats.empty()) m_SchemeFloats.push_back(FloatOf(material, m_PropertyName));
      break;
  }
}

// Never grows a list: the scheme must already exist, otherwise the value is not saved.
void cColourSchemeMaterialProperty::SaveToScheme(const eng::Material& material, int scheme) {
  switch (m_PropertyType) {
    case eTypes::COLOUR:
      if (Inside(scheme, m_SchemeColours.size())) m_SchemeColours[size_t(scheme)] = ColourOf(material, m_PropertyName);
      break;
    case eTypes::HDR_COLOUR:
      if (Inside(scheme, m_SchemeHDRColours.size()))
        m_SchemeHDRColours[size_t(scheme)] = ColourOf(material, m_PropertyName);
      break;
    case eTypes::FLOAT:
      if (Inside(scheme, m_SchemeFloats.size())) m_SchemeFloats[size_t(scheme)] = FloatOf(material, m_PropertyName);
      break;
  }
}

void cColourSchemeMaterialProperty::SetSchemeCount(int count) {
  switch (m_PropertyType) {
    case eTypes::COLOUR: Resize(m_SchemeColours, count, glm::vec4(1.0f)); break;
    // The seeds matter only for lists still empty; after SetDefaults each list of the present type
    // has an entry, and growth copies that one.
    case eTypes::HDR_COLOUR: Resize(m_SchemeHDRColours, count, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)); break;
    case eTypes::FLOAT: Resize(m_SchemeFloats, count, 0.0f); break;
  }
}

void cColourSchemeMaterialProperty::Apply(eng::Material& material, int scheme) const {
  // The type picks which colour list is read; the float list is looked at for each type.
  const auto& colours = m_PropertyType == eTypes::HDR_COLOUR ? m_SchemeHDRColours : m_SchemeColours;
  if (Inside(scheme, colours.size())) material.SetColor(m_PropertyName, colours[size_t(scheme)]);
  if (Inside(scheme, m_SchemeFloats.size())) material.SetFloat(m_PropertyName, m_SchemeFloats[size_t(scheme)]);
}

// ------------------------------------------------------------------ material

std::shared_ptr<eng::Material> cColourSchemeMaterial::Resolve() const {
  return m_Material.empty() ? nullptr : eng::MaterialLibrary::Find(m_Material);
}

void cColourSchemeMaterial::Apply(int scheme) {
  auto material = Resolve();
  if (!material) return;
  // The originals must be read before the first write below; read on a later call, they would be
  // the colours of the previous scheme.
  if (!m_bAwake) {
    if (HasProperty(*material, kBaseColour)) m_DefaultBaseColour = material->Color();
    for (auto& p : m_Properties) p.Awake(*material);
  }
  if (Inside(scheme, m_SchemeBaseColours.size())) material->SetColor(m_SchemeBaseColours[size_t(scheme)]);
  for (const auto& p : m_Properties) p.Apply(*material, scheme);
  // Set only once the material was found, so a material that is not loaded yet gets its capture on
  // a later call.
  m_bAwake = true;
}

// Writes back what the first successful Apply captured, so it has to come after one.
void cColourSchemeMaterial::ApplyDefaults() {
  auto material = Resolve();
  if (!material) return;
  if (HasProperty(*material, kBaseColour)) material->SetColor(m_DefaultBaseColour);
  for (const auto& p : m_Properties) p.ApplyDefaults(*material);
}

void cColourSchemeMaterial::SetDefaults() {
  auto material = Resolve();
  if (!material) return;
  if (HasProperty(*material, kBaseColour) && m_SchemeBaseColours.empty()) m_SchemeBaseColours.push_back(material->Color());
  for (auto& p : m_Properties) p.SetDefaults(*material);
}

void cColourSchemeMaterial::SaveToScheme(int scheme) {
  auto material = Resolve();
  if (!material) return;
  if (HasProperty(*material, kBaseColour) && Inside(scheme, m_SchemeBaseColours.size()))
    m_SchemeBaseColours[size_t(scheme)] = material->Color();
  for (auto& p : m_Properties) p.SaveToScheme(*material, scheme);
}

void cColourSchemeMaterial::SetSchemeCount(int count) {
  auto material = Resolve();
  // An unresolved material keeps its list lengths; run FixSchemes once it can be found to bring it
  // level with the others.
  if (!material) return;
  if (HasProperty(*material, kBaseColour)) Resize(m_SchemeBaseColours, count, glm::vec4(1.0f));
  for (auto& p : m_Properties) p.SetSchemeCount(count);
}

// ------------------------------------------------------------------ schemes

void cColourSchemes::SetCurrentScheme(int scheme) {
  m_CurrentScheme = scheme;
  ApplyCurrentScheme();
}

void cColourSchemes::ApplyCurrentScheme() {
  for (auto& m : m_Materials) m.Apply(m_CurrentScheme);
  if (Inside(m_CurrentScheme, m_FogColours.size())) eng::LightSettings::SetFogColour(m_FogColours[size_t(m_CurrentScheme)]);
}

void cColourSchemes::SetDefaults() {
  if (m_FogColours.empty()) m_FogColours.push_back(eng::LightSettings::FogColour());
  for (auto& m : m_Materials) m.SetDefaults();
}

// The longest list decides: 3 base colours and a property with 5 floats give 5. Fog colours are
// not counted.
int cColourSchemes::GetMaxSchemeCount() const {
  size_t most = 0;
  for (const auto& m : m_Materials) {
    most = std::max(most, m.m_SchemeBaseColours.size());
    for (const auto& p : m.m_Properties)
      most = std::max({most, p.m_SchemeColours.size(), p.m_SchemeHDRColours.size(), p.m_SchemeFloats.size()});
  }
  return static_cast<int>(most);
}

// New fog entries take the fog colour of the moment, while material lists repeat their first
// entry.
void cColourSchemes::SetSchemeCount(int count) {
  for (auto& m : m_Materials) m.SetSchemeCount(count);
  while (static_cast<int>(m_FogColours.size()) < count) m_FogColours.push_back(eng::LightSettings::FogColour());
  while (static_cast<int>(m_FogColours.size()) > count) m_FogColours.pop_back();
}

void cColourSchemes::AddScheme() {
  // Seeding comes first so that each list has an entry to copy. With 2 schemes the count becomes
  // 3, and the new scheme starts with the material values of scheme 0.
  SetDefaults();
  SetSchemeCount(GetMaxSchemeCount() + 1);
}

void cColourSchemes::RemoveScheme() {
  SetDefaults();
  // The last scheme is cut from the end of each list, and the floor of 1 keeps the first one.
  SetSchemeCount(std::max(GetMaxSchemeCount() - 1, 1));
}

// Evens out the lists: lengths of 1 and 3 both become 3, the short one by repeating its first
// entry.
void cColourSchemes::FixSchemes() {
  SetDefaults();
  SetSchemeCount(GetMaxSchemeCount());
}

// Reads the live materials and fog, so edits made on them go into m_StartScheme, whichever scheme
// is currently applied.
void cColourSchemes::SaveToStartScheme() {
  for (auto& m : m_Materials) m.SaveToScheme(m_StartScheme);
  if (Inside(m_StartScheme, m_FogColours.size())) m_FogColours[size_t(m_StartScheme)] = eng::LightSettings::FogColour();
}

void cColourSchemes::AddMaterial(const std::string& materialName) {
  cColourSchemeMaterial record;
  record.m_Material = materialName;
  m_Materials.push_back(std::move(record));
  // Gives the new record as many schemes as the others have. The name is not checked for
  // duplicates here, so ask HasMaterial first.
  FixSchemes();
}

bool cColourSchemes::HasMaterial(const std::string& materialName) const {
  return std::any_of(m_Materials.begin(), m_Materials.end(),
                     [&](const cColourSchemeMaterial& m) { return m.m_Material == materialName; });
}
