#pragma once
// Gui: Dear ImGui on the window's SDL2 + OpenGL 3 context, for the native-alert
// stand-in (and the developer tools later). Windowed runs only.

struct SDL_Window;
union SDL_Event;

namespace eng {

class Gui {
 public:
  // The window and its current GL context.
  explicit Gui(SDL_Window* window);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // True when the GUI takes this event (a modal is up, or a GUI window is under
  // the mouse), so the game should not see it.
  bool ProcessEvent(const SDL_Event& event);
  void BeginFrame();
  // Offscreen the window is a stub: the GUI takes the framebuffer's size instead.
  void SetDisplaySize(int width, int height) {
    m_displayW = width;
    m_displayH = height;
  }
  // Draws what the frame built over the current framebuffer.
  void EndFrame();

 private:
  bool m_wantsInput = false;
  int m_displayW = 0, m_displayH = 0;
};

}  // namespace eng
