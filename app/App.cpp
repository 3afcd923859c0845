#include "app/App.h"

#include "devtools/DevTools.h"
#include "devtools/console/EarlyLogRing.h"
#include "devtools/tools/PageTemplateTools.h"
#include "app/Bot.h"
#include "app/Rendering.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <time.h>
#include <thread>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRender.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Prefs.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/PurchaseSheet.h"
#include "commerce/shop/QuorStoreMonitors.h"
#include "commerce/looks/StoreScreen.h"
#include "foundation/Main.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/crowd/CrowdMovement.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/resources/ResourceManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "gameplay/run/RunServices.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"
#include "ui/state/GameManager.h"

namespace app {

namespace {
// A broken asset found while the game runs, already logged: the app ends with exit code 3.
struct AssetErrorLogged {};
volatile std::sig_atomic_t g_quitRequested = 0;
void OnSignal(int) { g_quitRequested = 1; }
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

std::filesystem::path FindAssets(const std::string& given) {
  if (!given.empty()) return given;
  if (std::filesystem::exists("assets/scenes/Main.json")) return "assets";
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (auto p = exe.parent_path(); !ec && !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "assets/scenes/Main.json")) return p / "assets";
  // Installed: <prefix>/bin/crowdgame reads <prefix>/share/crowdgame.
  if (const auto shared = exe.parent_path().parent_path() / "share/crowdgame";
      !ec && std::filesystem::exists(shared / "scenes/Main.json"))
    return shared;
  return "assets";
}
}  // namespace

App::App(Options options) : m_options(std::move(options)) {}

App::~App() {
  m_bot.reset();
  m_canvasRender.reset();
  m_world.reset();
  UninstallRendering();
  eng::AudioDevice::Close();
  Main::Reset();
  devtools::EarlyLogRing::Stop();
}

bool App::Setup() {
  // Kept for the log console, which the main scene brings only after loading.
  devtools::EarlyLogRing::Start();
  eng::LogLevel level;
  if (!eng::ParseLogLevel(m_options.logLevel, level)) {
    eng::Log::Error("Unknown log level " + m_options.logLevel);
    return false;
  }
  eng::Log::SetStderrLevel(level);

  const auto assets = FindAssets(m_options.assetsDir);
  eng::Application::SetAssetsPath(assets);
  eng::Assets::SetRoot(assets);
  if (!m_options.dataDir.empty()) {
    // Saves are never written anywhere but the folder asked for.
    std::error_code ec;
    const auto dataDir = std::filesystem::path(m_options.dataDir);
    if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec)) {
      eng::Log::Error("--data-dir " + eng::Log::Escape(m_options.dataDir) + ": not a folder");
      return false;
    }
    eng::Application::SetPersistentDataPath(dataDir);
    if (!std::filesystem::is_directory(dataDir, ec)) {
      eng::Log::Error("--data-dir " + eng::Log::Escape(m_options.dataDir) + ": cannot be created");
      return false;
    }
  }
  eng::Application::SetHeadless(m_options.headless && m_options.screenshot.empty());
  if (m_options.seed) {
    eng::Random::InitState(*m_options.seed);
    eng::Random::LockSeed(true);
  }

  eng::Json project = eng::Assets::LoadJson("project.json");
  if (!project.contains("layers") || !project["layers"].is_array())
    throw eng::AssetError("project.json: needs a \"layers\" array");
  std::vector<std::string> layers;
  for (const auto& l : project["layers"]) {
    if (!l.is_string()) throw eng::AssetError("project.json: layers must be strings");
    layers.push_back(l.get<std::string>());
  }
  eng::Layers::SetTable(layers);

  m_world = std::make_unique<eng::World>();
  eng::MainThread::Install(*m_world);
  // Before the scene: its cameras and visuals look for the render system when they wake.
  eng::RenderSystem& render = InstallRendering(*m_world);
  m_canvasRender = std::make_unique<eng::CanvasRender>();
  m_canvasRender->Attach(render);
  // Nothing a headless run's renderer is given is ever seen: lay the canvases out, draw none.
  m_canvasRender->SetDrawing(!eng::Application::Headless());
  eng::Canvas::SetScreenSize({m_options.width, m_options.height});
  eng::Input::Reset();
  // Mouse, touch and keys of the window reach the game as fingers and the back key.
  SetSdlEventHook([](const SDL_Event& e) {
    const glm::ivec2 size = eng::Canvas::ScreenSize();
    eng::InputEvent ie;
    if (eng::TranslateSdlEvent(e, size.x, size.y, ie)) eng::Input::Feed(ie);
  });
  if (m_options.bot) {
    m_bot = std::make_unique<cBot>(glm::ivec2(m_options.width, m_options.height));
    m_bot->SetIdle(m_options.botIdle);
    if (!m_options.botScript.empty()) {
      std::vector<cBot::sStep> steps;
      if (auto error = cBot::ReadScript(m_options.botScript, steps)) {
        eng::Log::Error("--bot-script " + eng::Log::Escape(m_options.botScript) + ": " + *error);
        return false;
      }
      m_bot->SetScript(std::move(steps));
    }
    // Screenshot steps write beside the --screenshot file, or into the data folder
    // of a window.
    if (!m_options.headless || !m_options.screenshot.empty()) {
      const std::filesystem::path folder = m_options.screenshot.empty()
                                               ? eng::Application::PersistentDataPath()
                                               : std::filesystem::path(m_options.screenshot).parent_path();
      m_bot->SetCapture([folder](const std::string& file) { return SaveDrawnFrame((folder / file).string()); });
    }
  }
  // Windows have sound; headless runs only when asked (a test recording the mix).
  if (!m_options.headless || m_options.audio) eng::AudioDevice::Open();
  devtools::Install();
  if (!m_options.debugBar.empty())
    devtools::Bar().OpenMenuBar(m_options.debugBar == "Console" ? eModes::Console
                                : m_options.debugBar == "History" ? eModes::History : eModes::FPS_Graph);
  eng::services::PublisherSdk::Initialise();
  // Real-money purchases ask the player on the purchase service's own sheet.
  eng::purchasing::PurchaseSheet::Install();
  // The loading scene shows its progress bar and brings in the main scene; an
  // assets folder without one starts in the main scene.
  if (!m_options.scene.empty()) {
    if (!std::filesystem::exists(assets / "scenes" / (m_options.scene + ".json"))) {
      eng::Log::Error("--scene " + m_options.scene + ": no such scene in " + (assets / "scenes").string());
      return false;
    }
    m_world->LoadScene(m_options.scene);
  } else if (std::filesystem::exists(assets / "scenes/Loading.json")) {
    m_world->LoadScene("Loading");
  } else {
    m_world->LoadScene("Main");
  }
  // Progression reports, for the summary, as well as to whoever took them before.
  auto& analytics = cRunServices::Get().analytics;
  analytics.progression = [this, previous = analytics.progression](eProgressionStatus status, const std::string& name) {
    const char* kind = status == eProgressionStatus::Start ? "Start" : status == eProgressionStatus::Complete ? "Complete" : "Fail";
    m_progression.push_back(std::string(kind) + ":" + name);
    if (previous) previous(status, name);
  };
  return true;
}

