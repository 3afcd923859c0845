/*
 * Draws all enabled characters with instancing. Each component lists itself in a shared registry
 * while enabled, and Collect goes through that list every time it is called, sorting the visible
 * ones into looks: one mesh per distinct figure, with an instance for each character wearing it.
 * Body colour, pose and flash travel in the instance, so they need no mesh of their own. Meshes
 * are built on first need by LookFor and kept, and blob shadows are gathered alongside into one
 * further draw.
 */
#include "gameplay/visual/CharacterVisual.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"
#include "gameplay/crowd/CrowdMember.h"
#include "gameplay/visual/FigurePose.h"

ENG_COMPONENT(cCharacterVisual);

namespace {

// One look: a figure mesh and this frame's instances.
struct sLook {
  std::unique_ptr<eng::Mesh> mesh;
  std::vector<eng::InstanceData> instances;
  uint32_t layer = 0;
};

struct sRegistry {
  std::vector<cCharacterVisual*> visuals;
  std::map<std::string, sLook> looks;  // by look key; map order keeps draws stable run to run
  std::unique_ptr<eng::Mesh> shadow;
  std::vector<eng::InstanceData> shadows;
};

sRegistry& Registry() {
  static sRegistry r;
  return r;
}

eng::meshes::HatStyle HatStyleOf(const std::string& shape) {
  using eng::meshes::HatStyle;
  // An empty shape means no hat, while an unknown name still gets a ring.
  if (shape.empty()) return HatStyle::None;
  if (shape == "cap") return HatStyle::Cap;
  if (shape == "cone" || shape == "party" || shape == "wizard") return HatStyle::Cone;
  if (shape == "tophat" || shape == "top_hat" || shape == "top") return HatStyle::TopHat;
  return HatStyle::Band;  // crowns, bows, bands, flowers: a ring round the head
}

// Body shapes are all the one human figure, built heavier, slimmer, taller or shorter.
void ShapeBuild(const std::string& shape, float& build, float& height) {
  build = 1.0f;
  height = 1.0f;
  if (shape == "gorilla") build = 1.3f, height = 1.1f;
  else if (shape == "monkey") build = 0.9f, height = 0.85f;
  else if (shape == "flamingo") build = 0.8f, height = 1.15f;
  else if (shape == "turtle") build = 1.3f, height = 0.75f;
}

// Body colour is left out because the instance carries it, so figures differing only there share a
// mesh. Numbers are rounded to three decimals: heights 1.8001 and 1.8004 both give 1.800 and one
// look. A hidden hat is written as an empty shape.
std::string LookKey(const cCharacterUnit::sFigure& f, bool hat) {
  return fmt::format("{}|{:.3f},{:.3f},{:.3f}|{}|{:.3f},{:.3f},{:.3f}|{:.3f}", f.m_BodyShape, f.m_HeadColour.r,
                     f.m_HeadColour.g, f.m_HeadColour.b, hat ? f.m_HatShape : std::string(), f.m_HatColour.r,
                     f.m_HatColour.g, f.m_HatColour.b, f.m_Height);
}

// Looks are added and not removed, and map entries do not move on insertion, so the pointer a
// visual keeps in m_Look stays valid.
sLook& LookFor(const cCharacterUnit::sFigure& f, bool hat) {
  auto& looks = Registry().looks;
  const std::string key = LookKey(f, hat);
  auto it = looks.find(key);
  if (it != looks.end()) return it->second;
  eng::meshes::CharacterDesc d;
  float build = 1.0f, height = 1.0f;
  ShapeBuild(f.m_BodyShape, build, height);
  // A gorilla figure of height 2 is built 2 * 1.1 = 2.2 high. The floor of 0.1 keeps a zero or
  // negative height from collapsing the mesh.
  d.height = std::max(f.m_Height, 0.1f) * height;
  d.build = build;
  d.bodyColour = glm::vec4(1.0f);  // the instance colour paints body and limbs
  d.legColour = glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
  d.skinColour = f.m_HeadColour;
  d.hat = hat ? HatStyleOf(f.m_HatShape) : eng::meshes::HatStyle::None;
  d.hatColour = f.m_HatColour;
  d.tintHat = false;
  sLook look;
  look.mesh = std::make_unique<eng::Mesh>(eng::meshes::Character(d), "figure " + key);
  return looks.emplace(key, std::move(look)).first->second;
}

}  // namespace

const std::vector<cCharacterVisual*>& cCharacterVisual::All() { return Registry().visuals; }
size_t cCharacterVisual::LookCount() { return Registry().looks.size(); }

void cCharacterVisual::Awake() {
  m_Member = GetGameObject().GetComponent<cCrowdMember>();
  m_Pose = GetGameObject().GetComponent<cFigurePose>();
}

// A new flash replaces one still running, since only the latest start and length are kept.
void cCharacterVisual::Flash(float seconds) {
  m_FlashStart = eng::Time::TimeSinceStart();
  m_FlashLength = seconds;
}

