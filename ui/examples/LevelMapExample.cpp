/*
 * Drives a scrolling level map from one number, m_nCurrentLevel. Taps travel from a button through
 * the shared s_Tapped event to the scene component, which reports the result and scrolls to the
 * level if it is open. In the other direction, Update derives a state from each placed node's
 * level index and hands it over with SetState, which recolours the button. Both sides must give
 * their token back in OnDestroy, because their callbacks hold a plain this.
 */
#include "ui/examples/LevelMapExample.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"

ENG_COMPONENT(cMapLevelButton);
ENG_COMPONENT(cLevelMapExample);

// ================================================================== cMapLevelButton

void cMapLevelButton::Awake() {
  // The index is read when the tap comes, not when subscribing, so a recycled button reports the
  // level it shows now.
  if (eng::Button* b = m_Button.Get()) m_Token = b->onClick.Subscribe([this] { s_Tapped.Raise(m_nLevelIndex); });
  ShowState();
}

void cMapLevelButton::OnDestroy() {
  if (eng::Button* b = m_Button.Get()) b->onClick.Unsubscribe(m_Token);
}

void cMapLevelButton::Setup(int generalIndex, int typeIndex) {
  cScrollLevelNode::Setup(generalIndex, typeIndex);
  GetGameObject().SetName(fmt::format("Level {}", m_nLevelNumber()));
}

void cMapLevelButton::SetState(eState newState) {
  cScrollLevelNode::SetState(newState);
  ShowState();
}

void cMapLevelButton::ShowState() {
  if (eng::UiImage* face = m_Face.Get())
    face->SetColour(m_State == eState::UNLOCKED    ? m_UnlockedColour
                    : m_State == eState::UNLOCKING ? m_CurrentColour
                                                   : m_LockedColour);
  // Compared first, so SetActive is called just when the padlock has to change.
  if (eng::GameObject* lock = m_Lock.Get(); lock && lock->ActiveSelf() != (m_State == eState::LOCKED))
    lock->SetActive(m_State == eState::LOCKED);
}

// ================================================================== cLevelMapExample

void cLevelMapExample::Start() {
  m_Token = cMapLevelButton::s_Tapped.Subscribe([this](int level) { OnTapped(level); });
  // After the pooler's first placement pass, so the map opens on the level.
  if (cScrollNodePooler* pooler = m_Pooler.Get())
    if (cScrollViewScroller* scroller = pooler->m_ScrollView.Get())
      if (cScrollNodeHolder* h = LevelHolder(m_nCurrentLevel)) scroller->ScrollToElementDelayed(h->m_RectTrans(), 0.15f);
  ShowStatus(fmt::format("LEVEL {}", m_nCurrentLevel + 1));
}

void cLevelMapExample::OnDestroy() { cMapLevelButton::s_Tapped.Unsubscribe(m_Token); }

// Searches the holders rather than the placed nodes, so a level without a placed node can still be
// scrolled to.
cScrollNodeHolder* cLevelMapExample::LevelHolder(int levelIndex) const {
  const cScrollNodePooler* pooler = m_Pooler.Get();
  if (!pooler) return nullptr;
  for (const auto& ref : pooler->m_HolderList)
    if (cScrollNodeHolder* h = ref.Get(); h && h->m_Type == cScrollNodeBase::eType::LEVEL && h->m_nTypeIndex == levelIndex)
      return h;
  return nullptr;
}

void cLevelMapExample::Update() {
  // Nodes are recycled as the map scrolls: each placed one shows its level's state.
  const cScrollNodePooler* pooler = m_Pooler.Get();
  if (!pooler) return;
  for (size_t i = 0; i < pooler->m_HolderList.size(); ++i) {
    auto* node = dynamic_cast<cScrollLevelNode*>(pooler->PlacedNode(static_cast<int>(i)));
    if (!node) continue;
    const int level = node->m_nLevelIndex;
    // With m_nCurrentLevel at 4, levels 0 to 3 become UNLOCKED, 4 UNLOCKING and 5 upward LOCKED.
    const auto state = level < m_nCurrentLevel    ? cScrollNodeBase::eState::UNLOCKED
                       : level == m_nCurrentLevel ? cScrollNodeBase::eState::UNLOCKING
                                                  : cScrollNodeBase::eState::LOCKED;
    // This runs every frame, so a node already in the right state is left alone.
    if (node->m_State != state) node->SetState(state);
  }
}

void cLevelMapExample::OnTapped(int levelIndex) {
  // With current level 4, tapping index 5 shows "LEVEL 6 IS LOCKED" and does not scroll.
  if (levelIndex > m_nCurrentLevel) {
    ShowStatus(fmt::format("LEVEL {} IS LOCKED", levelIndex + 1));
    return;
  }
  ShowStatus(fmt::format("LEVEL {} SELECTED", levelIndex + 1));
  if (cScrollNodePooler* pooler = m_Pooler.Get())
    if (cScrollViewScroller* scroller = pooler->m_ScrollView.Get())
      if (cScrollNodeHolder* h = LevelHolder(levelIndex)) scroller->ScrollToElement(h->m_RectTrans());
}

void cLevelMapExample::ShowStatus(const std::string& text) {
  if (eng::Label* l = m_Status.Get()) l->SetText(text);
}
