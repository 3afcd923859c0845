// The render-side half of the clipping tests (see UiTestRig.h on eng::Image).

#include <optional>

#include "engine/render/RenderComponents.h"

namespace cliptest {
const std::optional<eng::RectInt>& ScissorOf(eng::CameraComponent& camera) { return camera.GetCamera().scissor; }
}  // namespace cliptest

#include "ui/screenfit/ScissorHelper.h"

namespace cliptest {
void UseCamera(cScissorHelper& helper, eng::CameraComponent* camera) { helper.m_Camera = camera; }
}  // namespace cliptest
