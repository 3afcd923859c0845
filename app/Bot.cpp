/*
 * Drives the game with injected touches and keys, either playing on its own or following a JSON
 * script, and checks what the pages show. App::Frame calls Step once per frame after the world has
 * ticked; Step notes level results, finishes a tap begun on an earlier frame, then hands over to
 * RunScript or PlayFreely. Both find their targets through the helpers at the top and act through
 * BeginTap and Steer, so a press spans frames and its state is kept in members. Scripts must pass
 * through ParseScript first, because RunScript looks up the names in them without testing the
 * result again.
 */
#include "app/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "foundation/Main.h"
#include "foundation/platform/PlatformUtils.h"
#include "gameplay/crowd/CrowdLeader.h"
#include "gameplay/player/Player.h"
#include "gameplay/quality/QualityManager.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "ui/buttons/Button.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/pages/Page.h"
#include "ui/pages/UIManager.h"
#include "ui/state/GameManager.h"

namespace app {

namespace {
using eRun = cPrototypeGameManager::eState;

// The window the bot's "away" steps speak for; the timer thread reads it.
std::atomic<Uint32> g_awayWindowId{0};
// Called from the game thread for focus lost and from SDL's timer thread for focus gained.
// SDL_PushEvent copies the event into a locked queue, so the local variable and the second thread
// are both fine.
void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = g_awayWindowId;
  SDL_PushEvent(&e);
}

// Empty for an unknown name. ParseScript refuses such a step, which is why RunScript may
// dereference the result directly.
std::optional<ePage> PageFromName(const std::string& name) { return eng::EnumFromName<ePage>(name); }

bool KnownStateName(const std::string& name) { return eng::EnumFromName<cGameManager::eState>(name).has_value(); }

// The loading screen covers every page and takes every touch until its scene is gone.
bool LoadingScreenUp() {
  // Without a current world this is false, so the bot is not held back by a loading scene that
  // cannot exist.
  const eng::World* world = eng::World::CurrentOrNull();
  return world && world->GetScene(cLoadingScreen::kLoadingScene);
}

// False while there is no UI manager, so callers that wait for pages to settle do not wait for a
// manager that is absent.
bool AnyPageTransitioning() {
  const cUIManager* ui = Main::UIManager.Get();
  return ui && ui->IsTransitioning();
}

// The screen point [px, bottom-left] at the centre of a UI rectangle.
glm::vec2 ScreenCentre(const eng::RectTransform& rect) {
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre even when the
  // rectangle is rotated or scaled.
  const auto corners = rect.WorldCorners();
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const eng::CanvasCamera* camera = nullptr;
  // The nearest canvas at or above the rectangle decides which camera maps it to the screen. The
  // camera stays null when no canvas is found.
  for (const eng::Transform* t = &rect; t; t = t->Parent())
    if (const auto* canvas = t->GetGameObject().GetComponent<eng::Canvas>()) {
      camera = canvas->EventCamera();
      break;
    }
  return eng::WorldToScreenPoint(camera, centre);
}

// A button a finger could press now: on a page that is up, interactable, with
// no page on the move.
cButton* TappableButton(eButton id) {
  // The world comparison below leaves out enabled buttons that belong to another world. The
  // dynamic_cast is a precondition for the callers, which static_cast the transform to
  // RectTransform to find its centre.
  eng::World* world = eng::World::CurrentOrNull();
  if (!world || AnyPageTransitioning()) return nullptr;
  for (cButton* b : cButton::Enabled())
    if (b->m_Button == id && &b->GetGameObject().GetWorld() == world && b->IsActiveAndEnabled() &&
        b->IsInteractable() && dynamic_cast<eng::RectTransform*>(&b->GetTransform()))
      return b;
  return nullptr;
}

// Whether the object is named `path`'s last part and its parents the parts before
// it ("Line 0/Text": the "Text" under "Line 0"), for names that repeat.
bool MatchesPath(const eng::GameObject& go, std::string_view path) {
  const eng::Transform* t = &go.GetTransform();
  while (true) {
    const size_t slash = path.rfind('/');
    const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!t || t->GetGameObject().Name() != part) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    t = t->Parent();
  }
}

