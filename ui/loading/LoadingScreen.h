#pragma once
// cLoadingScreen: the "Loading" scene's only script. It waits for the
// publisher's SDK to finish its initialisation and consent step, loads "Main"
// in the background, warms the game's shaders once the load is half done,
// lets the main scene in at 0.9, makes it the active scene, reports the load
// time, and two frames later unloads "Loading" (and so itself).
//
//   INIT (>= m_DelayLoadingTime s, SDK done) -> SHADERS (progress > 0.5, warm-up)
//   -> WAIT_FOR_LOAD (progress >= 0.9 and the templates read ahead: activate; done:
//      active scene, report)
//   -> DELAY (m_DelayEndFrames frames, and the main scene's pools full) -> MAIN_SCENE -> DONE
//
// The progress bar follows elapsed real time against the expected loading time
// of the device's quality level (the saved quality preference, as the main scene's
// quality manager is not there yet), not the load's own progress, and never shows
// less than 0.05. An SDK that never answers is given up on after
// m_fSdkTimeout seconds of real time (logged) rather than holding the app at
// its loading screen for ever. A main scene that fails to load is reported
// through LoadError() (the app stops as it does for any broken asset).
// "LS_SESSION_COUNT" counts the app's launches.
//
// Read-ahead: the main scene's first frame builds every page from its template, and
// parsing those files alone would stall it. So from the first frame on the screen reads the
// templates the main scene names (and those they name), kTemplatesPerFrame a frame, into
// the asset cache, and lets the scene in once they are read. The other asset files they
// name (the level list with its levels and characters, the configurations) are read the
// same way, each with the assets its fields name. A file that is missing, broken or not a
// registered asset is skipped here; the scene's own load reports it. The world's physics
// is made ahead too (counted as one read) and held until the screen goes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng { struct SceneLoadOperation; }

class cLoadingScreen : public eng::Component {
 public:
  enum class eState : int { INIT = 0, SHADERS = 1, WAIT_FOR_LOAD = 2, DELAY = 3, MAIN_SCENE = 4, DONE = 5 };

  static constexpr const char* kSessionCountKey = "LS_SESSION_COUNT";
  static constexpr const char* kMainScene = "Main";
  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kShaderVariants = "ShaderVariants.json";
  static constexpr float kMinimumBar = 0.05f;
  // Files read a frame: the list (templates and the asset files they name, about 75) is
  // through within the screen's idle first 0.2 s.
  static constexpr int kTemplatesPerFrame = 7;

  // The analytics manager's load-time report (firstTime: the first launch);
  // filled by the analytics manager, which lives above the UI.
  static inline std::function<void(bool firstTime)> s_LogAppLoadTime;
  // The error of a main scene that could not be loaded, once one failed.
  static const std::optional<std::string>& LoadError() { return s_LoadError; }
  static void ResetStatics();

  // ---- editor-set
  float m_DelayLoadingTime = 0.2f;  // [Unit: s] least time in INIT
  int m_DelayEndFrames = 2;
  float m_fSdkTimeout = 5.0f;       // [Unit: s, real time] longest wait for the SDK
  eng::Ref<eng::Slider> m_ProgressSlider;

  // ---- run time
  eState m_State = eState::INIT;
  float m_fTimer = 0.0f;            // [Unit: s] scaled, in INIT, capped at m_DelayLoadingTime
  float m_fTimeoutTimer = 0.0f;     // [Unit: s] real time that drives the bar
  float m_fTimeoutTimeEnd = 10.0f;  // [Unit: s] the bar is full then (set at start)
  int m_DelayFrames = 0;
  std::shared_ptr<eng::SceneLoadOperation> m_LoadingProgress;
  bool m_LoadTimeLogged = false;
  int m_nSessions = 0;
  bool m_WaitingForSaffrel = true;
  float m_fSdkWait = 0.0f;          // [Unit: s, real time] spent waiting for the SDK
  bool m_TemplatesListed = false;
  std::vector<std::string> m_TemplatesToRead;  // templates and other asset files, in the order found
  size_t m_TemplatesRead = 0;
  bool m_PhysicsHeld = false;  // the world's physics made ahead for the main scene
  bool TemplatesReadAhead() const {
    return m_TemplatesListed && m_PhysicsHeld && m_TemplatesRead >= m_TemplatesToRead.size();
  }

  void OnInitFinished(bool adConsent, bool analyticsConsent);
  float BarValue() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_DelayLoadingTime", m_DelayLoadingTime);
    v("m_DelayEndFrames", m_DelayEndFrames);
    v("m_fSdkTimeout", m_fSdkTimeout);
    v("m_ProgressSlider", m_ProgressSlider);
  }

 private:
  void Unsubscribe();
  void WarmShaders();
  void ReadAheadTemplates();
  void ListTemplates(const eng::Json& j);
  static bool IsTemplatePath(const std::string& path);

  eng::EventToken m_InitToken = 0;
  static inline std::optional<std::string> s_LoadError;
};
