/*
 * Builds the pages from the draw-order list, passes show and hide requests to them by id, and
 * keeps the screen borders in canvas units. Awake publishes the manager in Main, so that pages
 * created later, in Start, can register themselves in the slot table used for lookups and in the
 * list the loops walk. Banner, safe-area, quality and holder-size changes all lead to
 * RecalculateUIBorders, which works from stored inputs. Controls and text updaters register here
 * too, to be cancelled or refreshed as a group. OnDestroy takes back the subscriptions and the
 * global slots.
 */
#include "ui/pages/UIManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/render/RenderComponents.h"
#include "engine/services/AdFrameworkInterface.h"
#include "foundation/Main.h"
#include "gameplay/quality/QualityManager.h"
#include "gameplay/run/RunServices.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/ITextUpdater.h"
#include "ui/pages/Page.h"
#include "ui/screenfit/SafeRegionHelper.h"

using Ventrix::Base::Runtime::PlatformUtils;
using Ventrix::Base::Runtime::SafeAreaInsets;

namespace {
constexpr float kWideAspect = 1.7777778f;  // 16:9
constexpr float kTallScreenWidening = 1.15f;

// Guards the casts to an index into m_Pages and drawIndex: a negative id and kPageCount itself are
// both rejected.
bool InRange(ePage page) {
  const int i = static_cast<int>(page);
  return i >= 0 && i < kPageCount;
}
}  // namespace

// ============================================================== life

void cUIManager::Awake() {
  // Must be set before Start creates the pages, because cPage::Awake reads it to register itself.
  Main::UIManager = this;
  // OnSafeAreaChanged hands this reference to a posted job, which may run after the manager is
  // gone. The thread id stored next is what that method compares with, so Awake has to run on the
  // main thread.
  m_Self = this;
  m_MainThread = std::this_thread::get_id();
  // Safe-area reports from other threads come through the main-thread hand-off
  // (installing it twice is harmless).
  eng::MainThread::Install(GetGameObject().GetWorld());
  IUIManagerSelectableRegistry::SetCurrent(this);
  BindRunServices(true);
  // A quality change may change the native resolution the borders are measured in.
  m_QualityToken = cQualityManager::QualityApplied().Subscribe([this] { RecalculateUIBorders(); });
}

void cUIManager::Start() {
  if (!m_UICamera) m_UICamera = FindUICamera();
  eng::RectTransform* holder = FindUIHolder();
  if (!holder) {
    eng::Log::Error(
        "Couldn't find UI holder object, make sure that it is present in the scene and has Canvas Scaler component "
        "assigned");
    // Without a holder nothing below happens: no page is created, and banner and safe-area events
    // are not followed.
    return;
  }
  m_UIHolder = holder;
  RefreshCanvasScaler();
  // The value is copied once, so banner heights go on being converted by the resolution found at
  // start, whatever the scaler is set to later.
  if (eng::CanvasScaler* scaler = m_CanvasScaler.Get()) m_OriginalReferenceRes = scaler->ReferenceResolution();

  CreatePages();

  m_BannerToken = Ventrix::AdFramework::AdvertEvents::BannerAdvertOpened.Subscribe(
      [this](bool opened, bool top, int height) { OnBannerAdvertOpened(opened, top, height); });
  m_SafeAreaToken = PlatformUtils::SafeAreaChanged.Subscribe([this](SafeAreaInsets s) { OnSafeAreaChanged(s); });
  // Subscribing first and reading the current insets afterwards leaves no gap in which a change
  // could be missed.
  const SafeAreaInsets now = PlatformUtils::SafeArea();
  SetSafeAreas(now.Top, now.Bottom, now.Left, now.Right);

  // The widening multiplies whatever value the camera has, so the flag keeps it to one time; twice
  // would give a factor of 1.3225 instead of 1.15.
  if (!m_CameraWidened) {
    if (eng::CameraComponent* main = eng::CameraComponent::Main())
      m_CameraWidened = WidenCameraForTallScreen(*main, eng::Canvas::ScreenSize());
  }
}

