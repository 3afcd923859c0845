// Template bodies of Reflection.h.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"

namespace eng {

class Template;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type { using Elem = T; static constexpr size_t Size = N; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Elem = T; };
template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type { using Elem = V; };
template <class T> struct GlmLen { static constexpr int value = 0; };
template <int N, glm::qualifier Q> struct GlmLen<glm::vec<N, float, Q>> { static constexpr int value = N; };
template <int N, glm::qualifier Q> struct GlmLen<glm::vec<N, int, Q>> { static constexpr int value = N; };

const char* JsonTypeName(const Json& j);
glm::quat QuatFromEulerDegrees(const glm::vec3& e);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);
// Assigns the object (or one of its components) to a Ref of the given kind.
bool AssignComponentRef(GameObject* go, std::string_view typeName, const std::function<bool(Component*)>& set);
// typeid(Asset) where Asset is still incomplete.
std::type_index AnyAssetType();

// A JSON number as T, refused when the field cannot hold it (out of range,
// or a fraction for an integer field).
template <class T>
T ReadNumber(const Json& j, LoadContext& ctx, const std::string& where) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ctx.Fail(where, fmt::format("expected a number, found {}", JsonTypeName(j)));
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      ctx.Fail(where, "the number is out of range");
    return static_cast<T>(d);
  } else {
    if (!j.is_number_integer()) ctx.Fail(where, fmt::format("expected an integer, found {}", JsonTypeName(j)));
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail(where, fmt::format("{} is out of range", u));
      return static_cast<T>(u);
    }
    const auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      ctx.Fail(where, fmt::format("{} is out of range", v));
    return static_cast<T>(v);
  }
}
}  // namespace detail

template <class T>
void ReadValue(const Json& j, T& out, LoadContext& ctx, const std::string& where) {
  auto fail = [&](const char* expected) {
    ctx.Fail(where, fmt::format("expected {}, found {}", expected, detail::JsonTypeName(j)));
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) fail("a boolean");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    const auto names = EnumNames<T>::Get();
    if (j.is_number_integer()) {
      // A named enum takes only its named values; any other only what its
      // underlying type holds.
      const auto raw = detail::ReadNumber<std::underlying_type_t<T>>(j, ctx, where);
      if (!names.empty() && std::none_of(names.begin(), names.end(), [raw](const auto& n) {
            return static_cast<std::underlying_type_t<T>>(n.first) == raw;
          }))
        ctx.Fail(where, fmt::format("{} is not a value of this enumeration", raw));
      out = static_cast<T>(raw);
    } else if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (const auto& [value, name] : names)
        if (s == name) { out = value; return; }
      ctx.Fail(where, fmt::format("unknown value \"{}\"", s));
    } else {
      fail("an enum number or name");
    }
  } else if constexpr (std::is_integral_v<T>) {
    out = detail::ReadNumber<T>(j, ctx, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = detail::ReadNumber<T>(j, ctx, where);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) fail("a string");
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fail("[x, y, z] degrees or [x, y, z, w]");
    float c[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) c[i] = detail::ReadNumber<float>(j[i], ctx, where);
    if (j.size() == 3) {
      out = detail::QuatFromEulerDegrees({c[0], c[1], c[2]});
    } else {
      const glm::quat q(c[3], c[0], c[1], c[2]);
      const float len = glm::length(q);
      if (!(len > 1e-6f) || !std::isfinite(len)) ctx.Fail(where, "a rotation quaternion must have a length");
      out = q / len;
    }
  } else if constexpr (detail::GlmLen<T>::value > 0) {
    constexpr int N = detail::GlmLen<T>::value;
    if constexpr (N == 4 && std::is_same_v<typename T::value_type, float>) {
      if (j.is_string()) {
        if (!ParseHexColour(j.get<std::string>(), out)) ctx.Fail(where, "bad colour \"" + j.get<std::string>() + "\"");
        return;
      }
      if (j.is_array() && j.size() == 3) {  // colour without alpha
        for (int i = 0; i < 3; ++i) out[i] = detail::ReadNumber<float>(j[i], ctx, where);
        out[3] = 1.0f;
        return;
      }
    }
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) fail(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]");
    for (int i = 0; i < N; ++i) out[i] = detail::ReadNumber<typename T::value_type>(j[i], ctx, where);
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) fail("an array");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], ctx, fmt::format("{}[{}]", where, i));
  } else if constexpr (detail::IsArray<T>::value) {
    if (!j.is_array() || j.size() != detail::IsArray<T>::Size) fail("an array of the right length");
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], ctx, fmt::format("{}[{}]", where, i));
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) fail("an object");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) ReadValue(it.value(), out[it.key()], ctx, where + "." + it.key());
  } else if constexpr (detail::IsOptional<T>::value) {
    if (j.is_null()) { out.reset(); return; }
    typename detail::IsOptional<T>::Elem v{};
    ReadValue(j, v, ctx, where);
    out = std::move(v);
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    if (j.is_null()) { out.Reset(); return; }
    if (!j.is_string()) fail("an object path string or null");
    std::string path = j.get<std::string>();
    T* field = &out;
    ctx.pendingRefs.push_back({where, path, [field](GameObject* go, std::string_view typeName) -> bool {
      if constexpr (std::is_same_v<Target, GameObject>) {
        if (!typeName.empty()) return false;
        *field = go;
        return true;
      } else {
        return detail::AssignComponentRef(go, typeName, [field](Component* c) {
          auto* t = dynamic_cast<Target*>(c);
          if (t) *field = t;
          return t != nullptr;
        });
      }
    }});
  } else if constexpr (detail::IsShared<T>::value) {
    using Target = typename detail::IsShared<T>::Target;
    static_assert(std::is_base_of_v<Asset, Target>, "shared_ptr fields must hold assets");
    if (j.is_null()) { out.reset(); return; }
    if (!j.is_string()) fail("an asset path or null");
    std::shared_ptr<Asset> loaded;
    try {
      // Any registered type loads; the field takes it when it is a Target (a
      // derived type included).
      loaded = LoadAssetByPath(j.get<std::string>(), std::is_same_v<Target, Template> ? std::type_index(typeid(Target))
                                                                                      : detail::AnyAssetType());
    } catch (const AssetError& e) {
      ctx.Fail(where, e.what());
    }
    out = std::dynamic_pointer_cast<Target>(loaded);
    if (!out) ctx.Fail(where, "\"" + j.get<std::string>() + "\" is not an asset of the field's type");
  } else if constexpr (Describable<T>) {
    if (!j.is_object()) fail("an object");
    FieldReader sub(j, ctx, where);
    out.Describe(sub);
    sub.Finish();
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from JSON");
  }
}

