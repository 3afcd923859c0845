#pragma once
// JoystickSetterExample: a sample panel that switches a VariableJoystick's mode,
// axes (with a matching picture) and snapping, and shows its current value.

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "gameplay/joystick/VariableJoystick.h"

class JoystickSetterExample : public eng::Component {
 public:
  eng::Ref<VariableJoystick> variableJoystick;
  eng::Ref<eng::Label> valueText;
  eng::Ref<eng::UiImage> background;
  std::vector<std::shared_ptr<eng::Sprite>> axisSprites;  // one per AxisOptions value

  // Drop-down and toggle call-backs. Indices out of range are ignored.
  void ModeChanged(int index);
  void AxisChanged(int index);
  void SnapX(bool value);
  void SnapY(bool value);

  // "Current Value: (x, y)"
  static std::string FormatValue(glm::vec2 direction);
  void Update() override;

  template <class V> void Describe(V& v) {
    v("variableJoystick", variableJoystick);
    v("valueText", valueText);
    v("background", background);
    v("axisSprites", axisSprites);
  }
};
