#pragma once
// Reflection: each component or asset type describes its editor-set fields once,
//
//   template <class V> void Describe(V& v) { v("m_fTimeLimit", m_fTimeLimit); ... }
//
// and that one description serves loading from scene/template/asset JSON
// (FieldReader), writing back to JSON (FieldWriter: cloning, the inspectors) and
// anything else that visits fields. Register a type once, in its .cpp:
//
//   ENG_COMPONENT(cLevelManager)   or   ENG_ASSET(cGameplayConfiguration)
//
// Field values in JSON: bool, numbers, strings, [x, y(, z(, w))] for vectors,
// colours as [r, g, b(, a)] or "#RRGGBB(AA)", rotations as Euler degrees [x, y, z]
// or a quaternion [x, y, z, w], enums as their number or (with ENG_ENUM_NAMES) their
// name, arrays for std::vector, objects for nested described structs, a path
// string for Ref<GameObject> / Ref<SomeComponent> ("Parent/Child" or
// "Parent/Child#cType", relative to the file's top level, "." for a template's
// root), and an asset path for std::shared_ptr<SomeAsset>. Unknown fields and
// wrong types are errors naming the file and the object path.

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace eng {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Asset;
class FieldReader;
class FieldWriter;

// Thrown for any malformed or missing asset; the message names file and object.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ------------------------------------------------------------------ type registry

// Which per-frame call-backs a component type overrides; the frame loop calls a
// component only in the passes it has a body for.
enum FrameCalls : uint8_t {
  kFixedUpdateCall = 1 << 0,
  kUpdateCall = 1 << 1,
  kLateUpdateCall = 1 << 2,
  kAllFrameCalls = kFixedUpdateCall | kUpdateCall | kLateUpdateCall,
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::unique_ptr<Component> (*create)();
  void (*read)(Component&, FieldReader&);
  void (*write)(Component&, FieldWriter&);
  uint8_t frameCalls = kAllFrameCalls;
};

struct AssetType {
  std::string name;
  std::type_index type;
  std::shared_ptr<Asset> (*create)();
  void (*read)(Asset&, FieldReader&);
  void (*write)(Asset&, FieldWriter&);
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(ComponentType type);
  void Add(AssetType type);
  const ComponentType* FindComponent(std::string_view name) const;
  const ComponentType* FindComponent(std::type_index type) const;
  const AssetType* FindAsset(std::string_view name) const;
  const AssetType* FindAsset(std::type_index type) const;
  std::vector<std::string> ComponentNames() const;

 private:
  std::map<std::string, ComponentType, std::less<>> m_components;
  std::map<std::type_index, std::string> m_componentsByType;
  std::map<std::string, AssetType, std::less<>> m_assets;
  std::map<std::type_index, std::string> m_assetsByType;
};

template <class T>
concept Describable = requires(T& t, FieldReader& r) { t.Describe(r); };

template <class T>
bool RegisterComponentType(const char* name);
template <class T>
bool RegisterAssetType(const char* name);

#define ENG_COMPONENT(T) \
  [[maybe_unused]] static const bool eng_component_registered_##T = ::eng::RegisterComponentType<T>(#T)
#define ENG_COMPONENT_NAMED(T, NAME, ID) \
  [[maybe_unused]] static const bool eng_component_registered_##ID = ::eng::RegisterComponentType<T>(NAME)
#define ENG_ASSET(T) \
  [[maybe_unused]] static const bool eng_asset_registered_##T = ::eng::RegisterAssetType<T>(#T)

// ------------------------------------------------------------------ enum names

// Specialise (through ENG_ENUM_NAMES) to let an enum be written by name in JSON.
template <class E>
struct EnumNames {
  static std::span<const std::pair<E, const char*>> Get() { return {}; }
};

#define ENG_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                    \
  struct eng::EnumNames<E> {                                                     \
    static std::span<const std::pair<E, const char*>> Get() {                    \
      static const std::pair<E, const char*> table[] = __VA_ARGS__;              \
      return table;                                                              \
    }                                                                            \
  }

// The name an enum value is written as; null for a value outside its list.
template <class E>
const char* EnumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::Get())
    if (v == value) return name;
  return nullptr;
}

// The value written as `name`; none for a name outside the list.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::Get())
    if (name == n) return v;
  return std::nullopt;
}

// ------------------------------------------------------------------ loading

// What a load needs beyond the JSON: where it is (for errors) and how to find the
// objects that references name. Filled by the scene/template loader.
struct LoadContext {
  std::string file;
  // Resolves "A/B" (or "." for a template root) to an object of this load.
  std::function<GameObject*(std::string_view path)> findObject;
  struct PendingRef {
    std::string where;
    std::string path;
    std::function<bool(GameObject*, std::string_view componentType)> assign;
  };
  std::vector<PendingRef> pendingRefs;

  [[noreturn]] void Fail(const std::string& where, const std::string& message) const;
  // Resolves every pending reference; throws AssetError for one that does not.
  void ResolveRefs();
};

class FieldReader {
 public:
  FieldReader(const Json& object, LoadContext& ctx, std::string where,
              std::vector<std::string> ignoredKeys = {});
  template <class T>
  void operator()(const char* name, T& field);
  // Throws for a key that no field took.
  void Finish() const;
  LoadContext& Context() const { return m_ctx; }
  const std::string& Where() const { return m_where; }
  // Readers are also used for plain values; writers are not.
  static constexpr bool kReading = true;

 private:
  const Json& m_object;
  LoadContext& m_ctx;
  std::string m_where;
  std::vector<std::string> m_seen;
};

template <class T>
void ReadValue(const Json& j, T& out, LoadContext& ctx, const std::string& where);

class FieldWriter {
 public:
  explicit FieldWriter(Json& out) : m_out(out) {}
  template <class T>
  void operator()(const char* name, const T& field);
  static constexpr bool kReading = false;

 private:
  Json& m_out;
};

template <class T>
Json WriteValue(const T& value);

// Object path used in refs and errors: names from the top down joined by '/'.
std::string ObjectPath(const GameObject& go);

std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type);
std::string AssetPathOf(const Asset* asset);
bool ParseHexColour(std::string_view text, glm::vec4& out);

}  // namespace eng

#include "engine/core/Reflection.inl"