eng::RectTransform* VisibleObject(const std::string& name) {
  // Goes by active state and name alone, and the first match wins, so a name that occurs several
  // times needs a parent in its path to pick out one object.
  eng::World* world = eng::World::CurrentOrNull();
  if (!world || AnyPageTransitioning()) return nullptr;
  for (eng::RectTransform* rt : world->FindObjectsOfType<eng::RectTransform>())
    if (rt->GetGameObject().ActiveInHierarchy() && MatchesPath(rt->GetGameObject(), name)) return rt;
  return nullptr;
}

int RunState() {
  // Uses -1 for a missing run manager, so that callers can compare one plain int without testing a
  // pointer first.
  const cPrototypeGameManager* run = Main::PrototypeGameManager.Get();
  return run ? static_cast<int>(run->GetState()) : -1;
}

const cPage* PageOf(const eng::Transform& t) {
  // Starts at the transform itself, so a page object belongs to its own page. Null means that no
  // page encloses it, and ButtonMisfit treats two such objects as being on the same page.
  for (const eng::Transform* p = &t; p; p = p->Parent())
    if (const auto* page = p->GetGameObject().GetComponent<cPage>()) return page;
  return nullptr;
}

float GroupAlpha(const eng::Transform& t) {
  // Multiplies the alpha of the enabled groups from the object up to the root: 0.5 inside 0.5
  // gives 0.25. A group that ignores its parents still counts itself, hence the break after the
  // multiplication.
  float alpha = 1.0f;
  for (const eng::Transform* p = &t; p; p = p->Parent())
    if (const auto* g = p->GetGameObject().GetComponent<eng::CanvasGroup>(); g && g->IsActiveAndEnabled()) {
      alpha *= g->alpha;
      if (g->ignoreParentGroups) break;
    }
  return alpha;
}

// The safe region in screen pixels from the bottom-left: x0, y0, x1, y1. The
// insets are the device's pixels; the window shows that device at its own size.
glm::vec4 SafeRegionPx() {
  // Scales the insets by window height over native height. With a native height of 2400 and a
  // window 1200 high, k is 0.5, so a top inset of 100 puts the upper edge at 1200 - 50 = 1150.
  // Without a known native height k is 1 and the insets are taken as window pixels.
  const auto insets = Ventrix::Base::Runtime::PlatformUtils::SafeArea();
  const glm::vec2 screen(eng::Canvas::ScreenSize());
  const cQualityManager* quality = Main::QualityManager.Get();
  const float native = quality && quality->m_NativeResolution.height > 0 ? float(quality->m_NativeResolution.height) : screen.y;
  const float k = screen.y / native;
  return {k * insets.Left, k * insets.Bottom, screen.x - k * insets.Right, screen.y - k * insets.Top};
}

std::string AppStateName() {
  // The placeholder text is not a state name that ParseScript accepts, so an expect_state step
  // keeps waiting while the game manager is absent.
  const cGameManager* gm = Main::GameManager.Get();
  return gm ? GameStateName(gm->GetState()) : "(no app state machine)";
}
// Text of a script in a message: it comes from a file, so it is shortened and escaped.
std::string Quoted(const std::string& text) {
  // Cuts before escaping, so an escape sequence is not split in the middle. A text of 81
  // characters becomes 77 plus three dots; escaping may make the result longer again.
  return text.size() > 80 ? eng::Log::Escape(text.substr(0, 77)) + "..." : eng::Log::Escape(text);
}

}  // namespace

// ============================================================== layout check

