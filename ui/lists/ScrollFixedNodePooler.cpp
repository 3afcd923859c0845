/*
 * Shows a long list with few row objects: only rows near the viewport are placed, and spare row
 * objects wait in a queue for reuse. Awake measures the template row, sizes the content through
 * SetNodeMaxTotal and then fills the pool, in that order, since each step uses the result of the
 * one before. Enabling the list or setting its total raises m_bNeedsRelayout; the next LateUpdate
 * runs UpdateElementActivations, which compares each row with the scroll window and spawns or
 * despawns it. The second component pools nothing and switches existing holders on and off in
 * place.
 */
#include "ui/lists/ScrollFixedNodePooler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENG_COMPONENT(cScrollFixedNodePooler);
ENG_COMPONENT(cScrollElementActivator);

namespace {
eng::ScrollRect* ScrollRectOf(cScrollViewScroller* s) { return s ? s->m_ScrollRect.Get() : nullptr; }
}  // namespace

void cScrollFixedNodePooler::Awake() {
  cScrollViewScroller* scroller = m_ScrollView.Get();
  m_ContentHolder = scroller ? scroller->m_ContentRectTrans() : nullptr;
  cRepeatingElementBase* prefab = m_NodePrefab.Get();
  if (!scroller || !m_ContentHolder || !prefab) {
    eng::Log::Error(ToString() + ": needs a scroller with a content rectangle and a row template; the list stays empty");
    return;
  }
  if (auto* rect = prefab->GetGameObject().GetComponent<eng::RectTransform>()) {
    const eng::Rect r = rect->GetRect();
    m_fNodeSize = scroller->m_bVerticalScrollStyle() ? r.Height() : r.Width();
  }
  // Written as a negation so that NaN is caught too. SetNodeMaxTotal divides by this size, so it
  // must be positive.
  if (!(m_fNodeSize > 0.0f)) {
    eng::Log::Error(ToString() + ": the row template has no extent along the scroll axis; rows are 1 unit long");
    m_fNodeSize = 1.0f;
  }
  SetNodeMaxTotal(m_iNodeMaxTotal);
  scroller->SetNormalizedScrollValue(0.0f);
  PopulatePools();
  if (eng::ScrollRect* s = ScrollRectOf(scroller)) {
    // Kept so that OnDestroy unsubscribes from the rectangle that issued the token, even if
    // m_ScrollView has changed.
    m_Subscribed = s;
    m_Token = s->onValueChanged.Subscribe([this](glm::vec2 v) { OnScrollValueChanged(v); });
  }
  if (m_bDisablePrefabOnAwake) prefab->GetGameObject().SetActive(false);
}

void cScrollFixedNodePooler::OnEnable() { m_bNeedsRelayout = true; }

void cScrollFixedNodePooler::OnDestroy() {
  if (eng::ScrollRect* s = m_Subscribed.Get()) s->onValueChanged.Unsubscribe(m_Token);
}

void cScrollFixedNodePooler::LateUpdate() {
  if (!m_bNeedsRelayout) return;
  m_bNeedsRelayout = false;
  UpdateElementActivations();
}

float cScrollFixedNodePooler::ViewportExtent() const {
  cScrollViewScroller* s = m_ScrollView.Get();
  eng::RectTransform* v = s ? s->m_ViewportRectTrans() : nullptr;
  return v ? v->GetRect().size[s->Axis()] : 0.0f;
}

float cScrollFixedNodePooler::RowSize(int index) const {
  cRepeatingElementBase* prefab = m_NodePrefab.Get();
  const float d = prefab ? prefab->GetSizeOverride(index, m_fNodeSize) : m_fNodeSize;
  // An override that is zero, negative, infinite or NaN falls back to the template's size.
  // Overrides must stay the same until SetNodeMaxTotal runs again, because the content length is
  // summed there while row positions are summed at each pass.
  return std::isfinite(d) && d > 0.0f ? d : m_fNodeSize;
}

