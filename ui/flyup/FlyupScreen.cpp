/*
 * Launches pooled icons from a world point toward a registered UI transform and reuses them after
 * landing. A launch comes in through the run services' slot or a direct call, takes an icon off
 * its type's stack, places it inside the UI bounds and starts it with Fly. From then on the icon
 * runs itself: Update advances time, scale and fade, while the safe region helper's FullyAdjusted
 * event moves it. Land passes the carried value to the currency bars and hands the icon back to
 * the screen. Pools must be filled and targets registered before a launch can succeed.
 */
#include "ui/flyup/FlyupScreen.h"

#include <algorithm>

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "foundation/Main.h"
#include "gameplay/run/RunServices.h"
#include "ui/currency/CurrencyBarScreen.h"
#include "ui/pages/UIManager.h"
#include "ui/screenfit/SafeRegionHelper.h"

namespace {
// Falls back to the number for a value without a name, so a value of 7 missing from the table
// reads "7" in the log.
template <class E> std::string NameOf(E value) {
  for (const auto& [v, name] : eng::EnumNames<E>::Get())
    if (v == value) return name;
  return std::to_string(static_cast<int>(value));
}
}  // namespace

// ================================================================== screen

void cFlyupScreen::OnAwake() {
  Main::FlyupScreen = this;
  // The bounds are taken once here; launches later map screen positions into this stored copy.
  if (const cUIManager* ui = Main::UIManager.Get()) m_UIBounds = ui->GetUIBounds();
  PopulatePools();
  BindRunServices(true);
}

void cFlyupScreen::OnDestroy() {
  BindRunServices(false);
  if (Main::FlyupScreen == this) Main::FlyupScreen = nullptr;
}

void cFlyupScreen::BindRunServices(bool bind) {
  auto& ui = cRunServices::Get().ui;
  if (!bind) {
    // The slot is cleared just when this screen is the current one or there is none. If another
    // screen has taken over Main::FlyupScreen, the slot is left to it.
    if (Main::FlyupScreen == this || !Main::FlyupScreen) ui.playCurrencyFlyup = nullptr;
    return;
  }
  eng::Ref<cFlyupScreen> self(this);
  // The callback carries the new total, not the amount gained, since landing sets the bars to a
  // value. Passing an int selects the overload without a text.
  ui.playCurrencyFlyup = [self](int /*amount*/, const glm::vec3& position, int total) {
    if (cFlyupScreen* s = self.Get()) s->PlayFlyup(eFlyupType::CURRENCY, position, eFlyupTarget::CURRENCY_BAR, total);
  };
}

// Reads each template's type from a trial copy, then fills that type's stack. The trial copy
// becomes the first pooled icon, so a size of 4 means the trial plus three calls to MakeCopy.
void cFlyupScreen::PopulatePools() {
  for (size_t i = 0; i < m_FlyupPrefabs.size(); ++i) {
    const auto& prefab = m_FlyupPrefabs[i];
    if (!prefab) continue;
    // The type is the template's own data: make one copy to read it.
    eng::GameObject* probe = GetGameObject().GetWorld().Instantiate(*prefab, &GetTransform());
    cFlyup* first = probe ? probe->GetComponent<cFlyup>() : nullptr;
    if (!first) {
      eng::Log::Error("cFlyupScreen: fly-up template " + std::to_string(i) + " has no cFlyup");
      if (probe) probe->GetWorld().Destroy(probe);
      continue;
    }
    const eFlyupType type = first->m_FlyupType;
    // The template index and the holder must be stored before the loop below, because MakeCopy
    // looks up both. As an index is kept, m_FlyupPrefabs must not be reordered afterwards.
    m_FlyupPrefabReferences[type] = static_cast<int>(i);
    eng::GameObject* holder = GetGameObject().GetWorld().CreateGameObjectWith<eng::RectTransform>(
        NameOf(type) + " Holder", &GetTransform());
    m_PoolParents[type] = holder;
    auto& stack = m_PoolDictionary[type];
    int size = 0;
    // The last matching entry decides; a negative size or a type without an entry counts as 0.
    for (const sPoolSize& p : m_PoolSizes)
      if (p.m_Type == type) size = std::max(0, p.m_Size);
    for (int n = 0; n < size; ++n) {
      cFlyup* flyup = n == 0 ? first : MakeCopy(type);
      if (n == 0) probe->GetTransform().SetParent(&holder->GetTransform(), false);
      if (!flyup) break;
      flyup->GetGameObject().SetActive(false);
      flyup->Init();
      stack.emplace_back(flyup);
    }
    // With size 0 the trial copy is not needed, but the template index and holder stay, so the
    // first launch can still make an icon.
    if (size == 0) probe->GetWorld().Destroy(probe);
  }
}

