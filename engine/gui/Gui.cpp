/*
 * Sets up Dear ImGui for one window and brackets each GUI frame. Events go to ProcessEvent first,
 * then BeginFrame opens a frame, callers build their widgets, and EndFrame renders them. EndFrame
 * also records whether a popup is open, and the next events are judged by that record.
 */
#include "engine/gui/Gui.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

namespace eng {

Gui::Gui(SDL_Window* window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  ImGui::StyleColorsDark();
  // Phone-sized text on a portrait window.
  io.FontGlobalScale = 2.0f;
  ImGui::GetStyle().ScaleAllSizes(2.0f);
  ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

Gui::~Gui() {
  // Reverse order of the constructor: both backends keep their state in the ImGui context, so the
  // context goes last.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool Gui::ProcessEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return m_wantsInput || io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return m_wantsInput || io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void Gui::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Must sit between the SDL backend's NewFrame, which writes the window's size, and
  // ImGui::NewFrame, which reads it. While either dimension is 0, the window's own size stands.
  if (m_displayW > 0 && m_displayH > 0) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(m_displayW), float(m_displayH));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  }
  ImGui::NewFrame();
}

void Gui::EndFrame() {
  // A modal blocks the game's input until it is answered.
  m_wantsInput = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng
