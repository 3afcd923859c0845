/*
 * Anchors number themselves once, then the pooler moves nodes between two containers: per-type
 * queues of idle nodes, and a lookup from anchor index to the node placed there. A pass runs
 * shortly after enabling and on each scroll event; it reads the window from the scroller, returns
 * the nodes of anchors outside it and fills those inside. A spawned node is parented to its
 * anchor, given the anchor's indexes and activated, so the anchors need their numbers before the
 * first pass. The line path is independent of the pooling and places its points by cubic
 * interpolation.
 */
#include "ui/map/ScrollNodePooler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENG_COMPONENT(cScrollNodeBase);
ENG_COMPONENT(cScrollLevelNode);
ENG_COMPONENT(cScrollNodeHolder);
ENG_COMPONENT(cScrollNodePooler);
ENG_COMPONENT(cScrollLinePath);

namespace {
// An enum field can hold a number that has no name, for instance after a cast, so the state is
// compared with each named value.
bool KnownState(cScrollNodeBase::eState s) {
  return s == cScrollNodeBase::eState::LOCKED || s == cScrollNodeBase::eState::UNLOCKING ||
         s == cScrollNodeBase::eState::UNLOCKED;
}
std::string StateText(cScrollNodeBase::eState s) {
  for (const auto& [value, name] : eng::EnumNames<cScrollNodeBase::eState>::Get())
    if (value == s) return name;
  // A value without a name is printed as its number, so 7 gives "7" and the log still shows what
  // was stored.
  return std::to_string(static_cast<int>(s));
}
std::string TypeText(cScrollNodeBase::eType t) {
  for (const auto& [value, name] : eng::EnumNames<cScrollNodeBase::eType>::Get())
    if (value == t) return name;
  return std::to_string(static_cast<int>(t));
}
}  // namespace

// ================================================================== nodes

void cScrollNodeBase::SetState(eState newState) {
  if (newState == m_State) {
    eng::Log::Warning("[cScrollNodeBase] SetState: Trying to set a state which is already active. ()");
    return;
  }
  // Neither error stops the change: an unknown old or new state is reported, and the new one is
  // stored all the same.
  if (!KnownState(m_State)) eng::Log::Error("[cScrollNodeBase] SetState: Unhandled previous state: " + StateText(m_State) + "!");
  m_State = newState;
  if (!KnownState(newState)) eng::Log::Error("[cScrollNodeBase] SetState: Unhandled new state: " + StateText(newState) + "!");
}

// The type index counts from 0 and the label from 1, so the third LEVEL anchor (index 2) shows
// "3". A recycled node gets its new number here each time it is hung.
void cScrollLevelNode::Setup(int, int typeIndex) {
  m_nLevelIndex = typeIndex;
  if (eng::Label* l = m_LevelNumberText.Get()) l->SetText(std::to_string(typeIndex + 1));
}

// ================================================================== anchors

eng::RectTransform* cScrollNodeHolder::m_RectTrans() {
  if (!m_RectTransformComponent) m_RectTransformComponent = GetComponent<eng::RectTransform>();
  return m_RectTransformComponent.Get();
}

// Whichever anchor wakes first numbers its siblings too, so the result does not depend on wake
// order. Anchors in the order LEVEL, GATE, LEVEL get general indexes 0, 1, 2 and type indexes 0,
// 0, 1.
void cScrollNodeHolder::Awake() {
  if (IS_SETUP) return;
  m_RectTrans();
  eng::Transform* parent = GetTransform().Parent();
  std::vector<cScrollNodeHolder*> all;
  if (parent)
    for (eng::Transform* child : parent->Children()) child->GetGameObject().GetComponentsInChildren(all, true);
  else
    all.push_back(this);
  int perType[cScrollNodeBase::kTypeCount] = {};
  for (size_t i = 0; i < all.size(); ++i) {
    cScrollNodeHolder* h = all[i];
    h->m_nGeneralIndex = static_cast<int>(i);
    const int t = static_cast<int>(h->m_Type);
    // The range check keeps a type outside the enum from indexing past perType; such an anchor
    // gets type index 0.
    h->m_nTypeIndex = t >= 0 && t < cScrollNodeBase::kTypeCount ? perType[t]++ : 0;
  }
  IS_SETUP = true;
}

// ================================================================== pooler

