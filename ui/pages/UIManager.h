#pragma once
// cUIManager (Main::UIManager): creates every page from its template at start,
// in the designer's draw order, keeps the pages by id and shows and hides them.
// It is also the source of the four UI borders that keep content clear of the
// display cut-outs and a banner advert, the registry of controls whose presses
// cancel one another, and the registry of typed texts; and it widens the main
// camera once on screens taller than 16:9. Every frame it lays each page's
// content out in the phone column of the canvas's scaler (ui/screenfit/PhoneColumn.h).
//
// Contents: draw order | registries | borders | pages | borders API | registries API
//
// Borders (canvas units), with H the native screen height [px], a = holder
// height / H and r = reference height / H:
//   top    = a * (1 with a top banner, else scaling.x) * safe top
//            + (top banner ? r * banner height : 0)
//   bottom = the same with the bottom inset, scaling.y and a bottom banner
//   left   = a * scaling.z * safe left,  right = a * scaling.w * safe right
// e.g. H 2400, reference 1920, a 150-px top banner: the banner part is 120 units.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "foundation/platform/PlatformUtils.h"
#include "gameplay/input/UIManagerSelectable.h"
#include "ui/pages/InterfaceRef.h"
#include "ui/pages/PageId.h"
#include "ui/screenfit/PhoneColumn.h"

namespace eng {
class Animator;
class CameraComponent;
class CanvasScaler;
class RectTransform;
class Transform;
}  // namespace eng
class cPage;
class ITextUpdater;

class cUIManager : public eng::Component, public IUIManagerSelectableRegistry {
 public:
  // One entry of the draw order: the page id and its template (asset path).
  struct sPageResource {
    ePage m_Type = ePage::NOT_SET;
    std::string m_Prefab;
    template <class V> void Describe(V& v) {
      v("m_Type", m_Type);
      v("m_Prefab", m_Prefab);
    }
  };

  // The native screen size [px] the border arithmetic divides by: this source
  // when set (tests), else the quality manager's m_NativeResolution, else the
  // canvas screen size. A height of 0 (not known yet) gives zero borders until
  // the next recalculation.
  static inline std::function<glm::ivec2()> s_NativeResolution;

  // ---- editor-set
  std::vector<sPageResource> m_PageDrawOrder;  // later entries draw on top
  eng::Ref<eng::CameraComponent> m_UICamera;   // or the camera named "UICamera"
  glm::vec4 m_SafeBorderScaling{1.0f};         // share of each inset used: x top, y bottom, z left, w right

  // ---- run time
  std::array<eng::Ref<cPage>, kPageCount> m_Pages{};
  std::vector<eng::Ref<cPage>> m_PageList;
  std::vector<InterfaceRef<IUIManagerSelectable>> m_Selectables;
  std::map<int, std::vector<InterfaceRef<ITextUpdater>>> m_TextToUpdate;
  eng::Ref<eng::RectTransform> m_UIHolder;
  eng::Ref<eng::CanvasScaler> m_CanvasScaler;
  glm::vec2 m_OriginalReferenceRes{0.0f};

  float m_SafeBorderTop = 0.0f, m_SafeBorderBottom = 0.0f;  // [Unit: px] latest platform insets
  float m_SafeBorderLeft = 0.0f, m_SafeBorderRight = 0.0f;
  bool m_AdBannerOpen = false, m_AdBannerTop = false;
  int m_AdBannerHeight = 0;  // [Unit: px]

  // [Unit: canvas units] recomputed together by RecalculateUIBorders.
  float m_UIBorderTop_SafeRegion = 0.0f, m_UIBorderTop_Banner = 0.0f, m_UIBorderTop = 0.0f;
  float m_UIBorderBottom_SafeRegion = 0.0f, m_UIBorderBottom_Banner = 0.0f, m_UIBorderBottom = 0.0f;
  float m_UIBorderLeft = 0.0f, m_UIBorderRight = 0.0f;

  // ---- pages
  void ShowPage(ePage page, bool alternativeTransition = false);
  void HidePage(ePage page, bool alternativeTransition = false);
  bool IsPageActive(ePage page) const;
  int GetActivePageCount() const;
  int GetPageShownCount(ePage page) const;
  // True while any page is transitioning in or out; presses are refused then.
  bool IsTransitioning() const;
  cPage* TryGetPage(ePage page) const;
  eng::Animator* TryGetPageAnimator(ePage page) const;
  // The page the player is on: the shown (or showing) page drawn over every other,
  // leaving out the overlays that sit over play without taking its place (the
  // joystick, the frame-rate strip). Null when no page is up. The back key answers
  // only here.
  cPage* TopmostPage() const;
  static bool IsOverlayPage(ePage page);
  // Called by a page while it wakes. False (logged) for NOT_SET, an id outside
  // the list, or an id already taken: that page is then left out.
  bool RegisterPage(ePage page, cPage* pageObject);
  const std::vector<sPageResource>& GetPageDrawOrder() const { return m_PageDrawOrder; }

  // ---- borders
  void RecalculateUIBorders();
  void SetSafeAreas(float fTop, float fBottom, float fLeft, float fRight);
  // The platform's SafeAreaChanged handler. Safe to call from any thread: off
  // the main thread the insets are handed to the main thread's next frame.
  void OnSafeAreaChanged(Ventrix::Base::Runtime::SafeAreaInsets insets);
  // The advertising front's banner report.
  void OnBannerAdvertOpened(bool bOpened, bool bTop, int nHeight);
  // Centre (holder anchored position) and size of the holder. [Unit: canvas units]
  eng::Bounds GetUIBounds() const;
  float GetCanvasHeight() const;
  void RefreshCanvasScaler();
  static eng::CameraComponent* FindUICamera();
  // The transform of the first canvas scaler on an object named "UI".
  static eng::RectTransform* FindUIHolder();
  // Multiplies the camera's orthographic size or field of view by 1.15 when the
  // screen is taller than 16:9 (strictly). True when it did.
  static bool WidenCameraForTallScreen(eng::CameraComponent& camera, glm::ivec2 screen);

  // ---- registries
  void RegisterSelectable(IUIManagerSelectable* selectable) override;
  void DeRegisterSelectable(IUIManagerSelectable* selectable) override;
  void CancelOtherSelectables(IUIManagerSelectable* pressed) override;
  void RegisterText(int text, ITextUpdater* textUpdater);
  // Writes `amount` into every updater of the id whose object is active (all of
  // them with bUpdateInactive).
  void UpdateText(int text, int amount, bool bUpdateInactive);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_PageDrawOrder", m_PageDrawOrder);
    v("m_UICamera", m_UICamera);
    v("m_SafeBorderScaling", m_SafeBorderScaling);
  }

 private:
  float NativeScreenHeight() const;
  void CreatePages();
  void BindRunServices(bool bind);

  eng::Ref<cUIManager> m_Self;  // copied by other threads to post safe-area changes
  std::thread::id m_MainThread;
  eng::EventToken m_SafeAreaToken = 0;
  eng::EventToken m_QualityToken = 0;
  eng::EventToken m_BannerToken = 0;
  bool m_CameraWidened = false;
  bool m_WarnedZeroHeight = false;
  cPhoneColumnFitter m_ColumnFitter;
  glm::vec2 m_BordersForHolderSize{0.0f};  // [Unit: canvas units] the holder size the borders were made for
  std::vector<InterfaceRef<IUIManagerSelectable>> m_CancelScratch;
};
