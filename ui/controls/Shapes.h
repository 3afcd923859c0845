#pragma once
// Flat shapes for the pages, drawn as triangles so the interface needs no
// textures: cRoundedRect (a panel, pill or card with rounded corners, filled or
// as an outline, with a soft one-unit edge so it does not look jagged), and
// cShapeIcon (the settings icons: music, sound, vibration, battery, quality,
// language, close, privacy, credits, restore, check).

#include "engine/canvas/Graphic.h"
#include "engine/core/Reflection.h"

class cRoundedRect : public eng::Graphic {
 public:
  // Corner radius, clamped to half the shorter side (a pill). [Unit: canvas units]
  float m_fRadius = 24.0f;
  // Outline width; 0 fills the shape. [Unit: canvas units] [Limit: >= 0]
  float m_fOutline = 0.0f;
  // Width of the soft edge. [Unit: canvas units] [Limit: >= 0]
  float m_fSoftEdge = 1.5f;

  void PopulateMesh(eng::MeshBuilder& mb) const override;

  template <class V> void Describe(V& v) {
    eng::Graphic::Describe(v);
    v("m_fRadius", m_fRadius);
    v("m_fOutline", m_fOutline);
    v("m_fSoftEdge", m_fSoftEdge);
  }
};

class cShapeIcon : public eng::Graphic {
 public:
  enum class eIcon {
    MUSIC = 0, SOUND = 1, VIBRATION = 2, BATTERY = 3, QUALITY = 4, LANGUAGE = 5,
    CLOSE = 6, PRIVACY = 7, CREDITS = 8, RESTORE = 9, CHECK = 10, CROSS_OUT = 11,
  };
  eIcon m_Icon = eIcon::MUSIC;

  void PopulateMesh(eng::MeshBuilder& mb) const override;

  template <class V> void Describe(V& v) {
    eng::Graphic::Describe(v);
    v("m_Icon", m_Icon);
  }
};

ENG_ENUM_NAMES(cShapeIcon::eIcon, {{cShapeIcon::eIcon::MUSIC, "MUSIC"}, {cShapeIcon::eIcon::SOUND, "SOUND"},
                                   {cShapeIcon::eIcon::VIBRATION, "VIBRATION"}, {cShapeIcon::eIcon::BATTERY, "BATTERY"},
                                   {cShapeIcon::eIcon::QUALITY, "QUALITY"}, {cShapeIcon::eIcon::LANGUAGE, "LANGUAGE"},
                                   {cShapeIcon::eIcon::CLOSE, "CLOSE"}, {cShapeIcon::eIcon::PRIVACY, "PRIVACY"},
                                   {cShapeIcon::eIcon::CREDITS, "CREDITS"}, {cShapeIcon::eIcon::RESTORE, "RESTORE"},
                                   {cShapeIcon::eIcon::CHECK, "CHECK"}, {cShapeIcon::eIcon::CROSS_OUT, "CROSS_OUT"}});