int RunTool(const Options& options) {
  eng::LogLevel level;
  if (eng::ParseLogLevel(options.logLevel, level)) eng::Log::SetStderrLevel(level);
  eng::Assets::SetRoot(FindAssets(options.assetsDir));
  return devtools::tools::RunTool(options.tool);
}

int App::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    if (!Setup()) return 2;
    int rc = (m_options.headless && m_options.screenshot.empty()) ? RunHeadless() : RunWindowed();
    Quit();
    if (m_bot && m_bot->Failure()) {
      std::fprintf(stderr, "%s\n", m_bot->Failure()->c_str());
      rc = 4;
    }
    if (m_options.headless) std::printf("SUMMARY %s\n", SummaryJson().c_str());
    std::fflush(stdout);
    return rc;
  } catch (const eng::AssetError& e) {
    eng::Log::Error(std::string("Cannot start: ") + eng::Log::Escape(e.what()));
    return 3;
  } catch (const AssetErrorLogged&) {
    return 3;
  }
}

void App::Frame(float dt) {
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuMs();
  eng::Input::BeginFrame();
  m_world->Tick(dt);
  // A main scene that failed to load stops the app as a broken asset does.
  // Both are logged where they were found: one error line per broken asset.
  if (cLoadingScreen::LoadError() || eng::Assets::StartError()) throw AssetErrorLogged{};
  if (m_bot) m_bot->Step();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = ThreadCpuMs() - cpu0;
  m_msTotal += ms;
  if (ms > m_msMax) {
    m_msMax = ms;
    m_msMaxFrame = m_frames;
  }
  if (cpu > m_cpuMsMax) {
    m_cpuMsMax = cpu;
    m_cpuMsMaxFrame = m_frames;
  }
  ++m_frames;
}

bool App::BotDone() const {
  if (!m_bot) return false;
  if (m_bot->Failure() || m_bot->ScriptDone()) return true;
  // Once the last level has ended and its results delay has passed.
  return m_options.botLevels > 0 && m_bot->LevelsEnded() >= m_options.botLevels &&
         eng::Time::UnscaledTime() - m_bot->LastEndTime() > cPrototypeGameManager::kResultsDelay + 0.5;
}

int App::RunHeadless() {
  // With a sound device the game keeps to the device's real-time clock, so what is
  // heard matches the game's time.
  const bool realTime = eng::AudioDevice::IsOpen();
  const auto start = std::chrono::steady_clock::now();
  while (!g_quitRequested && !BotDone() && (m_options.frames < 0 || m_frames < m_options.frames)) {
    Frame(m_options.fixedDt);
    if (realTime) std::this_thread::sleep_until(start + std::chrono::duration<double>(m_frames * double(m_options.fixedDt)));
  }
  return 0;
}

