/*
 * Runs the start-up sequence as a state machine, advanced once per Update, with the progress bar
 * set at the end of each call. The SDK's reply, or the timeout, clears a flag that is tested on
 * leaving INIT and again on leaving DELAY. Reading assets ahead goes on beside the first three
 * states, and the main scene is not activated until it has finished. OnDestroy gives back the
 * subscription and the hold on physics, whichever state was reached.
 */
#include "ui/loading/LoadingScreen.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/services/PublisherSdk.h"
#include "foundation/Main.h"
#include "gameplay/pools/PoolManager.h"
#include "gameplay/quality/QualityManager.h"

ENG_COMPONENT(cLoadingScreen);

using eng::services::PublisherSdk;

// These statics outlive any one screen, so an old error or report call-back stays until it is
// cleared here.
void cLoadingScreen::ResetStatics() {
  s_LoadError.reset();
  s_LogAppLoadTime = nullptr;
}

void cLoadingScreen::Start() {
  m_WaitingForSaffrel = true;
  // The call-back holds a Ref rather than a bare pointer, and does nothing if the component has
  // gone by the time the reply comes.
  eng::Ref<cLoadingScreen> self(this);
  m_InitToken = PublisherSdk::SubscribeInitFinished([self](bool ad, bool analytics) {
    if (cLoadingScreen* s = self.Get()) s->OnInitFinished(ad, analytics);
  });

  // Read before the increment, so m_nSessions counts earlier launches and is 0 on the first; the
  // load-time report depends on that.
  m_nSessions = eng::Prefs::GetInt(kSessionCountKey, 0);
  eng::Prefs::SetInt(kSessionCountKey, m_nSessions + 1);

  if (eng::Slider* bar = m_ProgressSlider.Get()) bar->SetValue(0.0f);

  // The quality manager lives in the main scene, which is not loaded yet; the
  // level it will start in is the saved one.
  if (const cQualityManager* quality = Main::QualityManager.Get())
    m_fTimeoutTimeEnd = quality->GetQualityDefaultTimer(quality->m_CurrentQuality);
  else
    m_fTimeoutTimeEnd = cQualityManager::DefaultLoadingTimer(cQualityManager::SavedQuality());
}

void cLoadingScreen::OnInitFinished(bool, bool) {
  m_WaitingForSaffrel = false;
  Unsubscribe();
}

// Reached from the reply, the timeout and OnDestroy, so it may run twice; the token is 0 the
// second time.
void cLoadingScreen::Unsubscribe() {
  PublisherSdk::UnsubscribeInitFinished(m_InitToken);
  m_InitToken = 0;
}

void cLoadingScreen::OnDestroy() {
  Unsubscribe();
  // Balances the single Acquire in ReadAheadTemplates; the flag keeps a screen that never acquired
  // from releasing.
  if (m_PhysicsHeld) eng::PhysicsSystem::Release(GetGameObject().GetWorld());
  m_PhysicsHeld = false;
}

float cLoadingScreen::BarValue() const {
  // An end time of 0 or less becomes 1 to keep the division valid. With an end of 10 s, 3 s gives
  // 0.3, while 0.2 s gives 0.02 and is raised to 0.05.
  const float end = m_fTimeoutTimeEnd > 0.0f ? m_fTimeoutTimeEnd : 1.0f;
  return std::clamp(m_fTimeoutTimer / end, kMinimumBar, 1.0f);
}

void cLoadingScreen::WarmShaders() {
  // The list is optional: without the file nothing is warmed and nothing is logged.
  if (!std::filesystem::exists(eng::Assets::Resolve(kShaderVariants))) return;
  eng::RenderSystem* render = eng::RenderSystem::Current();
  if (!render) return;
  try {
    const eng::Json variants = eng::Assets::LoadJson(kShaderVariants);
    if (!variants.contains("shaders") || !variants["shaders"].is_array()) {
      eng::Log::Error(std::string(kShaderVariants) + ": needs a \"shaders\" list; no shader is warmed");
      return;
    }
    for (const auto& name : variants["shaders"]) {
      if (!name.is_string()) continue;
      if (auto shader = eng::Shader::Find(name.get<std::string>())) render->GetRenderer().WarmUp(*shader);
    }
  } catch (const eng::AssetError& e) {
    eng::Log::Error(e.what());
  }
}

// The folder name must match whole: "ui/templates/row.json" counts, "mytemplates/row.json" does
// not.
bool cLoadingScreen::IsTemplatePath(const std::string& path) {
  return path.starts_with("templates/") || path.find("/templates/") != std::string::npos;
}

// Walks the whole JSON tree and takes any string ending in ".json" as a path, whatever its key.
// Scenes are left out. Skipping paths already listed also lets the read-ahead end when two
// templates name each other.
void cLoadingScreen::ListTemplates(const eng::Json& j) {
  if (j.is_string()) {
    const std::string& path = j.get_ref<const std::string&>();
    if (path.ends_with(".json") && !path.starts_with("scenes/") &&
        std::find(m_TemplatesToRead.begin(), m_TemplatesToRead.end(), path) == m_TemplatesToRead.end())
      m_TemplatesToRead.push_back(path);
  } else if (j.is_structured()) {
    for (const auto& v : j) ListTemplates(v);
  }
}