void cScrollFixedNodePooler::SetNodeMaxTotal(int newMaxTotal) {
  if (newMaxTotal < 0) {
    eng::Log::Error("[cScrollFixedNodePooler] Invalid new value for m_iNodeMaxTotal. Value is lesser than or equal to 0! (" +
                    std::to_string(newMaxTotal) + ")");
    return;
  }
  cScrollViewScroller* scroller = m_ScrollView.Get();
  eng::RectTransform* content = m_ContentHolder.Get();
  if (!scroller || !content) {
    m_iNodeMaxTotal = newMaxTotal;
    return;
  }
  // UpdateElementActivations visits only indices below the total, so rows beyond a smaller one
  // would never be despawned there.
  if (newMaxTotal < m_iNodeMaxTotal && m_iNodeMaxTotal > 0) DespawnAllNodes();
  m_iNodeMaxTotal = newMaxTotal;
  m_fTotalContentSize = 0.0f;
  for (int i = 0; i < m_iNodeMaxTotal; ++i) m_fTotalContentSize += RowSize(i);
  m_fViewportSize = ViewportExtent();
  // Viewport 500, buffer 100 and rows of 80 give ceil(700 / 80) = 9, plus 2 spare: 11. Shorter
  // rows from overrides can need more, which SpawnNodeOnHolder creates.
  m_iInitialPoolSize = int(std::ceil((m_fViewportSize + 2.0f * m_fViewBuffer) / m_fNodeSize)) + 2;
  const float s = scroller->GetCurrentNormalizedScrollValue();
  const bool vertical = scroller->m_bVerticalScrollStyle();
  content->SetSizeDelta(vertical ? glm::vec2(0.0f, m_fTotalContentSize) : glm::vec2(m_fTotalContentSize, 0.0f));
  m_bNeedsRelayout = true;
  // A list resting at its zero end stays pinned there when its content changes size.
  if (s <= 0.01f) scroller->SetNormalizedScrollValue(s);
  const glm::vec2 p = content->AnchoredPosition();
  content->SetAnchoredPosition(vertical ? glm::vec2(0.0f, p.y) : glm::vec2(p.x, 0.0f));
}

// Works by index, not by row size: index 0 maps to 1 and the last index to 0. With 5 rows, index 1
// gives (5 - 1 - 1) / 4 = 0.75. An index out of range is clamped to an end.
void cScrollFixedNodePooler::ScrollToIndex(int index, bool bInstantly) {
  cScrollViewScroller* scroller = m_ScrollView.Get();
  if (!scroller) return;
  // A list of fewer than two rows has one position: its top.
  const float target = m_iNodeMaxTotal < 2
                           ? 1.0f
                           : std::clamp(float(m_iNodeMaxTotal - index - 1) / float(m_iNodeMaxTotal - 1), 0.0f, 1.0f);
  if (bInstantly)
    scroller->SetNormalizedScrollValue(target);
  else
    scroller->ScrollToValue(target);
}

void cScrollFixedNodePooler::UpdateElementActivations() {
  cScrollViewScroller* scroller = m_ScrollView.Get();
  eng::RectTransform* content = m_ContentHolder.Get();
  if (m_iNodeMaxTotal <= 0 || !scroller || !content) return;
  const bool vertical = scroller->m_bVerticalScrollStyle();
  const float s = scroller->GetCurrentNormalizedScrollValue();
  const float L = content->GetRect().size[scroller->Axis()];
  const float V = m_fViewportSize, B = m_fViewBuffer, N = m_fNodeSize;
  const float f = s * (L - V);
  const float low = f - B;
  const float high = B + V + f - N;
  float p = 0.0f;
  // A row already placed is left as it is: Setup and the fill-in request run only at a spawn.
  for (int i = 0; i < m_iNodeMaxTotal; ++i) {
    const float d = RowSize(i);
    // In a vertical list c is the row's top edge measured from the content's bottom, where the
    // scroll value is 0. 20 rows of 80, viewport 500, buffer 100 and scroll value 0.5 give f =
    // 550, low = 450 and high = 1070, so rows 6 to 14 are placed.
    const float c = vertical ? m_fTotalContentSize - p : p;
    if (c < low || c - d > high)
      DespawnNodeOnHolder(i);
    else if (!m_PlacedNodesLookup.count(i))
      SpawnNodeOnHolder(i, p);
    p += d;
  }
}

void cScrollFixedNodePooler::DespawnAllNodes() {
  while (!m_PlacedNodesLookup.empty()) DespawnNodeOnHolder(m_PlacedNodesLookup.begin()->first);
}

void cScrollFixedNodePooler::PopulatePools() {
  for (int i = 0; i < m_iInitialPoolSize; ++i) CreateNodeInstance();
}

