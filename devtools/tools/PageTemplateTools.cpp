/*
 * Edits page template files as JSON trees, without loading them as live objects. RunTool takes the
 * page paths from the main scene, parses each page, passes its root to
 * DisableAllNonEssencialRaycastTargetsSmart and writes the file back only when that returns true.
 * The edit runs as successive passes over one tree, and their order matters: touches go off
 * everywhere before the controls get theirs back. Component types are sorted by asking the type
 * registry, so the C++ class decides what a JSON type name counts as.
 */
#include "devtools/tools/PageTemplateTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace devtools::tools {

namespace {

constexpr const char* kKeepTag = "KeepRaycastTarget";
// The comparison is strict: 0.0005 snaps to 0 and 1.0005 to 1, while 0.00051 stays as it is.
constexpr double kSnap = 0.00051;

enum class Kind { Other, Graphic, TouchTarget, Selectable, ScrollView };

// What a component type of the files is, asked of the type itself.
Kind KindOf(const std::string& type) {
  // Builds a throwaway instance and tests it with dynamic_cast, so derived types count as their
  // base. A type that is not registered, or has no create function, is Other and is left alone by
  // the touch passes.
  const eng::ComponentType* t = eng::TypeRegistry::Get().FindComponent(type);
  if (!t || !t->create) return Kind::Other;
  const std::unique_ptr<eng::Component> c = t->create();
  // Tested before Graphic, so a type that is both counts as a touch target and its raycastTarget
  // is never changed here.
  if (dynamic_cast<eng::NonDrawingGraphic*>(c.get())) return Kind::TouchTarget;
  if (dynamic_cast<eng::Graphic*>(c.get())) return Kind::Graphic;
  if (dynamic_cast<eng::Selectable*>(c.get())) return Kind::Selectable;
  if (dynamic_cast<eng::ScrollRect*>(c.get())) return Kind::ScrollView;
  return Kind::Other;
}

// Guards the [] lookups: on a mutable object, [] would insert a missing key as null and so alter
// the page.
bool Has(const eng::Json& o, const char* key) { return o.is_object() && o.contains(key); }

// Every object of the tree with its reference path ("." for the root).
void Walk(eng::Json& object, const std::string& path, const std::function<void(eng::Json&, const std::string&)>& fn) {
  // Calls fn on a parent before its children, which is what makes FirstGraphic depth first.
  // Entries that are not objects are skipped.
  if (!object.is_object()) return;
  fn(object, path);
  if (!Has(object, "children") || !object["children"].is_array()) return;
  for (eng::Json& child : object["children"]) {
    const std::string name = Has(child, "name") && child["name"].is_string() ? child["name"].get<std::string>() : "";
    // The root's "." is dropped from the paths below it: a child "Panel" gets "Panel" and its
    // child "Title" gets "Panel/Title".
    Walk(child, path == "." ? name : path + "/" + name, fn);
  }
}

// The object's first drawn graphic component, or null.
eng::Json* OwnGraphic(eng::Json& object) {
  // The result points into the tree, so it holds only while the components array is not resized.
  // Touch targets do not count as drawn.
  if (!Has(object, "components") || !object["components"].is_array()) return nullptr;
  for (eng::Json& c : object["components"])
    if (Has(c, "type") && c["type"].is_string() && KindOf(c["type"].get<std::string>()) == Kind::Graphic) return &c;
  return nullptr;
}

bool HasTouchTarget(const eng::Json& object) {
  if (!Has(object, "components") || !object["components"].is_array()) return false;
  for (const eng::Json& c : object["components"])
    if (Has(c, "type") && c["type"].is_string() && KindOf(c["type"].get<std::string>()) == Kind::TouchTarget) return true;
  return false;
}

// The house layout of scripts/jsonfmt: two-space indents, arrays of plain
// values on one line.
void DumpHouse(const eng::Json& v, int indent, std::string& out) {
  // The caller has already written the indent or key in front of the value, so pad serves just the
  // inner lines and the closing bracket. With {"a": [1, 2]} at indent 0, the member line starts
  // with two spaces and the brace with none.
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, value] : v.items()) {
      // Dumping the key as a JSON value quotes and escapes it.
      out += pad + "  " + eng::Json(key).dump() + ": ";
      DumpHouse(value, indent + 1, out);
      out += ++i < v.size() ? ",\n" : "\n";
    }
    out += pad + "}";
  } else if (v.is_array() && !v.empty()) {
    // One nested object or array puts each element on a line of its own: [[1, 2], [3, 4]] becomes
    // two inner lines, each a plain array.
    const bool plain = std::none_of(v.begin(), v.end(), [](const eng::Json& x) { return x.is_structured(); });
    if (plain) {
      out += "[";
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      out += pad + "  ";
      DumpHouse(v[i], indent + 1, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += pad + "]";
  } else {
    // Scalars land here, and so do empty containers, which stay {} or [] on one line.
    out += v.dump();
  }
}

// The first drawn graphic at or below the object (depth first), with its reference.
eng::Json* FirstGraphic(eng::Json& object, const std::string& path, std::string& reference) {
  eng::Json* found = nullptr;
  Walk(object, path, [&](eng::Json& o, const std::string& p) {
    // Walk has no early exit, so once a graphic is found the remaining visits do nothing.
    if (found) return;
    if (eng::Json* g = OwnGraphic(o)) {
      found = g;
      reference = p + "#" + (*g)["type"].get<std::string>();
    }
  });
  return found;
}

bool SetRaycast(eng::Json& component, bool on) {
  // Returns true only when the JSON was altered. Turning touches off writes the field even where
  // it was missing, because a missing field means on.
  if (Has(component, "raycastTarget") && component["raycastTarget"] == on) return false;
  // A drawn graphic takes touches unless told otherwise.
  if (!Has(component, "raycastTarget") && on) return false;
  component["raycastTarget"] = on;
  return true;
}

bool SnapVector(eng::Json& v, size_t from, double to) {
  if (!v.is_array()) return false;
  // Numbers already exactly at the target are no change, so a snapped vector does not cause
  // another rewrite.
  bool allAtTarget = true;
  for (const eng::Json& x : v) allAtTarget = allAtTarget && x.is_number() && x.get<double>() == to;
  if (allAtTarget) return false;
  bool changed = false;
  for (size_t i = from; i < v.size(); ++i) {
    if (!v[i].is_number()) continue;
    const double x = v[i].get<double>();
    if (x != to && std::fabs(x - to) < kSnap) {
      v[i] = to;
      changed = true;
    }
  }
  return changed;
}

std::optional<eng::Json> ReadFile(const std::filesystem::path& file, bool* houseLayout = nullptr) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened stops here; empty or malformed text is caught by the parse, which
  // is told not to throw and gives a discarded value.
  if (!in) return std::nullopt;
  eng::Json j = eng::Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  // Written back in the layout it came in: the house one (two-space indents) or
  // one space a level.
  if (houseLayout) {
    const std::string s = text.str();
    // Only the second line is looked at: two spaces and a quote mean the house layout. A file on a
    // single line counts as the other one.
    const size_t line = s.find('\n');
    *houseLayout = line != std::string::npos && s.compare(line + 1, 3, "  \"") == 0;
  }
  return j;
}

