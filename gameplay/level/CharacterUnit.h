#pragma once
// cCharacterUnit: one kind of character that can stand in a crowd (a data asset,
// assets/characters/*.json). Types are compared by identity: the same asset file
// is one cached object, and two objects with the same non-empty CharacterID are
// the same type (so a reloaded asset still matches).

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"

class cCharacterUnit : public eng::Asset {
 public:
  // The procedural low-poly figure the crowd-member template is dressed with.
  struct sFigure {
    std::string m_BodyShape = "human";  // "human", "monkey", "flamingo", "turtle", "gorilla", ...
    int m_AnimationType = 0;            // the animation set (HUMAN 0 ... TURTLE 10)
    glm::vec4 m_BodyColour{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 m_HeadColour{1.0f, 0.85f, 0.7f, 1.0f};
    std::string m_HatShape;             // "" for no hat; "cap", "crown", "bow", ...
    glm::vec4 m_HatColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Height = 1.0f;              // [Unit: m] [Limit: > 0]
    template <class V> void Describe(V& v) {
      v("m_BodyShape", m_BodyShape);
      v("m_AnimationType", m_AnimationType);
      v("m_BodyColour", m_BodyColour);
      v("m_HeadColour", m_HeadColour);
      v("m_HatShape", m_HatShape);
      v("m_HatColour", m_HatColour);
      v("m_Height", m_Height);
    }
  };

  std::string m_SaveDataID;
  bool m_ResetID = false;  // editor-only
  std::shared_ptr<eng::Template> m_CrowdPrefab;
  std::string m_CharacterIcon;  // sprite path
  std::string m_CharacterName;
  bool m_FeverCharacter = false;
  glm::vec3 m_UICanvasOffset{0.0f, 2.5f, 0.0f};
  sFigure m_Figure;

  const std::string& CharacterID() const { return m_SaveDataID; }
  const std::shared_ptr<eng::Template>& Prefab() const { return m_CrowdPrefab; }
  const std::string& CharacterIcon() const { return m_CharacterIcon; }
  const std::string& CharacterName() const { return m_CharacterName; }
  bool FeverCharacter() const { return m_FeverCharacter; }
  const glm::vec3& UICanvasOffset() const { return m_UICanvasOffset; }

  // Null for null; see the class comment.
  static bool Same(const cCharacterUnit* a, const cCharacterUnit* b);

  void OnLoaded() override;

  template <class V> void Describe(V& v) {
    v("m_SaveDataID", m_SaveDataID);
    v("m_ResetID", m_ResetID);
    v("m_CrowdPrefab", m_CrowdPrefab);
    v("m_CharacterIcon", m_CharacterIcon);
    v("m_CharacterName", m_CharacterName);
    v("m_FeverCharacter", m_FeverCharacter);
    v("m_UICanvasOffset", m_UICanvasOffset);
    v("m_Figure", m_Figure);
  }
};
