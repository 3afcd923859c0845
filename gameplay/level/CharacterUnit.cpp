#include "gameplay/level/CharacterUnit.h"

#include "engine/core/Reflection.h"

ENG_ASSET(cCharacterUnit);

bool cCharacterUnit::Same(const cCharacterUnit* a, const cCharacterUnit* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  return !a->m_SaveDataID.empty() && a->m_SaveDataID == b->m_SaveDataID;
}

void cCharacterUnit::OnLoaded() {
  // Pools and objectives key on the identifier; a type without one can only match itself.
  if (m_SaveDataID.empty()) throw eng::AssetError("cCharacterUnit: m_SaveDataID must not be empty");
  if (!(m_Figure.m_Height > 0.0f)) throw eng::AssetError("cCharacterUnit: m_Figure.m_Height must be above 0");
}