std::string cBot::ButtonMisfit(glm::ivec2 screen, glm::vec4 safe) {
  // Collects the bounds of the buttons a player can see, then tests each against the safe region
  // and each pair for overlap. Returns the first problem as text, or an empty string when the
  // layout fits, which is what the expect_fit step waits for.
  eng::World* world = eng::World::CurrentOrNull();
  if (!world) return "no world";
  struct sSeen {
    const cButton* button;
    glm::vec2 min, max;
  };
  std::vector<sSeen> seen;
  std::vector<eng::RaycastHit> hits;
  const eng::EventSystem* events = eng::EventSystem::Current();
  for (const cButton* b : cButton::Enabled()) {
    const auto* rect = dynamic_cast<const eng::RectTransform*>(&b->GetTransform());
    // Buttons faded to nearly nothing are skipped, because a hidden group can keep its buttons
    // enabled and they would be reported as overlapping.
    if (!rect || &b->GetGameObject().GetWorld() != world || !b->IsActiveAndEnabled() || GroupAlpha(*rect) < 0.01f) continue;
    const eng::CanvasCamera* camera = nullptr;
    for (const eng::Transform* t = rect; t; t = t->Parent())
      if (const auto* canvas = t->GetGameObject().GetComponent<eng::Canvas>()) {
        camera = canvas->EventCamera();
        break;
      }
    // The bounds start inverted, so the first corner replaces both. Taking the minimum and maximum
    // over the four corners also covers a rotated button, by its enclosing box.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : rect->WorldCorners()) {
      const glm::vec2 p = eng::WorldToScreenPoint(camera, c);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // A button under another page (behind its dim or panel) is not seen; one
    // whose centre is off the screen is, so that it fails the bounds.
    const glm::vec2 centre = (lo + hi) * 0.5f;
    if (events && centre.x >= 0 && centre.y >= 0 && centre.x < float(screen.x) && centre.y < float(screen.y)) {
      // The front hit is what a touch at the centre would reach. If it lies on a different page,
      // that page covers the button. A hit on the same page does not exclude it, so overlapping
      // buttons of one page are still compared.
      events->RaycastAll(centre, hits);
      const cPage* own = PageOf(*rect);
      if (!hits.empty() && hits.front().gameObject && PageOf(hits.front().gameObject->GetTransform()) != own) continue;
    }
    seen.push_back({b, lo, hi});
  }
  auto name = [](const cButton* b) {
    const cPage* page = PageOf(b->GetTransform());
    return fmt::format("{} ({}{})", b->GetGameObject().Name(), ButtonName(b->m_Button),
                       page ? ", " + PageName(page->m_Page) : std::string());
  };
  constexpr float kSlack = 1.0f;  // [Unit: px] rounding of the layout
  for (const sSeen& s : seen)
    if (s.min.x < safe.x - kSlack || s.min.y < safe.y - kSlack || s.max.x > safe.z + kSlack || s.max.y > safe.w + kSlack)
      return fmt::format("the button {} at [{:.0f}, {:.0f}]-[{:.0f}, {:.0f}] px is not inside the safe region "
                         "[{:.0f}, {:.0f}]-[{:.0f}, {:.0f}]",
                         name(s.button), s.min.x, s.min.y, s.max.x, s.max.y, safe.x, safe.y, safe.z, safe.w);
  // Strict ancestry: a transform does not count as inside itself. The caller asks in both
  // directions, since either button of a pair may be the outer one.
  auto inside = [](const eng::Transform& t, const eng::Transform& ancestor) {
    for (const eng::Transform* p = t.Parent(); p; p = p->Parent())
      if (p == &ancestor) return true;
    return false;
  };
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const sSeen &a = seen[i], &b = seen[j];
      // A button within a button (a card's own buy button) is laid out so.
      if (inside(a.button->GetTransform(), b.button->GetTransform()) ||
          inside(b.button->GetTransform(), a.button->GetTransform()))
        continue;
      // The common area shrinks by the slack on every side, so an overlap must exceed 2 px on both
      // axes to count. Buttons spanning x 0 to 100 and 98 to 200 give lo 99 and hi 99 and pass;
      // starting the second at 97 gives 98 and 99, which counts if y overlaps too.
      const glm::vec2 lo = glm::max(a.min, b.min) + kSlack, hi = glm::min(a.max, b.max) - kSlack;
      if (lo.x < hi.x && lo.y < hi.y) return "the buttons " + name(a.button) + " and " + name(b.button) + " overlap";
    }
  return {};
}

// ============================================================== script parsing