void cScrollFixedNodePooler::Place(cRepeatingElementBase& row, float pos) const {
  eng::GameObject& go = row.GetGameObject();
  eng::RectTransform* content = m_ContentHolder.Get();
  if (content && go.GetTransform().Parent() != content)
    go.GetTransform().SetParent(content, false);
  const bool vertical = m_ScrollView && m_ScrollView->m_bVerticalScrollStyle();
  // Positions run down from the top, so y is negative: the fourth row of 80 sits at -240.
  const glm::vec2 at = vertical ? glm::vec2(0.0f, -pos) : glm::vec2(pos, 0.0f);
  if (auto* rect = go.GetComponent<eng::RectTransform>())
    rect->SetAnchoredPosition(at);
  else
    go.GetTransform().SetLocalPosition(glm::vec3(at, 0.0f));
}

void cScrollFixedNodePooler::DespawnNodeOnHolder(int index) {
  auto it = m_PlacedNodesLookup.find(index);
  if (it == m_PlacedNodesLookup.end()) return;
  cRepeatingElementBase* row = it->second;
  m_PlacedNodesLookup.erase(it);
  // Joins the back while spawning takes from the front, so the row that has waited longest is used
  // first.
  m_PooledNodesQueue.push_back(row);
  row->GetGameObject().SetActive(false);
  Place(*row, 0.0f);
}

void cScrollFixedNodePooler::SpawnNodeOnHolder(int index, float pos) {
  if (m_PooledNodesQueue.empty()) {
    CreateNodeInstance();
    if (m_bLogCreateNew) eng::Log::Warning("[cScrollNodePooler] Needed to create a new instance, pool size was too small!");
  }
  // Creation can fail and leave the queue empty; the index then stays unplaced and is tried again
  // at the next pass.
  if (m_PooledNodesQueue.empty()) return;
  cRepeatingElementBase* row = m_PooledNodesQueue.front();
  m_PooledNodesQueue.pop_front();
  m_PlacedNodesLookup[index] = row;
  Place(*row, pos);
  // The row is already registered, placed and active when Setup and the fill-in request run, so
  // PlacedRow finds it from there.
  row->GetGameObject().SetActive(true);
  row->Setup(index, m_fNodeSize);
  if (m_NodeFillInRequest) m_NodeFillInRequest(index, row);
}

void cScrollFixedNodePooler::CreateNodeInstance() {
  cRepeatingElementBase* prefab = m_NodePrefab.Get();
  eng::RectTransform* content = m_ContentHolder.Get();
  if (!prefab || !content) return;
  cRepeatingElementBase* row = prefab->CreateInstance(*content);
  if (!row) return;
  ++m_iCreated;
  row->GetGameObject().SetActive(false);
  Place(*row, 0.0f);
  m_PooledNodesQueue.push_back(row);
}

cRepeatingElementBase* cScrollFixedNodePooler::PlacedRow(int index) const {
  auto it = m_PlacedNodesLookup.find(index);
  return it == m_PlacedNodesLookup.end() ? nullptr : it->second;
}

// ------------------------------------------------------------------ cScrollElementActivator

void cScrollElementActivator::Awake() {
  if (eng::ScrollRect* s = ScrollRectOf(m_ScrollView.Get())) {
    m_Subscribed = s;
    m_Token = s->onValueChanged.Subscribe([this](glm::vec2) { UpdateElementActivations(); });
  }
}

void cScrollElementActivator::OnDestroy() {
  if (eng::ScrollRect* s = m_Subscribed.Get()) s->onValueChanged.Unsubscribe(m_Token);
}

void cScrollElementActivator::UpdateElementActivations() {
  cScrollViewScroller* scroller = m_ScrollView.Get();
  float low = 0.0f, high = 0.0f;
  if (m_HolderList.empty() || !scroller || !scroller->NearViewport(m_fHolderSizeBuffer, low, high)) return;
  const int axis = scroller->Axis();
  for (const auto& ref : m_HolderList) {
    eng::RectTransform* r = ref.Get();
    if (!r) continue;
    const float p = r->LocalPosition()[axis];
    const eng::Rect rect = r->GetRect();
    const float near = p - rect.min[axis];
    const float far = p + rect.Max()[axis];
    const bool on = !(near > high || far < low);
    // SetActive is called only on a change, as this runs on every scroll event.
    if (r->GetGameObject().ActiveSelf() != on) r->GetGameObject().SetActive(on);
  }
}
