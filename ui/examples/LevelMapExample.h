#pragma once
// The example scene of the level-map scroller (`crowdgame --scene LevelMap`);
// nothing in the game places the map.
//
//   cMapLevelButton   the map's level node: a button showing its number, coloured
//                     by its state (done, current, locked; a padlock on locked ones)
//   cLevelMapExample  opens the map centred on the current level and keeps the
//                     placed nodes' states in step with it; tapping a level that
//                     is open selects it and centres the map on it

#include <string>

#include <glm/glm.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "ui/map/ScrollNodePooler.h"

class cMapLevelButton : public cScrollLevelNode {
 public:
  // Every level button's tap, with its level index.
  static inline eng::Event<int> s_Tapped;

  eng::Ref<eng::Button> m_Button;
  eng::Ref<eng::UiImage> m_Face;
  eng::Ref<eng::GameObject> m_Lock;
  glm::vec4 m_LockedColour{0.55f, 0.6f, 0.7f, 1.0f};
  glm::vec4 m_CurrentColour{1.0f, 0.82f, 0.25f, 1.0f};
  glm::vec4 m_UnlockedColour{0.3f, 0.78f, 0.45f, 1.0f};

  void SetState(eState newState) override;
  // Also names the node "Level N", so that a person's script (and the bot) can find it.
  void Setup(int generalIndex, int typeIndex) override;
  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    cScrollLevelNode::Describe(v);
    v("m_Button", m_Button);
    v("m_Face", m_Face);
    v("m_Lock", m_Lock);
    v("m_LockedColour", m_LockedColour);
    v("m_CurrentColour", m_CurrentColour);
    v("m_UnlockedColour", m_UnlockedColour);
  }

 private:
  void ShowState();
  eng::EventToken m_Token = 0;
};

class cLevelMapExample : public eng::Component {
 public:
  eng::Ref<cScrollNodePooler> m_Pooler;
  eng::Ref<eng::Label> m_Status;
  int m_nCurrentLevel = 0;  // level index the map opens on

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_Pooler", m_Pooler);
    v("m_Status", m_Status);
    v("m_nCurrentLevel", m_nCurrentLevel);
  }

 private:
  // The anchor of a level index, or null.
  cScrollNodeHolder* LevelHolder(int levelIndex) const;
  void OnTapped(int levelIndex);
  void ShowStatus(const std::string& text);
  eng::EventToken m_Token = 0;
};