void cUIManager::CreatePages() {
  eng::World& world = GetGameObject().GetWorld();
  eng::RectTransform* holder = m_UIHolder.Get();
  std::array<int, kPageCount> drawIndex{};
  // -1 marks an id for which no entry was built; the second pass leaves such a page where it
  // stands.
  drawIndex.fill(-1);
  std::vector<eng::Ref<eng::GameObject>> created;
  for (size_t i = 0; i < m_PageDrawOrder.size(); ++i) {
    const sPageResource& entry = m_PageDrawOrder[i];
    std::shared_ptr<eng::Template> prefab;
    if (!entry.m_Prefab.empty()) {
      // A failed load is logged and leaves prefab null, so a bad asset costs its own entry and the
      // loop goes on with the rest.
      try {
        prefab = eng::Assets::LoadTemplate(entry.m_Prefab);
      } catch (const eng::AssetError& e) {
        eng::Log::Error(e.what());
      }
    }
    if (!prefab) {
      eng::Log::Error("UI page prefab not found: " + PageName(entry.m_Type));
      continue;
    }
    if (entry.m_Type == ePage::NOT_SET) {
      eng::Log::Error("Page enum on the " + prefab->AssetName() + " was not set");
      continue;
    }
    eng::GameObject* instance = nullptr;
    try {
      // The registry check below needs cPage::Awake to have run by the time this returns.
      instance = world.Instantiate(*prefab, holder);
    } catch (const eng::AssetError& e) {
      eng::Log::Error(std::string("UI page ") + PageName(entry.m_Type) + " could not be built: " + e.what());
      continue;
    }
    if (!instance) continue;
    cPage* page = instance->GetComponent<cPage>();
    // A page the registry refused (a second page with the same id) is taken out
    // again, so one data error cannot leave a half-built page on screen.
    if (page && TryGetPage(page->m_Page) != page) {
      instance->SetActive(false);
      world.Destroy(instance);
      continue;
    }
    // A mismatch only earns a warning, because lookups go by the page's own m_Page, under which it
    // registered itself.
    if (page && InRange(entry.m_Type) && entry.m_Type != page->m_Page)
      eng::Log::Warning("Draw-order entry " + PageName(entry.m_Type) + " holds the page " + PageName(page->m_Page));
    if (eng::Transform& root = instance->GetTransform(); root.ChildCount() > 0)
      root.GetChild(0)->GetGameObject().SetActive(false);
    if (InRange(entry.m_Type)) drawIndex[static_cast<size_t>(entry.m_Type)] = static_cast<int>(i);
    created.emplace_back(instance);
  }
  // Sibling order is draw order, and TopmostPage relies on it. In a list without gaps or repeated
  // ids the pages are placed from the lowest index up, so moving one to index 2 leaves those
  // already at 0 and 1 alone.
  for (const auto& ref : created) {
    eng::GameObject* go = ref.Get();
    if (!go) continue;
    const cPage* page = go->GetComponent<cPage>();
    if (!page || !InRange(page->m_Page)) continue;
    const int index = drawIndex[static_cast<size_t>(page->m_Page)];
    if (index >= 0) go->GetTransform().SetSiblingIndex(static_cast<size_t>(index));
  }
}

void cUIManager::Update() {
  // Before the safe-region helpers and the layout read the pages' rectangles.
  const eng::RectTransform* holder = m_UIHolder.Get();
  if (!holder) return;
  // The borders are canvas units: at start the canvas has no size yet, and a
  // window can be resized, so they follow the holder's size.
  if (const glm::vec2 size = holder->GetRect().size; size != m_BordersForHolderSize) {
    m_BordersForHolderSize = size;
    RecalculateUIBorders();
  }
  const auto* scaler = holder->GetGameObject().GetComponent<cPhoneColumnScaler>();
  // The limit is 0 when the holder has no cPhoneColumnScaler or a disabled one; the fitter is
  // still called for each page with that value.
  const float maxAspect = scaler && scaler->Enabled() ? scaler->m_fMaxAspect : 0.0f;
  for (const auto& ref : m_PageList) {
    const cPage* page = ref.Get();
    if (!page || page->GetTransform().ChildCount() == 0) continue;
    if (auto* content = dynamic_cast<eng::RectTransform*>(page->GetTransform().GetChild(0)))
      m_ColumnFitter.Fit(*holder, *content, maxAspect);
  }
}

