/*
 * Default behaviour for interactables: a try runs OnInteract and reports success, and a deposit
 * adds the configured amount to its resource.
 */
#include "gameplay/interactables/Interactable.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(cInteractable);

bool cInteractable::TryInteract() {
  OnInteract();
  return true;
}

void cInteractable::OnDeposit() {
  if (m_OnDepositResource.m_Resource) m_OnDepositResource.m_Resource->Add(static_cast<float>(m_OnDepositResource.m_Value));
}
