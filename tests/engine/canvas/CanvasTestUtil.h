/*
 * Gives the canvas tests a ready world with a canvas, a scaler and an event system, along with
 * helpers to add rectangles and feed in pointer input. Input goes straight to the event system, so
 * a test can press and release without ticking the world.
 */
#pragma once
// Builds small UI trees for the canvas tests.

#include <memory>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/World.h"

namespace canvastest {

// Null if the object has a plain Transform.
inline eng::RectTransform* Rt(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(&go->GetTransform()); }

inline eng::GameObject* Ui(eng::World& w, const char* name, eng::GameObject* parent, glm::vec2 anchorMin,
                           glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
  // Without a parent the object is created at the top level of the world, outside any canvas.
  eng::GameObject* go = w.CreateGameObjectWith<eng::RectTransform>(name, parent ? &parent->GetTransform() : nullptr);
  eng::RectTransform* rt = Rt(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return go;
}

// A 1080 x 1920 overlay canvas (reference 1080 x 1920) with an event system.
struct UiWorld {
  eng::World world;
  eng::GameObject* root = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::CanvasScaler* scaler = nullptr;
  eng::EventSystem* events = nullptr;

  explicit UiWorld(glm::ivec2 screen = {1080, 1920}) {
    // The screen size is static and shared by all canvases, so it is set before the canvas exists
    // and reset in the destructor.
    eng::Canvas::SetScreenSize(screen);
    root = world.CreateGameObjectWith<eng::RectTransform>("UI");
    canvas = root->AddComponent<eng::Canvas>();
    scaler = root->AddComponent<eng::CanvasScaler>();
    events = world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    // Comes last, so that the canvas is refreshed with its scaler in place.
    canvas->Refresh();
  }
  ~UiWorld() { eng::Canvas::ResetScreenSize(); }

  void Pointer(int id, eng::PointerPhase phase, glm::vec2 p) {
    const eng::PointerSample s{id, phase, p};
    // Passes a span of one sample that lives on this stack frame, so it is valid only during the
    // call.
    events->ProcessPointers({&s, 1});
  }
  void Tap(int id, glm::vec2 p) {
    Pointer(id, eng::PointerPhase::Began, p);
    Pointer(id, eng::PointerPhase::Ended, p);
  }
};

}  // namespace canvastest