// The page templates of the main scene's page list, in its order.
std::vector<std::string> PageTemplates() {
  std::vector<std::string> out;
  const std::optional<eng::Json> scene = ReadFile(eng::Assets::Resolve("scenes/Main.json"));
  if (!scene) return out;
  // Searches the whole scene, at any depth, for m_PageDrawOrder arrays, so it does not depend on
  // which object holds the list. Entries without a string m_Prefab are passed over, and repeated
  // paths are kept.
  std::function<void(const eng::Json&)> find = [&](const eng::Json& j) {
    if (j.is_object()) {
      if (j.contains("m_PageDrawOrder") && j["m_PageDrawOrder"].is_array())
        for (const eng::Json& entry : j["m_PageDrawOrder"])
          if (Has(entry, "m_Prefab") && entry["m_Prefab"].is_string()) out.push_back(entry["m_Prefab"].get<std::string>());
      for (const auto& [key, value] : j.items()) find(value);
    } else if (j.is_array()) {
      for (const eng::Json& x : j) find(x);
    }
  };
  find(*scene);
  return out;
}

}  // namespace

const std::vector<std::string>& ToolNames() {
  // RunTool accepts only the first name, so another entry here also needs a branch there.
  static const std::vector<std::string> names = {"DisableAllNonEssencialRaycastTargetsSmart"};
  return names;
}