std::optional<std::string> cBot::ReadScript(const std::filesystem::path& path, std::vector<sStep>& out) {
  // The size limit applies before any parsing. A missing file and an unreadable one get different
  // messages, as the first is usually a mistyped path.
  const eng::BoundedRead r = eng::ReadBoundedFile(path, kMaxScriptBytes);
  if (!r.bytes) return r.missing ? std::string("not found") : "cannot read it: " + r.error;
  nlohmann::json script;
  try {
    // The asset loader's limits: nesting, numbers, and no text of the file quoted.
    script = eng::Assets::ParseJson(*r.bytes, "not valid JSON");
  } catch (const eng::AssetError& e) {
    return std::string(e.what());
  }
  return ParseScript(script, out);
}

// Returns the first error, or nothing when the whole script is valid. After an error in a step,
// out still holds the steps before it, so a caller must not use the list unless the result is
// empty.
std::optional<std::string> cBot::ParseScript(const nlohmann::json& script, std::vector<sStep>& out) {
  if (!script.is_array()) return "a bot script is a JSON list of steps";
  out.clear();
  for (size_t i = 0; i < script.size(); ++i) {
    const nlohmann::json& s = script[i];
    // Built before any check, so that each error can name the step, counted from 1. The replace
    // handler matters: by default dump throws on text that is not valid UTF-8.
    const std::string where = fmt::format("step {} {}", i + 1, Quoted(s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    if (!s.is_object() || s.size() != 1) return where + ": a step is an object with one key";
    sStep step;
    step.raw = s;
    step.kind = s.begin().key();
    const nlohmann::json& v = s.begin().value();
    // Checks the count and each value, appending to step.numbers as it goes. An empty result means
    // success, so the callers return whatever it holds.
    auto numbers = [&](size_t count) -> std::optional<std::string> {
      if (!v.is_array() || v.size() != count) return where + fmt::format(": needs a list of {} numbers", count);
      for (const auto& n : v) {
        if (!n.is_number() || !std::isfinite(n.get<double>())) return where + ": needs numbers";
        step.numbers.push_back(n.get<float>());
      }
      return std::nullopt;
    };
    if (step.kind == "tap" || step.kind == "tap_object" || step.kind == "expect_page" || step.kind == "expect_state") {
      if (!v.is_string() || v.get<std::string>().empty()) return where + ": needs a name";
      step.name = v.get<std::string>();
      // Names are resolved here once so that a misspelt one stops the run at start-up, and
      // RunScript can dereference the same lookups.
      if (step.kind == "tap" && !ButtonFromName(step.name)) return where + ": " + Quoted(step.name) + " is not a button id";
      if (step.kind == "expect_page" && !PageFromName(step.name)) return where + ": " + Quoted(step.name) + " is not a page";
      if (step.kind == "expect_state" && !KnownStateName(step.name)) return where + ": " + Quoted(step.name) + " is not an app state";
    } else if (step.kind == "tap_objects" || step.kind == "expect_text") {
      const bool text = step.kind == "expect_text";
      // The upper limit is the number of fingers the input takes, since tap_objects presses each
      // name with a finger of its own.
      if (!v.is_array() || v.empty() || (text && v.size() != 2) || v.size() > static_cast<size_t>(eng::Input::kMaxFingers))
        return where + (text ? ": needs [name, text]" : ": needs a list of 1 to 10 names");
      for (const auto& n : v) {
        // An empty string is accepted only as the expected text, that is, once the name is already
        // stored: ["Score", ""] passes and checks for a blank label, while ["", "5"] is refused.
        if (!n.is_string() || (n.get<std::string>().empty() && (!text || step.names.empty())))
          return where + ": needs names";
        step.names.push_back(n.get<std::string>());
      }
    } else if (step.kind == "tap_at") {
      if (auto e = numbers(2)) return e;
    } else if (step.kind == "drag") {
      if (auto e = numbers(5)) return e;
      if (step.numbers[4] < 0.0f) return where + ": the drag's seconds must not be negative";
    } else if (step.kind == "wait") {
      if (!v.is_number() || v.get<double>() < 0.0 || !std::isfinite(v.get<double>()))
        return where + ": needs seconds >= 0";
      step.numbers.push_back(v.get<float>());
    } else if (step.kind == "away") {
      if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 60.0)
        return where + ": needs seconds from 0 to 60";
      step.numbers.push_back(v.get<float>());
    } else if (step.kind == "play_level" || step.kind == "back" || step.kind == "expect_fit") {
      // Comparing with the JSON value true also refuses 1 and "true", so these steps have a single
      // spelling.
      if (v != true) return where + ": " + step.kind + " takes true";
    } else if (step.kind == "screenshot") {
      const std::string file = v.is_string() ? v.get<std::string>() : "";
      // A name within the run's picture folder: a script cannot write elsewhere.
      if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file[0] == '.' ||
          !file.ends_with(".png"))
        return where + ": needs a file name ending in .png (no folder)";
      step.name = file;
    } else if (step.kind == "submit") {
      if (v != true) return where + ": submit takes true";
    } else {
      return where + ": unknown step " + Quoted(step.kind);
    }
    out.push_back(std::move(step));
  }
  return std::nullopt;
}

