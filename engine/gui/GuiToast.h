#pragma once
// GuiToast: a short line of text near the bottom of the window that fades out, so
// a player sees that an action with no page of its own (a screenshot key) worked.
// Drawn over everything inside a GUI frame; never part of a screenshot it reports,
// since the picture is written before the toast first shows.

#include <string>

namespace eng {

class GuiToast {
 public:
  static constexpr double kSeconds = 2.0;  // shown, the last quarter fading

  void Show(std::string text, double now);
  // Between Gui::BeginFrame and EndFrame; nothing once it has faded.
  void Draw(double now) const;

 private:
  std::string m_text;
  double m_shownAt = -1e9;
};

}  // namespace eng