void cUIManager::LateUpdate() {
  // Listeners of FullyAdjusted (scissor bars, the coin burst) run every frame,
  // helpers or not.
  if (!cSafeRegionHelper::AnyEnabled()) cSafeRegionHelper::NoAdjustment();
}

void cUIManager::OnDestroy() {
  // A token of 0 means there is no subscription, as for the banner and safe area when Start
  // returned early, so each one is tested before it is given back.
  if (m_SafeAreaToken) PlatformUtils::SafeAreaChanged.Unsubscribe(m_SafeAreaToken);
  m_SafeAreaToken = 0;
  if (m_QualityToken) cQualityManager::QualityApplied().Unsubscribe(m_QualityToken);
  m_QualityToken = 0;
  if (m_BannerToken) Ventrix::AdFramework::AdvertEvents::BannerAdvertOpened.Unsubscribe(m_BannerToken);
  m_BannerToken = 0;
  // The registry and Main::UIManager are emptied only while they still name this manager, so one
  // that took over in its own Awake is not unhooked.
  if (IUIManagerSelectableRegistry::Current() == this) IUIManagerSelectableRegistry::SetCurrent(nullptr);
  BindRunServices(false);
  if (Main::UIManager == this) Main::UIManager = nullptr;
}

void cUIManager::BindRunServices(bool bind) {
  auto& ui = cRunServices::Get().ui;
  if (!bind) {
    // Only our own slots are emptied; a newer manager may have taken them.
    if (Main::UIManager == this || !Main::UIManager) {
      ui.showPage = nullptr;
      ui.hidePage = nullptr;
    }
    return;
  }
  // Any run page other than HUD_SCREEN becomes RESULTS_SCREEN, so a new eRunPage value needs its
  // own case here.
  auto toPage = [](eRunPage p) { return p == eRunPage::HUD_SCREEN ? ePage::HUD_SCREEN : ePage::RESULTS_SCREEN; };
  // The callbacks capture a reference instead of this, so a call made after the manager is
  // destroyed does nothing.
  eng::Ref<cUIManager> self(this);
  ui.showPage = [self, toPage](eRunPage p) {
    if (cUIManager* m = self.Get()) m->ShowPage(toPage(p));
  };
  ui.hidePage = [self, toPage](eRunPage p) {
    if (cUIManager* m = self.Get()) m->HidePage(toPage(p));
  };
}

// ============================================================== pages

void cUIManager::ShowPage(ePage page, bool alternativeTransition) {
  cPage* p = TryGetPage(page);
  if (!p) {
    eng::Log::Error("[ShowPage] Page " + PageName(page) + " doesn't exist in the scene! (" + ToString() + ")");
    return;
  }
  // Raised only when the page accepted the request, so showing a page that is already up reports
  // nothing. By now the page's own listeners have heard OnTransitionInStarted.
  if (p->Show(alternativeTransition)) cAppStateLink::PageTransitionInStarted.Raise(page);
}

void cUIManager::HidePage(ePage page, bool alternativeTransition) {
  cPage* p = TryGetPage(page);
  // Unlike ShowPage, this passes over an unknown page without an error, so a caller may hide one
  // that was never built.
  if (!p) return;
  if (p->Hide(alternativeTransition)) cAppStateLink::PageTransitionOutStarted.Raise(page);
}

bool cUIManager::IsPageActive(ePage page) const {
  const cPage* p = TryGetPage(page);
  if (!p) {
    eng::Log::Error("[IsPageActive] Page " + PageName(page) + " doesn't exist in the scene!");
    return false;
  }
  return p->IsPageActive();
}

