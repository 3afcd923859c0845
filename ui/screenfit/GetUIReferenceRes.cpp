/*
 * Keeps the canvas scaler found by Start in a static reference that GetReferenceResolution reads,
 * so callers get false until Start has run on an object with a scaler.
 */
#include "ui/screenfit/GetUIReferenceRes.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void cGetUIReferenceRes::Start() {
  m_CanvasScaler = GetComponent<eng::CanvasScaler>();
  if (!m_CanvasScaler) eng::Log::Error("Attach this script to the 'UI' object in Main Scene");
}

bool cGetUIReferenceRes::GetReferenceResolution(glm::vec2& refScale) {
  const eng::CanvasScaler* scaler = m_CanvasScaler.Get();
  if (!scaler) return false;
  refScale = scaler->ReferenceResolution();
  return true;
}

ENG_COMPONENT(cGetUIReferenceRes);