int App::RunWindowed() {
  const FrameFn frame = [this](float dt) { Frame(dt); };
  const QuitFn quit = [this] { return g_quitRequested != 0 || (m_bot && (m_bot->Failure() || m_bot->ScriptDone())); };
  // --headless with --screenshot draws offscreen; everything else opens a window.
  return m_options.headless ? RunScreenshot(m_options, *m_world, frame, quit) : RunWindow(m_options, *m_world, frame, quit);
}

void App::Quit() {
  if (!m_world) return;
  // As a phone does when the app goes away: pause, then quit.
  m_world->ApplicationPause(true);
  m_world->ApplicationQuit();
  eng::Prefs::Save();
  eng::BackgroundWriter::Flush();  // every save asked for is on disk before the app ends
}

uint64_t App::StateHash() const {
  // Where every character stands, to the millimetre: equal for equal runs.
  eng::Fnv1a64 h;
  auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) h.Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  };
  std::vector<const eng::Transform*> bodies;
  if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader()) bodies.push_back(&leader->GetTransform());
  for (cCrowdMember* m : m_world->FindObjectsOfType<cCrowdMember>()) bodies.push_back(&m->GetTransform());
  for (const eng::Transform* t : bodies) {
    const glm::vec3 p = t->Position();
    for (int i = 0; i < 3; ++i) mix(static_cast<int64_t>(std::llround(p[i] * 1000.0f)));
  }
  mix(static_cast<int64_t>(bodies.size()));
  return h.Value();
}

std::string App::SummaryJson() const {
  nlohmann::ordered_json j;
  j["frames"] = m_frames;
  const cGameManager* game = Main::GameManager.Get();
  j["app_state"] = game ? nlohmann::ordered_json(GameStateName(game->GetState())) : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json pages = nlohmann::ordered_json::array();
  if (const cUIManager* ui = Main::UIManager.Get())
    for (const auto& ref : ui->m_PageList)
      if (const cPage* p = ref.Get(); p && p->IsPageActive() && !p->IsTransitioningOut()) pages.push_back(PageName(p->m_Page));
  j["pages"] = pages;
  if (auto* run = Main::PrototypeGameManager.Get()) {
    j["run_state"] = cPrototypeGameManager::StateName(run->GetState());
    j["level"] = run->GetLevel();
  } else {
    j["run_state"] = nullptr;
    j["level"] = nullptr;
  }
  j["no_ads"] = Main::NoAds ? nlohmann::ordered_json(Main::NoAds->Owned()) : nlohmann::ordered_json(nullptr);
  const cStoreCTAHandler* cta = Main::StoreCTAHandler.Get();
  const eng::GameObject* badge = cta ? cta->m_StoreCTAHolder.Get() : nullptr;
  j["store_cta"] = badge ? nlohmann::ordered_json(badge->ActiveInHierarchy()) : nlohmann::ordered_json(nullptr);
  j["cash"] = cResourceManager::CashResource() ? nlohmann::ordered_json(cResourceManager::CashResource()->Balance()) : nullptr;
  cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  cCrowdMovement* crowd = leader ? leader->GetComponent<cCrowdMovement>() : nullptr;
  j["crowd"] = crowd ? nlohmann::ordered_json(crowd->CrowdValue()) : nlohmann::ordered_json(nullptr);
  j["leader_speed"] = leader ? nlohmann::ordered_json(leader->CharacterSpeed()) : nlohmann::ordered_json(nullptr);
  if (m_bot) {
    j["levels_won"] = m_bot->LevelsWon();
    j["levels_lost"] = m_bot->LevelsLost();
  }
  j["progression"] = m_progression;
  j["state_hash"] = fmt::format("{:016x}", StateHash());
  j["time_scale"] = eng::Time::TimeScale();
  if (const cSaveDataStats* stats = Main::SaveDataStats()) {
    using S = cSaveDataStats;
    j["completed_runs"] = {stats->GetStatAsInt(S::eStats::COMPLETED_RUNS, S::eStatType::ALL_TIME),
                           stats->GetStatAsInt(S::eStats::COMPLETED_RUNS, S::eStatType::THIS_SESSION),
                           stats->GetStatAsInt(S::eStats::COMPLETED_RUNS, S::eStatType::THIS_RUN)};
  }
  j["ms_mean"] = m_frames ? m_msTotal / static_cast<double>(m_frames) : 0.0;
  j["ms_max"] = m_msMax;
  j["ms_max_frame"] = m_msMaxFrame;
  j["cpu_ms_max"] = m_cpuMsMax;
  j["cpu_ms_max_frame"] = m_cpuMsMaxFrame;
  j["renderer"] = RendererBackend();
  j["seed"] = m_options.seed ? nlohmann::ordered_json(*m_options.seed) : nlohmann::ordered_json(nullptr);
  return j.dump();
}

}  // namespace app
