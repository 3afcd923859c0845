#pragma once
// SDL event -> InputEvent, for the app (which owns SDL). Header only, so the input
// room itself never links SDL; include it where SDL is already included.
//
//   SDL_Event ev; while (SDL_PollEvent(&ev)) {
//     eng::InputEvent ie;
//     if (eng::TranslateSdlEvent(ev, windowW, windowH, ie)) eng::Input::Feed(ie);
//   }
//
// windowW/H: the size mouse coordinates are given in [Unit: px]; mouse and touch
// positions are flipped to the bottom-left origin. Mouse events that SDL makes up
// from touches, and touches it makes up from the mouse, are dropped, so one finger
// never counts twice.

#include <SDL.h>

#include "engine/input/Input.h"

namespace eng {

inline bool TranslateSdlEvent(const SDL_Event& ev, int windowW, int windowH, InputEvent& out) {
  using T = InputEvent::Type;
  const float w = static_cast<float>(windowW), h = static_cast<float>(windowH);
  out = InputEvent{};
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      out.type = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
      out.source = static_cast<int64_t>(ev.tfinger.fingerId);
      out.position = {ev.tfinger.x * w, (1.0f - ev.tfinger.y) * h};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
      out.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
      out.position = {static_cast<float>(ev.button.x), h - static_cast<float>(ev.button.y)};
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) return false;
      out.type = T::MouseMove;
      out.position = {static_cast<float>(ev.motion.x), h - static_cast<float>(ev.motion.y)};
      return true;
    case SDL_KEYDOWN: {
      if (ev.key.repeat) return false;
      const SDL_Keycode k = ev.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) out.type = T::BackKey;
      else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) out.type = T::Submit;
      else return false;
      return true;
    }
    case SDL_TEXTINPUT:
      out.type = T::Text;
      out.text = ev.text.text;
      return true;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.type = T::Focus;
        out.focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace eng