void cScrollNodePooler::Awake() {
  for (int t = 0; t < cScrollNodeBase::kTypeCount; ++t) {
    auto& queue = m_PooledNodesQueue[static_cast<cScrollNodeBase::eType>(t)];
    for (int i = 0; i < kInitialPoolPerType; ++i)
      if (cScrollNodeBase* node = CreateNodeInstance(static_cast<cScrollNodeBase::eType>(t))) queue.push_back(node);
  }
  if (cScrollViewScroller* s = m_ScrollView.Get())
    if (eng::ScrollRect* rect = s->m_ScrollRect.Get()) {
      // The rect is remembered so that OnDestroy unsubscribes from the very one that issued the
      // token, whatever m_ScrollView refers to by then. The callback holds a bare this, so it must
      // not outlive the pooler.
      m_Subscribed = rect;
      m_Token = rect->onValueChanged.Subscribe([this](glm::vec2) { UpdateElementActivations(); });
    }
}

// Scroll events alone would leave the map empty until the player first moves it, so enabling
// schedules one pass of its own.
void cScrollNodePooler::OnEnable() { StartRoutine(DelayedActivations()); }

eng::Routine cScrollNodePooler::DelayedActivations() {
  co_await eng::WaitSeconds{0.1f};
  UpdateElementActivations();
}

void cScrollNodePooler::OnDestroy() {
  if (eng::ScrollRect* s = m_Subscribed.Get()) s->onValueChanged.Unsubscribe(m_Token);
}

cScrollNodeBase* cScrollNodePooler::CreateNodeInstance(cScrollNodeBase::eType type) {
  const size_t t = static_cast<size_t>(type);
  // A negative type turns into a huge size_t and fails this same bounds check.
  if (t >= m_NodePrefabs.size() || !m_NodePrefabs[t]) return nullptr;
  eng::GameObject* go = GetGameObject().GetWorld().Instantiate(*m_NodePrefabs[t], &GetTransform());
  if (!go) return nullptr;
  cScrollNodeBase* node = go->GetComponent<cScrollNodeBase>();
  if (!node) {
    eng::Log::Error(ToString() + ": the " + TypeText(type) + " node template " + m_NodePrefabs[t]->AssetPath() +
                    " has no map node on its root; no nodes of that type");
    go->SetActive(false);
    GetGameObject().GetWorld().Destroy(go);
    // Dropping the template makes later calls return at the first check, so the error is logged
    // once rather than for every node the pool asks for.
    m_NodePrefabs[t].reset();
    return nullptr;
  }
  go->SetActive(false);
  go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  return node;
}

void cScrollNodePooler::Park(cScrollNodeBase& node, eng::Transform& parent) const {
  eng::Transform& t = node.GetTransform();
  // The position is zeroed after the parent is set, so that zero is measured from the new parent
  // and the node sits on its origin.
  if (t.Parent() != &parent) t.SetParent(&parent, false);
  t.SetLocalPosition(glm::vec3(0.0f));
}

void cScrollNodePooler::UpdateElementActivations() {
  cScrollViewScroller* scroller = m_ScrollView.Get();
  float low = 0.0f, high = 0.0f;
  // Without a usable window nothing is spawned or despawned; the nodes stay where the last pass
  // left them.
  if (m_HolderList.empty() || !scroller || !scroller->NearViewport(m_fHolderSizeBuffer, low, high)) return;
  const int axis = scroller->Axis();
  for (size_t i = 0; i < m_HolderList.size(); ++i) {
    cScrollNodeHolder* h = m_HolderList[i].Get();
    if (!h) continue;
    const float p = h->GetTransform().LocalPosition()[axis];
    const int index = static_cast<int>(i);
    // Both ends are inclusive: with a window of -50 to 850, an anchor at 850 keeps its node and
    // one at 851 loses it. Anchors are handled in list order, so an early one may spawn before a
    // later one gives its node back, and the pool must cover that overlap.
    if (p > high || p < low)
      DespawnNodeOnHolder(index);
    else if (!m_PlacedNodesLookup.count(index))
      SpawnNodeOnHolder(index);
  }
}

// Call this only for an anchor that has no node yet, as the pass does by checking the lookup. A
// second call would overwrite the entry, and the first node would be in neither container.
void cScrollNodePooler::SpawnNodeOnHolder(int holderIndex) {
  if (holderIndex < 0 || holderIndex >= static_cast<int>(m_HolderList.size())) return;
  cScrollNodeHolder* holder = m_HolderList[static_cast<size_t>(holderIndex)].Get();
  if (!holder) return;
  auto& queue = m_PooledNodesQueue[holder->m_Type];
  if (queue.empty()) {
    cScrollNodeBase* fresh = CreateNodeInstance(holder->m_Type);
    if (!fresh) return;
    // The new node goes through the queue like any other, so a pool that has run dry grows for
    // good: the node joins the idle ones when it is despawned.
    queue.push_back(fresh);
    if (m_bLogCreateNew)
      eng::Log::Warning("[cScrollNodePooler] Needed to create a new instance of type '" + TypeText(holder->m_Type) +
                        "', pool size was too small!");
  }
  cScrollNodeBase* node = queue.front();
  queue.pop_front();
  m_PlacedNodesLookup[holderIndex] = node;
  Park(*node, holder->GetTransform());
  // The indexes are set while the node is still inactive, so it never appears with the number of
  // its previous anchor.
  node->Setup(holder->m_nGeneralIndex, holder->m_nTypeIndex);
  node->GetGameObject().SetActive(true);
}

