/*
 * Builds a crowd's wandering area from the transform at each call, so a moved point gives its new
 * position.
 */
#include "gameplay/ai/CharacterUnitSpawnPoint.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/level/CharacterUnit.h"

ENG_COMPONENT(cCharacterUnitSpawnPoint);

cCharacterUnitSpawnPoint::sCrowdArea cCharacterUnitSpawnPoint::CrowdArea() const {
  return sCrowdArea(GetTransform().Position(), m_WanderingRadius);
}
