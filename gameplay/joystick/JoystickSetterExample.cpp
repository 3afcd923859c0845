/*
 * Passes the panel's choices on to one VariableJoystick and shows that stick's direction as text
 * every frame.
 */
#include "gameplay/joystick/JoystickSetterExample.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

ENG_COMPONENT(JoystickSetterExample);

void JoystickSetterExample::ModeChanged(int index) {
  VariableJoystick* stick = variableJoystick.Get();
  if (!stick) return;
  // The index is checked before the cast, with the last enumerator as the upper bound; a mode
  // added after Dynamic would be refused until this test is changed.
  if (index < 0 || index > static_cast<int>(JoystickType::Dynamic)) {
    eng::Log::Warning(fmt::format("JoystickSetterExample: no joystick mode {}", index));
    return;
  }
  stick->SetMode(static_cast<JoystickType>(index));
}

void JoystickSetterExample::AxisChanged(int index) {
  VariableJoystick* stick = variableJoystick.Get();
  if (!stick) return;
  if (index < 0 || index > static_cast<int>(AxisOptions::Vertical)) {
    eng::Log::Warning(fmt::format("JoystickSetterExample: no axis option {}", index));
    return;
  }
  stick->SetAxisOptions(static_cast<AxisOptions>(index));
  // The axis option is already set here, so a missing image or a list with too few sprites only
  // leaves the picture unchanged.
  if (eng::UiImage* image = background.Get(); image && index < static_cast<int>(axisSprites.size()))
    image->SetSprite(axisSprites[static_cast<size_t>(index)]);
}

void JoystickSetterExample::SnapX(bool value) {
  if (VariableJoystick* stick = variableJoystick.Get()) stick->SetSnapX(value);
}

void JoystickSetterExample::SnapY(bool value) {
  if (VariableJoystick* stick = variableJoystick.Get()) stick->SetSnapY(value);
}

// Rounds to two decimals: (0.5, -1) gives "Current Value: (0.50, -1.00)".
std::string JoystickSetterExample::FormatValue(glm::vec2 d) {
  return fmt::format("Current Value: ({:.2f}, {:.2f})", d.x, d.y);
}

void JoystickSetterExample::Update() {
  VariableJoystick* stick = variableJoystick.Get();
  eng::Label* label = valueText.Get();
  // Direction is read after snapping, so the text shows what a player of the stick would get.
  if (stick && label) label->SetText(FormatValue(stick->Direction()));
}
