/*
 * Registers the pose component and, during static initialisation, two named animated properties,
 * each with a getter and a setter through which the limb angles and the lift are read and written.
 */
#include "gameplay/visual/FigurePose.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Reflection.h"

ENG_COMPONENT(cFigurePose);

namespace {
[[maybe_unused]] const bool kLimbs = eng::AnimatedProperties::Add<cFigurePose, glm::vec4>(
    "FigurePose.limbs", [](const cFigurePose& p) { return p.m_Limbs; },
    [](cFigurePose& p, const glm::vec4& v) { p.m_Limbs = v; });
[[maybe_unused]] const bool kBob = eng::AnimatedProperties::Add<cFigurePose, float>(
    "FigurePose.bob", [](const cFigurePose& p) { return p.m_Bob; }, [](cFigurePose& p, float v) { p.m_Bob = v; });
}  // namespace