// ============================================================== frame

double cBot::Now() const { return eng::Time::UnscaledTime(); }

void cBot::Step() {
  // Comes before the early returns, so a level that ends during a tap or behind the loading screen
  // is still counted.
  Watch();
  // Counts frames once the last step is done, and not while its tap is still held, so the release
  // is not among them.
  if (m_scripted && !m_failed && m_stepIndex >= m_script.size() && !m_tapDown) ++m_framesAfterScript;
  // This call also lifts the fingers. The frame that does so ends here, so no new press shares a
  // frame with the release.
  if (TapInProgress()) return;
  if (LoadingScreenUp()) return;  // as a person waits for the game to show
  if (m_scripted) RunScript();
  else PlayFreely();
}

void cBot::Watch() {
  const int state = RunState();
  // Acts on the change of state alone. The end states last many frames, and without this test each
  // of those frames would count as another level.
  if (state == m_lastRunState) return;
  if (state == static_cast<int>(eRun::LEVEL_COMPLETE)) ++m_levelsWon;
  if (state == static_cast<int>(eRun::DEAD)) ++m_levelsLost;
  if (state == static_cast<int>(eRun::LEVEL_COMPLETE) || state == static_cast<int>(eRun::DEAD)) m_endedAt = Now();
  m_lastRunState = state;
}

void cBot::PlayFreely() {
  if (m_Idle) {
    // A few frames of stick, enough to start the timer, then nothing.
    if (RunState() == static_cast<int>(eRun::GAMEPLAY) && m_nudgeFrames < 3) {
      // The first of these three calls puts the finger down and the next two drag it to the right;
      // on the fourth frame the stick is released.
      ++m_nudgeFrames;
      if (cCrowdLeader* leader = cCrowdLeader::PlayerLeader())
        Steer(leader->GetTransform().Position(), leader->GetTransform().Position() + glm::vec3(1, 0, 0));
    } else {
      ReleaseStick();
    }
    return;
  }
  if (m_tapCooldown > 0) {
    --m_tapCooldown;
    return;
  }
  // Play on the title, the results page's button once it is up.
  for (eButton id : {eButton::TITLE_SCREEN_PLAY, eButton::RESTART}) {
    if (cButton* b = TappableButton(id)) {
      ReleaseStick();
      BeginTap(ScreenCentre(static_cast<eng::RectTransform&>(b->GetTransform())));
      // The next frame lifts the finger without touching this count. The ten frames after it only
      // count down, which gives the page time to react before the button is looked for again.
      m_tapCooldown = 10;
      return;
    }
  }
  if (!SteerLevel()) ReleaseStick();
}