int cUIManager::GetActivePageCount() const {
  int n = 0;
  for (const auto& ref : m_PageList)
    if (const cPage* p = ref.Get(); p && p->IsPageActive()) ++n;
  return n;
}

int cUIManager::GetPageShownCount(ePage page) const {
  const cPage* p = TryGetPage(page);
  return p ? p->GetShownCount() : 0;
}

bool cUIManager::IsTransitioning() const {
  for (const auto& ref : m_PageList)
    if (const cPage* p = ref.Get(); p && p->IsInTransition()) return true;
  return false;
}

// An id out of range and an empty slot both give null, so callers need a single test.
cPage* cUIManager::TryGetPage(ePage page) const {
  return InRange(page) ? m_Pages[static_cast<size_t>(page)].Get() : nullptr;
}

// TopmostPage looks past these two, so an overlay drawn above everything does not count as the
// page in front.
bool cUIManager::IsOverlayPage(ePage page) {
  return page == ePage::JOYSTICK_SCREEN || page == ePage::FRAMERATE_OVERLAY_SCREEN;
}

cPage* cUIManager::TopmostPage() const {
  const eng::RectTransform* holder = m_UIHolder.Get();
  if (!holder) return nullptr;
  // The holder's children are in draw order (pages were placed by the draw-order list).
  const auto& children = holder->Children();
  // Goes from the last child, drawn on top, downwards. With HUD_SCREEN, RESULTS_SCREEN and
  // JOYSTICK_SCREEN active in that order and the results on their way out, the answer is
  // HUD_SCREEN.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    cPage* p = (*it)->GetGameObject().GetComponent<cPage>();
    if (p && p->IsPageActive() && !p->IsTransitioningOut() && !IsOverlayPage(p->m_Page)) return p;
  }
  return nullptr;
}

eng::Animator* cUIManager::TryGetPageAnimator(ePage page) const {
  const cPage* p = TryGetPage(page);
  return p ? p->GetAnimator() : nullptr;
}

bool cUIManager::RegisterPage(ePage page, cPage* pageObject) {
  if (!pageObject) return false;
  if (page == ePage::NOT_SET || !InRange(page)) {
    eng::Log::Error("Page enum on the " + pageObject->GetGameObject().Name() + " was not set");
    return false;
  }
  eng::Ref<cPage>& slot = m_Pages[static_cast<size_t>(page)];
  // A live page keeps its slot against a second one with the same id. A slot whose page was
  // destroyed reads null and can be taken again.
  if (cPage* existing = slot.Get(); existing && existing != pageObject) {
    eng::Log::Error("[RegisterPage] Page " + PageName(page) + " is already registered by " +
                    existing->GetGameObject().Name() + "; " + pageObject->GetGameObject().Name() + " is skipped");
    return false;
  }
  slot = pageObject;
  m_PageList.emplace_back(pageObject);
  return true;
}

// ============================================================== borders

float cUIManager::NativeScreenHeight() const {
  // The first source present wins: s_NativeResolution when it is set, then the quality manager's
  // native resolution, then the canvas's screen size.
  if (s_NativeResolution) return static_cast<float>(s_NativeResolution().y);
  if (const cQualityManager* quality = Main::QualityManager.Get())
    return static_cast<float>(quality->m_NativeResolution.height);
  return static_cast<float>(eng::Canvas::ScreenSize().y);
}