void cLoadingScreen::ReadAheadTemplates() {
  if (!m_TemplatesListed) {
    m_TemplatesListed = true;  // the listing is this frame's share
    const std::string scene = std::string("scenes/") + kMainScene + ".json";
    if (std::filesystem::exists(eng::Assets::Resolve(scene))) {
      try {
        ListTemplates(eng::Assets::LoadJson(scene));
      } catch (const eng::AssetError&) {
      }
    }
    return;
  }
  // Making the physics world uses one of the frame's reads, so that frame reads up to six files
  // and later ones up to seven.
  int n = 0;
  if (!m_PhysicsHeld) {
    // The physics world's pools are large: made here, as one of this frame's reads, the
    // main scene's first collider finds the world there. Held until this screen goes.
    eng::PhysicsSystem::Acquire(GetGameObject().GetWorld());
    m_PhysicsHeld = true;
    ++n;
  }
  for (; n < kTemplatesPerFrame && m_TemplatesRead < m_TemplatesToRead.size(); ++n) {
    // The index moves on before the read, so a missing or broken file is passed over, not retried.
    // The path is a copy because ListTemplates may grow the vector and move its strings.
    const std::string path = m_TemplatesToRead[m_TemplatesRead++];
    if (!std::filesystem::exists(eng::Assets::Resolve(path))) continue;
    try {
      // Only templates are searched for further paths; these join the end of the list this loop is
      // working through.
      if (IsTemplatePath(path))
        ListTemplates(eng::Assets::LoadTemplate(path)->Root());
      else
        eng::Assets::Load<eng::Asset>(path);  // with every asset its fields name
    } catch (const eng::AssetError&) {
      // Not an asset of a registered type (a file read as plain JSON, say): it is
      // read when it is needed, as before.
    }
  }
}

void cLoadingScreen::Update() {
  const float unscaled = eng::Time::UnscaledDeltaTime();
  m_fTimeoutTimer += unscaled;
  if (m_WaitingForSaffrel) {
    m_fSdkWait += unscaled;
    if (m_fSdkWait >= m_fSdkTimeout) {
      eng::Log::Warning(fmt::format("cLoadingScreen: the publisher SDK did not finish its initialisation within {} s; "
                                    "loading the main scene without it",
                                    m_fSdkTimeout));
      m_WaitingForSaffrel = false;
      Unsubscribe();
    }
  }

  eng::World& world = GetGameObject().GetWorld();
  if (m_State == eState::INIT || m_State == eState::SHADERS || m_State == eState::WAIT_FOR_LOAD) ReadAheadTemplates();
  switch (m_State) {
    case eState::INIT:
      m_fTimer = std::min(m_fTimer + eng::Time::DeltaTime(), m_DelayLoadingTime);
      // Holds the bar still while INIT waits for the SDK, so a slow reply does not use up the
      // expected loading time.
      m_fTimeoutTimer = std::min(m_fTimeoutTimer, m_DelayLoadingTime);
      if (m_fTimer >= m_DelayLoadingTime && !m_WaitingForSaffrel) {
        m_State = eState::SHADERS;
        m_LoadingProgress = world.LoadSceneAsync(kMainScene);
        // Keeps the scene out until the shaders are warmed and the read-ahead is done;
        // WAIT_FOR_LOAD lifts this.
        m_LoadingProgress->allowSceneActivation = false;
      }
      break;

    case eState::SHADERS:
      if (m_LoadingProgress->progress > 0.5f) {
        WarmShaders();
        m_State = eState::WAIT_FOR_LOAD;
      }
      break;

    case eState::WAIT_FOR_LOAD:
      // A held-back load stops at 0.9; comparing for equality with a float that
      // may land a hair either side would hold it there for ever.
      if (!m_LoadingProgress->allowSceneActivation && m_LoadingProgress->progress >= 0.9f && TemplatesReadAhead())
        m_LoadingProgress->allowSceneActivation = true;
      if (m_LoadingProgress->isDone) {
        // A failed load also counts as done, so the error is checked before the time is reported
        // or the scene made active.
        if (!m_LoadingProgress->error.empty()) {
          s_LoadError = m_LoadingProgress->error;
          m_State = eState::DONE;
          break;
        }
        if (!m_LoadTimeLogged) {
          if (s_LogAppLoadTime) s_LogAppLoadTime(m_nSessions == 0);
          m_LoadTimeLogged = true;
        }
        world.SetActiveScene(world.GetScene(kMainScene));
        m_State = eState::DELAY;
      }
      break;

    case eState::DELAY:
      // m_DelayEndFrames is a minimum: the count goes on rising while the other conditions hold
      // the screen up.
      ++m_DelayFrames;
      // The loading screen stays up while the main scene's pools fill: play starts once they are full.
      if (m_DelayFrames >= m_DelayEndFrames && !m_WaitingForSaffrel && cPoolManager::ReadyForPlay()) {
        // Outside this call-back: the unload destroys this component.
        eng::World* w = &world;
        // Captures the world, not this component, and looks the scene up when it runs, so a scene
        // already gone is left alone.
        eng::MainThread::Post([w] {
          if (eng::Scene* loading = w->GetScene(kLoadingScene)) w->UnloadScene(loading);
        });
        m_State = eState::MAIN_SCENE;
      }
      break;

    case eState::MAIN_SCENE:
      if (m_LoadingProgress->isDone) m_State = eState::DONE;
      break;

    case eState::DONE: break;
  }

  if (eng::Slider* bar = m_ProgressSlider.Get()) bar->SetValue(BarValue());
}