// Returns whether there was something to steer towards. PlayFreely lets go of the stick on false,
// so the leader does not keep running in the old direction.
bool cBot::SteerLevel() {
  // A press that starts on a page still fading out is refused as a UI touch.
  if (RunState() != static_cast<int>(eRun::GAMEPLAY) || eng::Time::TimeScale() == 0.0f || AnyPageTransitioning())
    return false;
  cCrowdLeader* leader = cCrowdLeader::PlayerLeader();
  if (!leader) return false;
  const glm::vec3 from = leader->GetTransform().Position();
  // The nearest character the crowd may take: touching it makes it join.
  const cPlayer* player = Main::Player.Get();
  // Empty both without a player and when no character can be absorbed.
  const auto target = player ? player->NearestAbsorbable(from) : std::nullopt;
  if (!target) return false;
  Steer(from, target->position);
  return true;
}

// Turns a direction on the ground into a joystick drag: world x becomes screen x and world z
// becomes screen y. Must be called on successive frames, since the first call just presses and
// later ones move.
void cBot::Steer(const glm::vec3& from, const glm::vec3& to) {
  glm::vec2 d(to.x - from.x, to.z - from.z);
  const float len = glm::length(d);
  // Already at the target. Returning here avoids dividing by a length near zero and leaves the
  // finger as it was.
  if (len < 1e-3f) return;
  d /= len;
  const glm::vec2 start = kDragStart * glm::vec2(m_screen);
  // The counter advances only while the stick is down. Past the limit the finger is lifted, and
  // the following call presses again with the count back at 0.
  if (m_stickDown && ++m_stickFrames > kRepressFrames) {
    // As a person lifts a finger that stopped working and tries again.
    ReleaseStick();
    return;
  }
  if (!m_stickDown) {
    eng::Input::InjectTouchDown(kStickFinger, start);
    m_stickDown = true;
    m_stickFrames = 0;
    m_stickAt = start;
    return;
  }
  // The joystick reads a move from the frame after the press on.
  const float reach = kDragReach * static_cast<float>(m_screen.x) / 1080.0f;
  // The drag length scales with the screen width, relative to 1080: a 540 px wide screen gets half
  // of kDragReach. The point is kept because ReleaseStick lifts the finger there.
  m_stickAt = start + d * reach;
  eng::Input::InjectTouchMove(kStickFinger, m_stickAt);
}

void cBot::ReleaseStick() {
  // Callers may release without knowing whether the stick is held; a second call does nothing.
  if (!m_stickDown) return;
  eng::Input::InjectTouchUp(kStickFinger, m_stickAt);
  m_stickDown = false;
}

void cBot::BeginTap(glm::vec2 screenPoint) {
  // The finger number follows from how many taps are already held, so several calls in one frame
  // press with different fingers. The fingers go up in TapInProgress on a later frame.
  eng::Input::InjectTouchDown(kTapFinger + static_cast<int64_t>(m_tapAt.size()), screenPoint);
  m_tapDown = true;
  m_tapAt.push_back(screenPoint);
}

bool cBot::TapInProgress() {
  if (!m_tapDown) return false;
  // Lifts the fingers in the order they were pressed, rebuilding each number from its index in
  // m_tapAt. The list must therefore stay unchanged between press and release.
  for (size_t i = 0; i < m_tapAt.size(); ++i) eng::Input::InjectTouchUp(kTapFinger + static_cast<int64_t>(i), m_tapAt[i]);
  m_tapAt.clear();
  m_tapDown = false;
  return true;
}

// ============================================================== script

std::string cBot::SeenPages() const {
  std::string out;
  if (const cUIManager* ui = Main::UIManager.Get())
    for (const auto& ref : ui->m_PageList)
      if (const cPage* p = ref.Get(); p && p->IsPageActive() && !p->IsTransitioningOut())
        out += (out.empty() ? "" : ", ") + PageName(p->m_Page);
  return out.empty() ? "none" : out;
}

void cBot::Fail(const std::string& seen) {
  // Must be called before m_stepIndex moves on, as the message is taken from the current step.
  // Once m_failed is set, RunScript does nothing more, so the first failure ends the script.
  const sStep& step = m_script[m_stepIndex];
  m_failure = fmt::format("bot script: step {} {} failed: {}", m_stepIndex + 1,
                          Quoted(step.raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), seen);
  m_failed = true;
  ReleaseStick();
}