template <class T>
void FieldReader::operator()(const char* name, T& field) {
  m_seen.emplace_back(name);
  auto it = m_object.find(name);
  if (it == m_object.end()) return;  // missing fields keep their defaults
  ReadValue(*it, field, m_ctx, m_where + "." + name);
}

template <class T>
Json WriteValue(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> ||
                std::is_same_v<T, std::string>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<T>) {
    for (const auto& [value, name] : EnumNames<T>::Get())
      if (value == v) return Json(name);
    return Json(static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return Json::array({v.x, v.y, v.z, v.w});
  } else if constexpr (detail::GlmLen<T>::value > 0) {
    Json a = Json::array();
    for (int i = 0; i < detail::GlmLen<T>::value; ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (detail::IsStringMap<T>::value) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = WriteValue(e);
    return o;
  } else if constexpr (detail::IsOptional<T>::value) {
    return v ? WriteValue(*v) : Json(nullptr);
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    auto* p = v.Get();
    if (!p) return Json(nullptr);
    if constexpr (std::is_same_v<Target, GameObject>) return Json(ObjectPath(*p));
    else return Json(ObjectPath(p->GetGameObject()) + "#" + p->TypeName());
  } else if constexpr (detail::IsShared<T>::value) {
    return v ? Json(AssetPathOf(v.get())) : Json(nullptr);
  } else if constexpr (Describable<T>) {
    Json o = Json::object();
    FieldWriter w(o);
    const_cast<T&>(v).Describe(w);
    return o;
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be written to JSON");
  }
}

template <class T>
void FieldWriter::operator()(const char* name, const T& field) {
  m_out[name] = WriteValue(field);
}

// A type overrides a call-back when naming it through the type finds a member of
// the type (or of a base between it and Component) rather than Component's own. An
// overloaded name cannot be looked at that way; it counts as overriding.
#define ENG_OWNS_CALL(T, NAME)                                                         \
  [] {                                                                                 \
    if constexpr (requires { &T::NAME; })                                              \
      return !std::is_same_v<decltype(&T::NAME), void (Component::*)()>;               \
    else                                                                               \
      return true;                                                                     \
  }()

template <class T>
constexpr uint8_t FrameCallsOf() {
  uint8_t calls = 0;
  if (ENG_OWNS_CALL(T, FixedUpdate)) calls |= kFixedUpdateCall;
  if (ENG_OWNS_CALL(T, Update)) calls |= kUpdateCall;
  if (ENG_OWNS_CALL(T, LateUpdate)) calls |= kLateUpdateCall;
  return calls;
}
#undef ENG_OWNS_CALL

template <class T>
bool RegisterComponentType(const char* name) {
  ComponentType t{name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
                  [](Component& c, FieldReader& r) {
                    if constexpr (Describable<T>) static_cast<T&>(c).Describe(r);
                  },
                  [](Component& c, FieldWriter& w) {
                    if constexpr (Describable<T>) static_cast<T&>(c).Describe(w);
                  },
                  FrameCallsOf<T>()};
  TypeRegistry::Get().Add(std::move(t));
  return true;
}

template <class T>
bool RegisterAssetType(const char* name) {
  AssetType t{name, typeid(T), [] { return std::shared_ptr<Asset>(std::make_shared<T>()); },
              [](Asset& a, FieldReader& r) {
                if constexpr (Describable<T>) static_cast<T&>(a).Describe(r);
              },
              [](Asset& a, FieldWriter& w) {
                if constexpr (Describable<T>) static_cast<T&>(a).Describe(w);
              }};
  TypeRegistry::Get().Add(std::move(t));
  return true;
}

}  // namespace eng