// Works out every border afresh from the stored inputs, so it can be called in any order and any
// number of times without the values drifting.
void cUIManager::RecalculateUIBorders() {
  const float H = NativeScreenHeight();
  const eng::RectTransform* holder = m_UIHolder.Get();
  // The negated comparison also rejects a NaN height. A missing holder gives zero borders without
  // a message, since a quality change can arrive before Start has found one; a bad height is
  // logged once.
  if (!(H > 0.0f) || !holder) {
    // Nothing to convert with: no border is better than an infinite one.
    if (!(H > 0.0f) && !m_WarnedZeroHeight) {
      eng::Log::Error("RecalculateUIBorders: the screen height is 0; the UI borders stay 0");
      m_WarnedZeroHeight = true;
    }
    m_UIBorderTop_SafeRegion = m_UIBorderTop_Banner = m_UIBorderTop = 0.0f;
    m_UIBorderBottom_SafeRegion = m_UIBorderBottom_Banner = m_UIBorderBottom = 0.0f;
    m_UIBorderLeft = m_UIBorderRight = 0.0f;
    return;
  }
  // Two scales from screen pixels to canvas units: a follows the holder's present height and
  // serves the safe insets, r follows the original reference height and serves the banner. On a
  // 2400 pixel screen with a holder 1800 high and a reference of 1920, a is 0.75 and r is 0.8.
  const float a = holder->GetRect().Height() / H;
  const float r = m_OriginalReferenceRes.y / H;
  const glm::vec4& s = m_SafeBorderScaling;
  const bool bannerTop = m_AdBannerOpen && m_AdBannerTop;
  const bool bannerBottom = m_AdBannerOpen && !m_AdBannerTop;
  // The side with the banner takes its safe inset in full instead of the scaled share. With a =
  // 0.75, r = 0.8, a top inset of 100 and s.x = 0.5, the top border is 37.5; a 150 pixel banner at
  // the top makes it 75 + 120 = 195.
  const float topScaling = bannerTop ? 1.0f : s.x;
  const float bottomScaling = bannerBottom ? 1.0f : s.y;
  m_UIBorderTop_SafeRegion = a * topScaling * m_SafeBorderTop;
  m_UIBorderBottom_SafeRegion = a * bottomScaling * m_SafeBorderBottom;
  m_UIBorderTop_Banner = bannerTop ? r * static_cast<float>(m_AdBannerHeight) : 0.0f;
  m_UIBorderBottom_Banner = bannerBottom ? r * static_cast<float>(m_AdBannerHeight) : 0.0f;
  m_UIBorderTop = m_UIBorderTop_SafeRegion + m_UIBorderTop_Banner;
  m_UIBorderBottom = m_UIBorderBottom_SafeRegion + m_UIBorderBottom_Banner;
  m_UIBorderLeft = a * s.z * m_SafeBorderLeft;
  m_UIBorderRight = a * s.w * m_SafeBorderRight;
}

void cUIManager::SetSafeAreas(float fTop, float fBottom, float fLeft, float fRight) {
  // The insets are stored as reported, unconverted, so a later change of holder size or resolution
  // can convert them again without a new report.
  m_SafeBorderTop = fTop;
  m_SafeBorderBottom = fBottom;
  m_SafeBorderLeft = fLeft;
  m_SafeBorderRight = fRight;
  RecalculateUIBorders();
}

void cUIManager::OnSafeAreaChanged(SafeAreaInsets insets) {
  if (std::this_thread::get_id() != m_MainThread) {
    // The layout is main-thread state: a display change reported elsewhere
    // waits for the next frame.
    eng::MainThread::Post([self = m_Self, insets] {
      if (cUIManager* m = self.Get()) m->SetSafeAreas(insets.Top, insets.Bottom, insets.Left, insets.Right);
    });
    return;
  }
  SetSafeAreas(insets.Top, insets.Bottom, insets.Left, insets.Right);
}

void cUIManager::OnBannerAdvertOpened(bool bOpened, bool bTop, int nHeight) {
  eng::Log::Info(std::string("Banner ad was ") + (bOpened ? "opened" : "closed"));
  // Side and height are stored even when the banner closes; RecalculateUIBorders ignores both
  // while m_AdBannerOpen is false.
  m_AdBannerOpen = bOpened;
  m_AdBannerTop = bTop;
  m_AdBannerHeight = nHeight;
  RecalculateUIBorders();
}

eng::Bounds cUIManager::GetUIBounds() const {
  const eng::RectTransform* holder = m_UIHolder.Get();
  if (!holder) return {};
  // The anchored position is taken as the middle of a flat box: (540, 960) with a size of (1080,
  // 1920) gives corners (0, 0, 0) and (1080, 1920, 0).
  const glm::vec3 centre(holder->AnchoredPosition(), 0.0f);
  const glm::vec3 size(holder->GetRect().size, 0.0f);
  return {centre - size * 0.5f, centre + size * 0.5f};
}

