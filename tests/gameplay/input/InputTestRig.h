#pragma once
// A 1080 x 1920 overlay canvas, an input manager (with its event system) and a
// receiver that writes down every call, fed through the real input room.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceProfile.h"
#include "foundation/Main.h"
#include "gameplay/input/InputManager.h"
#include "tests/support/Globals.h"

namespace inputtest {

// Answers as configured and records "down 0 (500,600)", "stay ...", "up ...", "swipe ...", "cancel ...".
struct RecordingReceiver : IReceiveInput {
  bool multitouch = false;
  int requiredFinger = -1;
  bool touchCancelsUI = false;
  bool uiCancelsTouch = true;
  float minimumSwipe = 100000.0f;
  std::vector<std::string> calls;

  static std::string P(glm::vec2 p) { return fmt::format("({},{})", p.x, p.y); }
  bool AllowMultitouch() override { return multitouch; }
  int GetRequiredFingerIndex() override { return requiredFinger; }
  bool TouchCancelsUI() override { return touchCancelsUI; }
  bool UICancelsTouch() override { return uiCancelsTouch; }
  float GetMinimumSwipeLength() override { return minimumSwipe; }
  void ProcessTapDown(int id, glm::vec2 p) override { calls.push_back(fmt::format("down {} {}", id, P(p))); }
  void ProcessTapStay(int id, glm::vec2 p) override { calls.push_back(fmt::format("stay {} {}", id, P(p))); }
  void ProcessTapUp(int id, glm::vec2 s, glm::vec2 e) override {
    calls.push_back(fmt::format("up {} {} {}", id, P(s), P(e)));
  }
  void ProcessSwipe(int id, glm::vec2 s, glm::vec2 e) override {
    calls.push_back(fmt::format("swipe {} {} {}", id, P(s), P(e)));
  }
  void ProcessTapCancel(int id, glm::vec2 e) override { calls.push_back(fmt::format("cancel {} {}", id, P(e))); }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

struct InputRig {
  eng::World world;
  eng::GameObject* ui = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::EventSystem* events = nullptr;
  cInputManager* input = nullptr;

  // dpi 212 with an unscaled window: swipe lengths are taken as they are given.
  explicit InputRig(glm::ivec2 screen = {1080, 1920}, float dpi = 212.0f) {
    test::ResetGlobals();
    eng::DeviceProfileData d;
    d.screenWidth = d.decorViewWidth = screen.x;
    d.screenHeight = d.decorViewHeight = screen.y;
    d.dpi = dpi;
    eng::DeviceProfile::Set(d);
    eng::Canvas::SetScreenSize(screen);
    cInputManager::SetAdvertActiveQuery({});
    ui = world.CreateGameObjectWith<eng::RectTransform>("UI");
    canvas = ui->AddComponent<eng::Canvas>();
    ui->AddComponent<eng::CanvasScaler>();
    canvas->Refresh();
    eng::GameObject* go = world.CreateGameObject("InputManager");
    events = go->AddComponent<eng::EventSystem>();
    input = go->AddComponent<cInputManager>();
  }
  ~InputRig() {
    cInputManager::SetAdvertActiveQuery({});
    eng::Canvas::ResetScreenSize();
    eng::DeviceProfile::Set({});
    test::ResetGlobals();
  }

  // One frame: the input room applies what was fed, then the world runs.
  void Frame() {
    eng::Input::BeginFrame();
    world.Tick(1.0f / 60.0f);
  }
  void Down(int64_t finger, glm::vec2 p) { eng::Input::InjectTouchDown(finger, p); Frame(); }
  void Move(int64_t finger, glm::vec2 p) { eng::Input::InjectTouchMove(finger, p); Frame(); }
  void Up(int64_t finger, glm::vec2 p) { eng::Input::InjectTouchUp(finger, p); Frame(); }

  // A UI object with its bottom-left corner at `pos` (pixels = canvas units here).
  eng::GameObject* Panel(const char* name, glm::vec2 pos, glm::vec2 size, eng::GameObject* parent = nullptr) {
    eng::GameObject* go =
        world.CreateGameObjectWith<eng::RectTransform>(name, &(parent ? parent : ui)->GetTransform());
    auto* rt = dynamic_cast<eng::RectTransform*>(&go->GetTransform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
  }
  // Ray-cast targets are NonDrawingGraphic: the canvas Image shares its name with
  // the renderer's pixel image, and the two collide at link time in debug builds.
  eng::Button* MakeButton(const char* name, glm::vec2 pos, glm::vec2 size) {
    eng::GameObject* go = Panel(name, pos, size);
    go->AddComponent<eng::NonDrawingGraphic>();
    return go->AddComponent<eng::Button>();
  }
};

}  // namespace inputtest