void cBot::RunScript() {
  // Works on one step per call and tries it again each frame until it is done or fails. A script
  // of five steps thus takes at least five frames.
  if (m_failed || m_stepIndex >= m_script.size()) return;
  const sStep& step = m_script[m_stepIndex];
  const double now = Now();
  // A negative start time marks a step that has not begun yet. The flags are cleared here so that
  // nothing carries over from an earlier step of the same kind.
  if (m_stepStarted < 0.0) {
    m_stepStarted = now;
    m_stepActed = false;
    m_sawLevelRunning = false;
  }
  const double elapsed = now - m_stepStarted;
  // While this holds, a step whose target is not there yet waits without a word. Afterwards the
  // same condition is a failure.
  const bool patient = elapsed < kStepPatience;
  bool done = false;

  if (step.kind == "tap") {
    if (cButton* b = TappableButton(*ButtonFromName(step.name))) {
      BeginTap(ScreenCentre(static_cast<eng::RectTransform&>(b->GetTransform())));
      done = true;
    } else if (!patient) {
      Fail(fmt::format("no button {} can be tapped; visible pages: {}; app state {}", step.name, SeenPages(), AppStateName()));
    }
  } else if (step.kind == "tap_object") {
    if (eng::RectTransform* rt = VisibleObject(step.name)) {
      BeginTap(ScreenCentre(*rt));
      done = true;
    } else if (!patient) {
      Fail(fmt::format("no visible UI object named {}; visible pages: {}", step.name, SeenPages()));
    }
  } else if (step.kind == "tap_objects") {
    std::vector<eng::RectTransform*> found;
    for (const std::string& n : step.names)
      if (eng::RectTransform* rt = VisibleObject(n)) found.push_back(rt);
    // All the objects must be visible in the same frame, because the fingers go down together. A
    // partial match presses nothing.
    if (found.size() == step.names.size()) {
      for (eng::RectTransform* rt : found) BeginTap(ScreenCentre(*rt));
      done = true;
    } else if (!patient) {
      Fail(fmt::format("not every one of those UI objects is visible; visible pages: {}", SeenPages()));
    }
  } else if (step.kind == "expect_text") {
    const eng::RectTransform* rt = VisibleObject(step.names[0]);
    const eng::Label* label = rt ? rt->GetGameObject().GetComponent<eng::Label>() : nullptr;
    if (label && label->Text() == step.names[1]) done = true;
    else if (!patient) Fail(label ? "the label shows \"" + label->Text() + "\"" : "no visible label named " + step.names[0]);
  } else if (step.kind == "tap_at") {
    // Scripts measure y from the top, while input counts from the bottom: on a screen 1920 high, y
    // 200 becomes 1720.
    BeginTap({step.numbers[0], static_cast<float>(m_screen.y) - step.numbers[1]});
    done = true;
  } else if (step.kind == "drag") {
    const glm::vec2 a(step.numbers[0], static_cast<float>(m_screen.y) - step.numbers[1]);
    const glm::vec2 b(step.numbers[2], static_cast<float>(m_screen.y) - step.numbers[3]);
    const double seconds = step.numbers[4];
    if (!m_stepActed) {
      // The drag uses the tap finger directly and leaves m_tapDown unset, so TapInProgress does
      // not lift it on the next frame.
      eng::Input::InjectTouchDown(kTapFinger, a);
      m_stepActed = true;
    } else if (elapsed >= seconds) {
      // Moves to the end point before lifting, because the last frame may have come well short of
      // it.
      eng::Input::InjectTouchMove(kTapFinger, b);
      eng::Input::InjectTouchUp(kTapFinger, b);
      done = true;
    } else {
      const float t = static_cast<float>(seconds > 0.0 ? elapsed / seconds : 1.0);
      // Follows the straight line by elapsed time: 0.5 s into a 2 s drag from x 100 to x 500, t is
      // 0.25 and the finger is at 200.
      eng::Input::InjectTouchMove(kTapFinger, a + (b - a) * t);
    }
  } else if (step.kind == "back") {
    // As the device's back key (the keyboard's Escape), once no page is on the move:
    // a key pressed during a transition is ignored, as a person sees nothing settle.
    if (!AnyPageTransitioning()) {
      eng::Input::InjectBack();
      done = true;
    } else if (!patient) {
      Fail(fmt::format("the pages did not settle; visible pages: {}", SeenPages()));
    }
  } else if (step.kind == "submit") {
    eng::Input::InjectSubmit();  // what Enter or Space feed in a window
    done = true;
  } else if (step.kind == "wait") {
    // Measured in unscaled time, so the wait also ends while the game's time scale is 0. A wait of
    // 0 is done on its first frame.
    done = elapsed >= step.numbers[0];
  } else if (step.kind == "away") {
    // The player switches to another window and back after s seconds, as the
    // window system would tell it: focus lost now, focus back from a timer, since
    // nothing of the game (the bot included) runs meanwhile.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
      Fail("away needs a window (not --headless)");
    } else {
      SDL_Window* window = SDL_GL_GetCurrentWindow();
      // Stored before either event is pushed, since the timer callback has no other way to learn
      // the window: SDL takes a plain function, so the lambda cannot capture.
      g_awayWindowId = window ? SDL_GetWindowID(window) : 0;
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      SDL_AddTimer(static_cast<Uint32>(step.numbers[0] * 1000.0f), [](Uint32, void*) -> Uint32 {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        return 0;  // once
      }, nullptr);
      // Done as soon as the events are arranged; the next step runs when the bot is next called.
      done = true;
    }
  } else if (step.kind == "play_level") {
    const int state = RunState();
    if (state == static_cast<int>(eRun::GAMEPLAY)) {
      // Remembers that this step has seen a level in play. Without it, the end state left by the
      // previous level would finish the step at once.
      m_sawLevelRunning = true;
      SteerLevel();
    } else if (m_sawLevelRunning && (state == static_cast<int>(eRun::LEVEL_COMPLETE) || state == static_cast<int>(eRun::DEAD))) {
      ReleaseStick();
      done = true;
    } else if (!m_sawLevelRunning && !patient) {
      Fail(fmt::format("no level is being played; app state {}, visible pages: {}", AppStateName(), SeenPages()));
    }
    // kStepPatience limits the wait for a level to start, and this limits the step as a whole. The
    // m_failed test keeps the more precise message from above.
    if (!done && !m_failed && elapsed >= kLevelPatience) Fail("the level did not end");
  } else if (step.kind == "expect_page") {
    const ePage page = *PageFromName(step.name);
    const cUIManager* ui = Main::UIManager.Get();
    const cPage* p = ui ? ui->TryGetPage(page) : nullptr;
    if (p && p->IsPageActive() && !p->IsTransitioningOut()) done = true;
    else if (!patient) Fail(fmt::format("the page {} is not visible; visible pages: {}", step.name, SeenPages()));
  } else if (step.kind == "expect_state") {
    const std::string seen = AppStateName();
    if (seen == step.name) done = true;
    else if (!patient) Fail("the app state is " + seen);
  } else if (step.kind == "expect_fit") {
    // Pages settle in their transitions, so the layout may need a moment.
    const std::string misfit = AnyPageTransitioning() ? "a page is on the move" : ButtonMisfit(m_screen, SafeRegionPx());
    if (misfit.empty()) done = true;
    else if (!patient) Fail(misfit + "; visible pages: " + SeenPages());
  } else if (step.kind == "screenshot") {
    // App::Setup sets no capture for a headless run without a screenshot path, and there the step
    // passes without a picture.
    if (!m_capture) {
      // One script serves the quick undrawn checks and the drawn picture runs.
      eng::Log::Info("bot script: " + step.name + " not written: nothing is drawn in this run");
      done = true;
    } else if (!m_capture(step.name)) {
      Fail("the picture could not be written");
    } else {
      done = true;
    }
  }

  if (done) {
    ++m_stepIndex;
    // Makes the next step take its own start time on the following call, so its patience is not
    // shortened by this one.
    m_stepStarted = -1.0;
  }
}

}  // namespace app