float cUIManager::GetCanvasHeight() const {
  const eng::RectTransform* holder = m_UIHolder.Get();
  return holder ? holder->GetRect().Height() : 0.0f;
}

void cUIManager::RefreshCanvasScaler() {
  eng::RectTransform* holder = m_UIHolder.Get();
  m_CanvasScaler = holder ? holder->GetGameObject().GetComponent<eng::CanvasScaler>() : nullptr;
}

eng::CameraComponent* cUIManager::FindUICamera() {
  for (eng::CameraComponent* c : eng::CameraComponent::All())
    if (c->GetGameObject().Name() == "UICamera") return c;
  return nullptr;
}

// The holder is found by its exact name, "UI", and must carry a CanvasScaler and a RectTransform,
// so renaming it in the scene leaves the game without pages.
eng::RectTransform* cUIManager::FindUIHolder() {
  eng::World* world = eng::World::CurrentOrNull();
  if (!world) return nullptr;
  for (eng::CanvasScaler* scaler : world->FindObjectsOfType<eng::CanvasScaler>(true))
    if (scaler->GetGameObject().Name() == "UI")
      if (auto* rt = dynamic_cast<eng::RectTransform*>(&scaler->GetTransform())) return rt;
  return nullptr;
}

bool cUIManager::WidenCameraForTallScreen(eng::CameraComponent& camera, glm::ivec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return false;
  // Only screens taller than 16:9 pass. 1080 x 2400 gives 2.222 / 1.778 = 1.25 and is widened, a
  // field of view of 60 becoming 69; 1200 x 1600 gives 0.75 and is left alone.
  if (!(static_cast<float>(screen.y) / static_cast<float>(screen.x) / kWideAspect > 1.0f)) return false;
  if (camera.orthographic) camera.orthographicSize *= kTallScreenWidening;
  else camera.fieldOfView *= kTallScreenWidening;
  return true;
}

// ============================================================== registries

void cUIManager::RegisterSelectable(IUIManagerSelectable* selectable) {
  if (!selectable) return;
  // A control that registers twice is kept once, so one press elsewhere cancels it once.
  for (const auto& s : m_Selectables)
    if (s.Raw() == selectable) return;
  m_Selectables.emplace_back(selectable);
}

void cUIManager::DeRegisterSelectable(IUIManagerSelectable* selectable) {
  // Entries whose object has been destroyed are dropped in the same sweep, so they do not pile up.
  std::erase_if(m_Selectables, [&](const InterfaceRef<IUIManagerSelectable>& s) { return s.Raw() == selectable || !s; });
}

void cUIManager::CancelOtherSelectables(IUIManagerSelectable* pressed) {
  // A control may deregister (or register another) while it is told.
  m_CancelScratch.assign(m_Selectables.begin(), m_Selectables.end());
  for (const auto& s : m_CancelScratch)
    if (IUIManagerSelectable* other = s.Get(); other && other != pressed) other->CancellingSelectablePressed(pressed);
}

void cUIManager::RegisterText(int text, ITextUpdater* textUpdater) {
  if (!textUpdater) return;
  auto& list = m_TextToUpdate[text];
  if (list.capacity() == 0) list.reserve(4);
  list.emplace_back(textUpdater);
}

void cUIManager::UpdateText(int text, int amount, bool bUpdateInactive) {
  const auto it = m_TextToUpdate.find(text);
  if (it == m_TextToUpdate.end()) return;
  for (const auto& ref : it->second) {
    ITextUpdater* t = ref.Get();
    if (!t) continue;
    // An updater on an inactive object is passed over unless bUpdateInactive is set, and keeps its
    // old number for now; cPage::Show refreshes the ones marked with RefreshOnPageTransition.
    if (bUpdateInactive || t->UpdaterComponent().GetGameObject().ActiveInHierarchy()) t->SetFormattedNumber(amount);
  }
}

ENG_COMPONENT(cUIManager);