// An anchor without a node is a normal case, since the pass calls this for every anchor outside
// the window.
void cScrollNodePooler::DespawnNodeOnHolder(int holderIndex) {
  auto it = m_PlacedNodesLookup.find(holderIndex);
  if (it == m_PlacedNodesLookup.end()) return;
  cScrollNodeBase* node = it->second;
  m_PlacedNodesLookup.erase(it);
  const cScrollNodeHolder* holder = m_HolderList[static_cast<size_t>(holderIndex)].Get();
  // The anchor's type decides the queue because it also chose the queue the node came from; the
  // node's own type serves only when the anchor is gone. Nodes leave at the front and return at
  // the back, so the longest idle is reused first.
  m_PooledNodesQueue[holder ? holder->m_Type : node->m_Type].push_back(node);
  node->GetGameObject().SetActive(false);
  Park(*node, GetTransform());
}

cScrollNodeBase* cScrollNodePooler::PlacedNode(int holderIndex) const {
  auto it = m_PlacedNodesLookup.find(holderIndex);
  return it == m_PlacedNodesLookup.end() ? nullptr : it->second;
}

// Counts idle nodes only; those hanging on anchors are in the lookup.
int cScrollNodePooler::PooledCount(cScrollNodeBase::eType type) const {
  auto it = m_PooledNodesQueue.find(type);
  return it == m_PooledNodesQueue.end() ? 0 : static_cast<int>(it->second.size());
}

// ================================================================== line path

float cScrollLinePath::CubicInterpolate(float y0, float y1, float y2, float y3, float mu) {
  const float mu2 = mu * mu;
  const float a0 = y3 - y2 - y0 + y1;
  const float a1 = y0 - y1 - a0;
  const float a2 = y2 - y0;
  const float a3 = y1;
  return a0 * mu * mu2 + a1 * mu2 + a2 * mu + a3;
}

// Eases from y1 to y2 with a flat slope at both ends: from 0 to 10, mu 0.25 gives about 1.46 and
// mu 0.5 gives 5.
float cScrollLinePath::CosineInterpolate(float y1, float y2, float mu) {
  const float m = (1.0f - std::cos(mu * std::numbers::pi_v<float>)) * 0.5f;
  return y1 * (1.0f - m) + y2 * m;
}

void cScrollLinePath::Awake() {
  if (eng::UiLineRenderer* line = m_LineRenderer.Get()) {
    line->SetPositionCount(std::max(2, m_nLineSteps));
    for (int i = 0; i < line->PositionCount(); ++i) line->SetPosition(i, glm::vec3(0.0f));
  }
  const eng::Transform* from = a.Get();
  const eng::Transform* to = b.Get();
  // A missing end counts as the origin. Local positions are used, so both ends should share a
  // parent for the line to meet them.
  Setup(from ? glm::vec2(from->LocalPosition()) : glm::vec2(0.0f), to ? glm::vec2(to->LocalPosition()) : glm::vec2(0.0f));
}

void cScrollLinePath::Setup(glm::vec2 from, glm::vec2 to) {
  eng::UiLineRenderer* line = m_LineRenderer.Get();
  if (!line) return;
  // The points are relative to the line object, so moving it to the start lets them run from zero
  // to the difference d.
  line->GetTransform().SetLocalPosition({from.x, from.y, -5.0f});
  // Fewer than two points would divide by zero: a line has at least its two ends.
  const int steps = std::max(2, m_nLineSteps);
  if (line->PositionCount() != steps) line->SetPositionCount(steps);
  const glm::vec2 d = to - from;
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
    // With these control values each axis becomes d * (-t^3 + 3t^2 - t). For d = 90 and ten
    // points, the second point (t = 1/9) lies at about -6.8, behind the start, and the last at
    // exactly 90. Both axes share the factor, so the points stay on the straight line through the
    // two ends.
    line->SetPosition(i, {CubicInterpolate(2.0f * d.x, 0.0f, d.x, 2.0f * d.x, t),
                          CubicInterpolate(2.0f * d.y, 0.0f, d.y, 2.0f * d.y, t), 0.0f});
  }
}