bool DisableAllNonEssencialRaycastTargetsSmart(eng::Json& page) {
  // Touches go off and come back on for the controls: what counts is the end.
  const eng::Json before = page;
  bool changed = false;
  // Everything drawn stops taking touches first; what a control needs is given back below.
  Walk(page, ".", [&](eng::Json& o, const std::string&) {
    if (!Has(o, "components") || !o["components"].is_array()) return;
    for (eng::Json& c : o["components"])
      if (Has(c, "type") && c["type"].is_string() && KindOf(c["type"].get<std::string>()) == Kind::Graphic)
        changed |= SetRaycast(c, false);
  });
  // The root's animator: a page installs its own from its controller field.
  if (Has(page, "components") && page["components"].is_array()) {
    eng::Json& comps = page["components"];
    // Erasing moves the next component into the same index, so i advances only when nothing was
    // removed; two animators in a row both go.
    for (size_t i = 0; i < comps.size();) {
      if (Has(comps[i], "type") && comps[i]["type"] == "Animator") {
        comps.erase(i);
        changed = true;
      } else {
        ++i;
      }
    }
  }
  Walk(page, ".", [&](eng::Json& o, const std::string& path) {
    if (!Has(o, "components") || !o["components"].is_array()) return;
    for (eng::Json& c : o["components"]) {
      if (!Has(c, "type") || !c["type"].is_string()) continue;
      const Kind kind = KindOf(c["type"].get<std::string>());
      if (kind != Kind::Selectable && kind != Kind::ScrollView) continue;
      // A graphic on the control itself wins, and the control's targetGraphic is then left as it
      // was.
      if (eng::Json* own = OwnGraphic(o)) {
        changed |= SetRaycast(*own, true);
        continue;
      }
      if (HasTouchTarget(o)) continue;  // an invisible target of its own takes its touches
      std::string reference;
      // The object has no drawn graphic of its own at this point, so the search can only find one
      // further down. The reference is built from the page root, not from the control.
      eng::Json* below = FirstGraphic(o, path, reference);
      if (!below) continue;
      changed |= SetRaycast(*below, true);
      // Only a selectable records the graphic; a scroll view just gets its touches back.
      if (kind == Kind::Selectable && (!Has(c, "targetGraphic") || c["targetGraphic"] != reference)) {
        c["targetGraphic"] = reference;
        changed = true;
      }
    }
    // Unlike the controls above, which take a single graphic, a tagged object gets touches back on
    // all of its drawn ones.
    if (Has(o, "tag") && o["tag"] == kKeepTag)
      for (eng::Json& c : o["components"])
        if (Has(c, "type") && c["type"].is_string() && KindOf(c["type"].get<std::string>()) == Kind::Graphic)
          changed |= SetRaycast(c, true);
  });
  Walk(page, ".", [&](eng::Json& o, const std::string&) {
    // Starts at index 2, so x and y keep their small fractions.
    if (Has(o, "position")) changed |= SnapVector(o["position"], 2, 0.0);
    // Only three-element rotations are snapped; any other length is left as it is.
    if (Has(o, "rotation") && o["rotation"].is_array() && o["rotation"].size() == 3)
      changed |= SnapVector(o["rotation"], 0, 0.0);
    if (Has(o, "scale")) {
      // Scales are tried against 1, then 0: [0.9998, 1, 0.0002] becomes [1, 1, 0.0002] and then
      // [1, 1, 0].
      changed |= SnapVector(o["scale"], 0, 1.0);
      changed |= SnapVector(o["scale"], 0, 0.0);
    }
  });
  // The flag alone would be true for a graphic switched off and on again, so the whole tree is
  // compared with its copy. A control's graphic that had no raycastTarget ends with an explicit
  // true, which does count as a change.
  return changed && page != before;
}

int RunTool(const std::string& name) {
  if (name != ToolNames().front()) {
    std::fprintf(stderr, "crowdgame: unknown tool %s (tools: DisableAllNonEssencialRaycastTargetsSmart)\n", name.c_str());
    return 2;
  }
  // One failing page sets the code to 3, but the remaining pages are still processed.
  int rc = 0;
  const std::vector<std::string> pages = PageTemplates();
  if (pages.empty()) {
    eng::Log::Error("--tool " + name + ": the main scene names no page templates");
    return 3;
  }
  for (const std::string& page : pages) {
    const std::filesystem::path file = eng::Assets::Resolve(page);
    bool house = false;
    std::optional<eng::Json> j = ReadFile(file, &house);
    if (!j || !j->is_object()) {
      eng::Log::Error("--tool " + name + ": " + page + " cannot be read as JSON; left alone");
      rc = 3;
      continue;
    }
    if (!DisableAllNonEssencialRaycastTargetsSmart(*j)) continue;
    std::string text;
    if (house) DumpHouse(*j, 0, text);
    else text = j->dump(1);
    // The error code converts to true on failure. Neither dump ends with a newline, so one is
    // added.
    if (std::error_code ec = eng::WriteFileAtomically(file, text + "\n")) {
      eng::Log::Error("--tool " + name + ": " + page + " cannot be written: " + ec.message());
      rc = 3;
      continue;
    }
    std::printf("%s: %s\n", name.c_str(), page.c_str());
  }
  return rc;
}

}  // namespace devtools::tools