// Returns null for a type that PopulatePools did not set up. The copy is not put on the stack
// here: the caller stacks it or flies it, and a flown one joins the pool on landing.
cFlyup* cFlyupScreen::MakeCopy(eFlyupType type) {
  const auto ref = m_FlyupPrefabReferences.find(type);
  const auto parent = m_PoolParents.find(type);
  if (ref == m_FlyupPrefabReferences.end() || parent == m_PoolParents.end() || !parent->second) return nullptr;
  const auto& prefab = m_FlyupPrefabs[static_cast<size_t>(ref->second)];
  eng::GameObject* go = GetGameObject().GetWorld().Instantiate(*prefab, &parent->second->GetTransform());
  cFlyup* flyup = go ? go->GetComponent<cFlyup>() : nullptr;
  if (flyup) {
    go->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    flyup->Init();
  }
  return flyup;
}

void cFlyupScreen::PlayUIFlyup(eFlyupType type, const glm::vec3& startUI, eFlyupTarget target, const std::string& text,
                               long long value) {
  glm::vec3 start = startUI;
  cUIManager* ui = Main::UIManager.Get();
  // Goes by way of the screen position, because PlayFlyup projects its start point through the
  // main camera.
  eng::CameraComponent* uiCamera = ui ? ui->m_UICamera.Get() : nullptr;
  if (eng::CameraComponent* main = eng::CameraComponent::Main(); uiCamera && main)
    start = main->GetCamera().ScreenToWorld(uiCamera->GetCamera().WorldToScreen(startUI));
  PlayFlyup(type, start, target, text, value);
}