eng::InstanceData cCharacterVisual::Instance() const {
  eng::InstanceData d{GetTransform().LocalToWorldMatrix(), Figure().m_BodyColour};
  // A zero length means no flash and also guards the division.
  if (m_FlashLength > 0.0f) {
    const float t = static_cast<float>(eng::Time::TimeSinceStart() - m_FlashStart) / m_FlashLength;
    // The white fades out linearly: 0.8 of the mix at the start, 0.4 halfway, none at the end.
    if (t >= 0.0f && t < 1.0f) d.colour = glm::mix(d.colour, glm::vec4(1.0f), 0.8f * (1.0f - t));
  }
  if (const cFigurePose* pose = m_Pose.Get()) {
    d.pose = glm::radians(pose->m_Limbs);
    // The bob is a fraction of figure height, applied in the object's own space, so it grows with
    // the object's scale too.
    if (pose->m_Bob != 0.0f) d.model = glm::translate(d.model, glm::vec3(0.0f, pose->m_Bob * std::max(Figure().m_Height, 0.1f), 0.0f));
  }
  return d;
}

void cCharacterVisual::OnEnable() { Registry().visuals.push_back(this); }

void cCharacterVisual::OnDisable() {
  auto& v = Registry().visuals;
  // Collect dereferences these raw pointers, so a disabled visual has to leave the list; the
  // others keep their order.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The crowd member's unit wins over the component's own m_Figure, which serves characters without
// a member or a unit.
const cCharacterUnit::sFigure& cCharacterVisual::Figure() const {
  if (const cCrowdMember* m = m_Member.Get())
    if (const auto& unit = m->CharacterUnit()) return unit->m_Figure;
  return m_Figure;
}

bool cCharacterVisual::Visible() const {
  const cCrowdMember* m = m_Member.Get();
  if (!m) return true;
  const eng::GameObject* container = m->m_VisualsContainer.Get();
  return !container || container->ActiveInHierarchy();
}

// The member's hat object acts as the switch, which cCharacterEffects turns on and off; with no
// member or no hat object, a figure that has a hat shape shows it.
bool cCharacterVisual::HatShown() const {
  if (Figure().m_HatShape.empty()) return false;
  const cCrowdMember* m = m_Member.Get();
  const eng::GameObject* hat = m ? m->HatObject() : nullptr;
  return !m || !hat || hat->ActiveInHierarchy();
}

void cCharacterVisual::Collect(eng::DrawList& list, bool shadows) {
  sRegistry& r = Registry();
  // Only the instance lists are emptied; the looks and their meshes stay for reuse.
  for (auto& [key, look] : r.looks) look.instances.clear();
  r.shadows.clear();
  for (const cCharacterVisual* v : r.visuals) {
    if (!v->Visible()) continue;
    const cCharacterUnit::sFigure& f = v->Figure();
    const bool hat = v->HatShown();
    // Building the key formats a string, so the look is cached until the figure or the hat state
    // changes. The figure is compared by address, not by content.
    if (!v->m_Look || v->m_LookFigure != &f || v->m_LookHat != hat) {
      v->m_Look = &LookFor(f, hat);
      v->m_LookFigure = &f;
      v->m_LookHat = hat;
    }
    sLook& look = *static_cast<sLook*>(v->m_Look);
    const eng::Transform& t = v->GetTransform();
    look.layer = static_cast<uint32_t>(v->GetGameObject().Layer());
    look.instances.push_back(v->Instance());
    if (shadows && v->m_CastShadow) {
      const glm::vec3 p = t.Position();
      // Radius 0.5, height 2 and scale 1 give a shadow of radius 1 on the unit disc. The disc is
      // lifted by 0.03 to sit just above the character's base position.
      const float s = v->m_ShadowRadius * std::max(f.m_Height, 0.1f) * std::max(t.LossyScale().x, 0.01f);
      glm::mat4 m = glm::translate(glm::mat4(1.0f), p + glm::vec3(0.0f, 0.03f, 0.0f));
      r.shadows.push_back({glm::scale(m, glm::vec3(s, 1.0f, s)), glm::vec4(1.0f)});
    }
  }
  auto material = eng::MaterialLibrary::GetOrCreate("Characters", "Lit");
  for (auto& [key, look] : r.looks)
    if (!look.instances.empty()) list.DrawInstanced(*look.mesh, *material, look.instances, look.layer);
  if (!r.shadows.empty()) {
    // Built once, at the first shadow, as a disc dark in the middle and transparent at the rim.
    if (!r.shadow) r.shadow = std::make_unique<eng::Mesh>(eng::meshes::Disc(1.0f, 16, {0, 0, 0, 0.42f}, {0, 0, 0, 0}, 3), "blob shadow");
    list.DrawInstanced(*r.shadow, *eng::MaterialLibrary::GetOrCreate("BlobShadow", "Shadow"), r.shadows);
  }
}