void cFlyupScreen::PlayFlyup(eFlyupType type, const glm::vec3& start, eFlyupTarget target, const std::string& text,
                             long long value) {
  const auto found = m_FlyupTargets.find(target);
  eng::Transform* targetTransform = found == m_FlyupTargets.end() ? nullptr : found->second.Get();
  // Checked before an icon is taken, so a skipped launch leaves the pool as it was.
  if (!targetTransform) {
    eng::Log::Warning("cFlyupScreen: no target " + NameOf(target) + " registered; the fly-up is skipped");
    if (type == eFlyupType::CURRENCY)
      if (cCurrencyBarScreen* bars = Main::CurrencyBar.Get()) bars->Refresh(value);
    return;
  }
  cFlyup* flyup = nullptr;
  auto& stack = m_PoolDictionary[type];
  // Refs whose icon no longer exists are dropped on the way to a usable one.
  while (!stack.empty() && !flyup) {
    flyup = stack.back().Get();
    stack.pop_back();
  }
  if (!flyup) flyup = MakeCopy(type);
  if (!flyup) {
    eng::Log::Warning("cFlyupScreen: no fly-up template for type " + NameOf(type));
    return;
  }

  // Without a main camera the icon starts at the centre of the UI bounds.
  glm::vec2 v{0.5f, 0.5f};
  if (eng::CameraComponent* cam = eng::CameraComponent::Main()) {
    eng::Camera& camera = cam->GetCamera();
    v = camera.ScreenToViewport(glm::vec2(camera.WorldToScreen(start)));
  }
  // A start point outside the view is pulled to the nearest edge: 1.3 becomes 1.0.
  v = glm::clamp(v, glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec3& lo = m_UIBounds.min;
  const glm::vec3& hi = m_UIBounds.max;
  // Maps the 0 to 1 viewport position onto the bounds: from -540 to 540, 0.25 lands at -270. This
  // must come before Fly, which records the current position as the start of the path.
  flyup->GetTransform().SetLocalPosition({lo.x + v.x * (hi.x - lo.x), lo.y + v.y * (hi.y - lo.y), 0.0f});
  flyup->Fly(*targetTransform, text, value);
}

void cFlyupScreen::RegisterFlyupTarget(eFlyupTarget targetType, eng::Transform& targetTransform) {
  auto& slot = m_FlyupTargets[targetType];
  if (slot.Get() == &targetTransform) return;
  if (slot) eng::Log::Warning("cFlyupScreen: target " + NameOf(targetType) + " registered again; the newer wins");
  slot = &targetTransform;
}

void cFlyupScreen::ReturnToPool(cFlyup& flyup) {
  auto& stack = m_PoolDictionary[flyup.m_FlyupType];
  // A second entry for the same icon would let two launches share it, so a repeated return does
  // nothing.
  for (const auto& ref : stack)
    if (ref.Get() == &flyup) return;
  stack.emplace_back(&flyup);
  flyup.GetGameObject().SetActive(false);
}

size_t cFlyupScreen::PooledCount(eFlyupType type) const {
  const auto it = m_PoolDictionary.find(type);
  return it == m_PoolDictionary.end() ? 0 : it->second.size();
}

// ================================================================== fly-up

void cFlyup::Init() {
  m_RectTransform = dynamic_cast<eng::RectTransform*>(&GetTransform());
  m_Text = GetGameObject().GetComponentInChildren<eng::Label>(true);
}

void cFlyup::Fly(eng::Transform& target, const std::string& text, long long value) {
  GetGameObject().SetActive(true);
  m_StartPosition = GetTransform().Position();
  m_Target = &target;
  m_fTimer = 0.0f;
  // Starts at zero scale, so the icon is not seen at its previous size before the first Update.
  m_Scale = glm::vec3(0.0f);
  GetTransform().SetLocalScale(m_Scale);
  if (eng::Label* label = m_Text.Get(); label && !text.empty()) {
    label->SetText(text);
    m_Color = label->Colour();
    m_Color.a = 0.0f;
    label->SetColour(m_Color);
  }
  // Ends a subscription left from an earlier flight, or the icon would be moved twice per event.
  if (m_AdjustedToken) cSafeRegionHelper::FullyAdjusted.Unsubscribe(m_AdjustedToken);
  eng::Ref<cFlyup> self(this);
  m_AdjustedToken = cSafeRegionHelper::FullyAdjusted.Subscribe([self] {
    if (cFlyup* f = self.Get()) f->UpdateTransformPosition();
  });
  m_nUpdateTargetValue = value;
}

void cFlyup::Update() {
  // No target and no token means idle. If the target disappears in flight the token remains, so
  // the icon stops moving but still lands and delivers its value.
  if (!m_Target && m_AdjustedToken == 0) return;
  m_fTimer += eng::Time::DeltaTime();
  // A duration of 0 or less gives t = 1, which lands the icon on its first Update.
  const float t = m_fDuration > 0.0f ? m_fTimer / m_fDuration : 1.0f;
  const float s = m_ScaleCurve.Evaluate(t);
  m_Scale = glm::vec3(s);
  GetTransform().SetLocalScale(m_Scale);
  if (eng::Label* label = m_Text.Get()) {
    m_Color = label->Colour();
    m_Color.a = m_TransparencyCurve.Evaluate(t);
    label->SetColour(m_Color);
  }
  if (t >= 1.0f) Land();
}

void cFlyup::Land() {
  if (m_FlyupType == eFlyupType::CURRENCY)
    if (cCurrencyBarScreen* bars = Main::CurrencyBar.Get()) bars->Refresh(m_nUpdateTargetValue);
  // Clearing the token and the target puts the icon back into the idle state that Update tests
  // for.
  if (m_AdjustedToken) cSafeRegionHelper::FullyAdjusted.Unsubscribe(m_AdjustedToken);
  m_AdjustedToken = 0;
  m_Target = nullptr;
  if (cFlyupScreen* screen = Main::FlyupScreen.Get()) screen->ReturnToPool(*this);
  else GetGameObject().SetActive(false);
}

void cFlyup::UpdateTransformPosition() {
  const eng::Transform* target = m_Target.Get();
  if (!target) return;
  // Clamped, so a curve that overshoots cannot carry the icon past its target.
  const float a = std::clamp(m_MovementCurve.Evaluate(m_fDuration > 0.0f ? m_fTimer / m_fDuration : 1.0f), 0.0f, 1.0f);
  const glm::vec3 to = target->Position();
  // x and y head for the target, while z heads for kTargetDepth: from z 5, halfway is 5 + 20 * 0.5
  // = 15.
  GetTransform().SetPosition({m_StartPosition.x + (to.x - m_StartPosition.x) * a,
                              m_StartPosition.y + (to.y - m_StartPosition.y) * a,
                              m_StartPosition.z + (kTargetDepth - m_StartPosition.z) * a});
}

void cFlyup::OnDestroy() {
  if (m_AdjustedToken) cSafeRegionHelper::FullyAdjusted.Unsubscribe(m_AdjustedToken);
  m_AdjustedToken = 0;
}

// ================================================================== target

void cFlyupTarget::Start() {
  // Registration is tried once, so the screen's OnAwake must have run before this Start.
  if (cFlyupScreen* screen = Main::FlyupScreen.Get()) screen->RegisterFlyupTarget(m_FlyupTarget, GetTransform());
  else eng::Log::Warning("cFlyupTarget: no fly-up screen to register with");
}

ENG_COMPONENT(cFlyupScreen);
ENG_COMPONENT(cFlyup);
ENG_COMPONENT(cFlyupTarget);
