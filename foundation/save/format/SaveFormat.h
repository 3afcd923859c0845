#pragma once
// SaveFormat: save records to and from the binary object-graph stream the .NET
// binary formatter reads and writes, optionally encrypted.
//
// A record class describes its members once, in declaration order:
//
//   class cSaveDataLevel {
//    public:
//     static constexpr std::string_view kNrbfName = "cSaveDataLevel";   // namespace.Outer+Inner
//     template <class Self, class V> static void Describe(Self& self, V& v) {
//       v("m_LevelID", self.m_LevelID);
//       v("m_LevelPlayedCount", self.m_LevelPlayedCount);
//     }
//     save::NString m_LevelID; int32_t m_LevelPlayedCount = 0;
//   };
//
// Member C++ types and how they are written:
//   bool, int32_t, int64_t, float, double   primitives
//   NString / std::string                    string (nullopt is null)
//   enum E with ADL `std::string_view NrbfEnumName(E)`  enum object (value__ Int32)
//   std::vector<primitive or bool>           primitive array  (T[])
//   std::vector<NString>                     string array     (string[])
//   ListOf<NString or primitive>             List`1 of that element
//   std::vector<std::shared_ptr<Record>>     List`1 of the record class (null elements allowed)
//   std::shared_ptr<Record>                  a record-class member (may be null)
//   std::map<std::string, V> (V: int32_t, NString, float, bool, int64_t)
//                                            Dictionary`2 in its own serialised form (Version,
//                                            Comparer, HashSize, KeyValuePairs when not empty); a
//                                            class derived from such a map with its own kNrbfName is
//                                            written under that (game library) name instead.
// Every record class lives in the game library kGameLibrary. Reading matches
// members by name, so a member missing from an older file keeps the value the
// record's constructor gave it; null containers read as empty. The reader accepts
// only the classes reachable from the requested record plus the core-library
// types they need: in a plain file by class name alone (files written under
// another library name load), in an encrypted file by library and class name.

#include <algorithm>
#include <bit>
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "foundation/save/format/Nrbf.h"
#include "foundation/save/format/SaveError.h"

namespace save {

using NString = std::optional<std::string>;

// The display name of the game's code library, as the stream names it.
inline constexpr std::string_view kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Forces the List`1 form for strings and primitives (records in vectors of
// shared_ptr always take it).
template <class T>
struct ListOf : std::vector<T> {
  using std::vector<T>::vector;
};

// A record whose default constructor has side effects (hooks into the game)
// offers a constructor taking ForLoading that only sets member defaults; the
// codec uses it for the objects it reads and for its type probes, as the .NET
// formatter builds objects without running their constructors.
struct ForLoading {};

namespace detail {

template <class T> T MakeForLoading() {
  if constexpr (std::is_constructible_v<T, ForLoading>) return T(ForLoading{});
  else return T{};
}
template <class T> std::shared_ptr<T> MakeSharedForLoading() {
  if constexpr (std::is_constructible_v<T, ForLoading>) return std::make_shared<T>(ForLoading{});
  else return std::make_shared<T>();
}

struct NullVisitor {
  template <class M> void operator()(const char*, M&) {}
};

template <class T> concept Record = requires(T& t, NullVisitor& v) {
  { T::kNrbfName } -> std::convertible_to<std::string_view>;
  T::Describe(t, v);
};
template <class E> concept Enum = std::is_enum_v<E> && requires(E e) {
  { NrbfEnumName(e) } -> std::convertible_to<std::string_view>;
};
template <class T> concept Primitive =
    std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, uint8_t> || std::same_as<T, int16_t> || std::same_as<T, uint32_t> ||
    std::same_as<T, uint64_t>;

template <class V> V* MapValueProbe(const std::map<std::string, V>*);
template <class T> concept StringMap = requires(const T* t) { MapValueProbe(t); };
template <StringMap T> using MapValue = std::remove_pointer_t<decltype(MapValueProbe(static_cast<const T*>(nullptr)))>;
template <class T> concept NamedMap = StringMap<T> && requires { { T::kNrbfName } -> std::convertible_to<std::string_view>; };

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsListOf : std::false_type {};
template <class T> struct IsListOf<ListOf<T>> : std::true_type { using Element = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Element = T; };

template <class T> constexpr nrbf::PrimitiveType PrimitiveCode() {
  using P = nrbf::PrimitiveType;
  if constexpr (std::same_as<T, bool>) return P::Boolean;
  else if constexpr (std::same_as<T, uint8_t>) return P::Byte;
  else if constexpr (std::same_as<T, int16_t>) return P::Int16;
  else if constexpr (std::same_as<T, int32_t>) return P::Int32;
  else if constexpr (std::same_as<T, int64_t>) return P::Int64;
  else if constexpr (std::same_as<T, uint32_t>) return P::UInt32;
  else if constexpr (std::same_as<T, uint64_t>) return P::UInt64;
  else if constexpr (std::same_as<T, float>) return P::Single;
  else return P::Double;
}

template <class T> constexpr std::string_view CoreTypeName() {
  if constexpr (std::same_as<T, bool>) return "System.Boolean";
  else if constexpr (std::same_as<T, uint8_t>) return "System.Byte";
  else if constexpr (std::same_as<T, int16_t>) return "System.Int16";
  else if constexpr (std::same_as<T, int32_t>) return "System.Int32";
  else if constexpr (std::same_as<T, int64_t>) return "System.Int64";
  else if constexpr (std::same_as<T, uint32_t>) return "System.UInt32";
  else if constexpr (std::same_as<T, uint64_t>) return "System.UInt64";
  else if constexpr (std::same_as<T, float>) return "System.Single";
  else if constexpr (std::same_as<T, double>) return "System.Double";
  else return "System.String";
}

template <class T> std::string_view ClassName() {
  if constexpr (Enum<T>) return NrbfEnumName(T{});
  else return T::kNrbfName;
}

// "Name, Library" as generic argument lists write it.
template <class T> std::string QualifiedName() {
  if constexpr (Record<T> || Enum<T>) return fmt::format("{}, {}", ClassName<T>(), kGameLibrary);
  else return fmt::format("{}, {}", CoreTypeName<T>(), nrbf::kCoreLibrary);
}

// Built once per type: every list, map and pair written or read asks for them.
template <class E> const std::string& ListName() {
  static const std::string name = fmt::format("System.Collections.Generic.List`1[[{}]]", QualifiedName<E>());
  return name;
}
template <class V> const std::string& DictionaryName() {
  static const std::string name =
      fmt::format("System.Collections.Generic.Dictionary`2[[{}],[{}]]", QualifiedName<std::string>(), QualifiedName<V>());
  return name;
}
template <class V> const std::string& PairName() {
  static const std::string name =
      fmt::format("System.Collections.Generic.KeyValuePair`2[[{}],[{}]]", QualifiedName<std::string>(), QualifiedName<V>());
  return name;
}
inline const std::string& ComparerName() {
  static const std::string name =
      fmt::format("System.Collections.Generic.GenericEqualityComparer`1[[{}]]", QualifiedName<std::string>());
  return name;
}
template <class M> const std::string& MapClassName() {
  if constexpr (NamedMap<M>) {
    static const std::string name(M::kNrbfName);
    return name;
  } else {
    return DictionaryName<MapValue<M>>();
  }
}

// The element kind that selects string[] / T[] / List`1 forms.
template <class T> concept StringLike = std::same_as<T, NString> || std::same_as<T, std::string>;

template <class M> nrbf::MemberType TypeOf() {
  using B = nrbf::BinaryType;
  nrbf::MemberType t;
  if constexpr (Primitive<M>) {
    t.binary = B::Primitive;
    t.primitive = PrimitiveCode<M>();
  } else if constexpr (StringLike<M>) {
    t.binary = B::String;
  } else if constexpr (Enum<M>) {
    t.binary = B::Class;
    t.className = std::string(ClassName<M>());
    t.gameLibrary = true;
  } else if constexpr (StringMap<M>) {
    t.binary = NamedMap<M> ? B::Class : B::SystemClass;
    t.className = MapClassName<M>();
    t.gameLibrary = NamedMap<M>;
  } else if constexpr (IsListOf<M>::value) {
    t.binary = B::SystemClass;
    t.className = ListName<typename IsListOf<M>::Element>();
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    if constexpr (Primitive<E>) {
      t.binary = B::PrimitiveArray;
      t.primitive = PrimitiveCode<E>();
    } else if constexpr (StringLike<E>) {
      t.binary = B::StringArray;
    } else {
      static_assert(IsShared<E>::value && Record<typename IsShared<E>::Element>, "vector elements: primitive, string or shared_ptr<Record>");
      t.binary = B::SystemClass;
      t.className = ListName<typename IsShared<E>::Element>();
    }
  } else if constexpr (IsShared<M>::value) {
    static_assert(Record<typename IsShared<M>::Element>);
    t.binary = B::Class;
    t.className = std::string(ClassName<typename IsShared<M>::Element>());
    t.gameLibrary = true;
  } else {
    static_assert(Record<M>, "unsupported save member type");
  }
  return t;
}

struct Schema {
  std::vector<std::string> names;
  std::vector<nrbf::MemberType> types;
};
struct SchemaVisitor {
  Schema* s;
  template <class M> void operator()(const char* name, const M&) {
    s->names.emplace_back(name);
    s->types.push_back(TypeOf<M>());
  }
};
template <Record T> const Schema& SchemaOf() {
  static const Schema schema = [] {
    Schema s;
    T probe = MakeForLoading<T>();
    SchemaVisitor v{&s};
    T::Describe(probe, v);
    return s;
  }();
  return schema;
}

// ---------------------------------------------------------------- encoding

class Encoder {
 public:
  Encoder() {
    sink.bytes.reserve(4096);
    Scratch& s = LocalScratch();
    if (s.inUse) return;  // an encode inside an encode works with tables of its own
    s.inUse = true;
    m_scratch = &s;
    m_pending.swap(s.pending);
    m_shared.swap(s.shared);
    m_sharedShift = s.sharedShift;
  }
  ~Encoder() {
    if (!m_scratch) return;
    // The queue and the table go back to the thread empty, for its next encode
    // (growing them again each time cost page faults on long lists), unless a
    // very large record made them too big to keep.
    if (m_pending.capacity() * sizeof(Pending) + m_shared.size() * sizeof(uint32_t) <= kScratchBytes) {
      for (const Pending& p : m_pending)
        if (p.slot != kNoSlot) m_shared[p.slot] = 0;
      m_pending.clear();
      m_scratch->pending.swap(m_pending);
      m_scratch->shared.swap(m_shared);
      m_scratch->sharedShift = m_sharedShift;
    }
    m_scratch->inUse = false;
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  nrbf::ByteSink sink;

  int32_t NewId() { return m_nextId++; }
  int32_t Library() {
    if (!m_libraryId) {
      m_libraryId = NewId();
      sink.Library(m_libraryId, kGameLibrary);
    }
    return m_libraryId;
  }
  // Writes the class record: the full member table the first time a class is
  // written, a ClassWithId pointing at that first object afterwards.
  void ClassStart(int32_t id, std::string_view name, bool system, const std::vector<std::string>& names,
                  const std::vector<nrbf::MemberType>& types) {
    // Keyed by member count too: an empty dictionary has one member fewer than a
    // filled one of the same class. A stream names a handful of classes, so a
    // short list searched in order beats hashing a key built per object.
    for (const auto& c : m_classIds) {
      if (c.members == names.size() && c.name == name) {
        sink.ClassWithId(id, c.id);
        return;
      }
    }
    bool needsLibrary = !system;
    for (const auto& t : types) needsLibrary |= t.gameLibrary;
    int32_t lib = needsLibrary ? Library() : 0;
    sink.ClassHeader(id, name, names, types, lib, system);
    m_classIds.push_back(ClassId{std::string(name), names.size(), id});
  }
  // Work written after everything queued before it (the formatter's order):
  // `run(encoder, object, id)`. The objects are parts of the record being
  // written, which outlives the encoder.
  using Task = void (*)(Encoder&, const void*, int32_t);
  void Later(Task run, const void* object, int32_t id) { m_pending.push_back(Pending{run, object, id}); }
  void Flush() {
    // Tasks queue more tasks; copy each out before running it.
    while (m_next < m_pending.size()) {
      const Pending p = m_pending[m_next++];
      p.run(*this, p.object, p.id);
    }
  }
  // The id already given to a shared object, or 0.
  int32_t SharedId(const void* p) const {
    if (m_shared.empty()) return 0;
    for (size_t i = SharedHome(p);; i = (i + 1) & (m_shared.size() - 1)) {
      const uint32_t at = m_shared[i];
      if (!at) return 0;
      if (m_pending[at - 1].object == p) return m_pending[at - 1].id;
    }
  }
  // Later() for the body of shared object `p` (not null, no id yet) given `id`.
  void LaterShared(Task run, const void* p, int32_t id) {
    ReserveShared(m_sharedCount + 1);
    Later(run, p, id);
    PlaceShared(p, static_cast<uint32_t>(m_pending.size() - 1));
    ++m_sharedCount;
  }
  // Room for `records` more shared records and their bodies, grown
  // geometrically. The output is sized for every body still queued, so that it
  // is not copied to a larger buffer while the bodies are written.
  void ExpectRecords(size_t records) {
    auto grow = [](auto& v, size_t need) {
      if (v.capacity() < need) v.reserve(std::max(need, 2 * v.capacity()));
    };
    grow(m_pending, m_pending.size() + records);
    grow(sink.bytes, sink.bytes.size() + kBodyBytes * (m_pending.size() - m_next + records));
    ReserveShared(m_sharedCount + records);
  }
  // About what a small record's body takes (a class reference, a short string
  // and a number or two).
  static constexpr size_t kBodyBytes = 48;

 private:
  struct ClassId {
    std::string name;
    size_t members;
    int32_t id;
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  struct Pending {
    Task run;
    const void* object;
    int32_t id;
    uint32_t slot = kNoSlot;  // the object's place in m_shared, when shared
  };
  struct Scratch {
    std::vector<Pending> pending;
    std::vector<uint32_t> shared;  // all zero
    unsigned sharedShift = 64;
    bool inUse = false;
  };
  static constexpr size_t kScratchBytes = 1u << 20;
  static Scratch& LocalScratch() {
    thread_local Scratch scratch;
    return scratch;
  }
  Scratch* m_scratch = nullptr;
  int32_t m_nextId = 1;
  int32_t m_libraryId = 0;
  std::vector<ClassId> m_classIds;
  std::vector<Pending> m_pending;
  size_t m_next = 0;
  // Shared objects by address, open-addressed at most half full: each slot is
  // 1 + the place of the object's body in m_pending, which holds its address
  // and id (a node per object was most of a long list's allocation).
  std::vector<uint32_t> m_shared;
  size_t m_sharedCount = 0;
  unsigned m_sharedShift = 64;
  size_t SharedHome(const void* p) const {
    return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >> m_sharedShift);
  }
  void PlaceShared(const void* p, uint32_t pending) {
    size_t i = SharedHome(p);
    while (m_shared[i]) i = (i + 1) & (m_shared.size() - 1);
    m_shared[i] = pending + 1;
    m_pending[pending].slot = static_cast<uint32_t>(i);
  }
  void ReserveShared(size_t n) {
    size_t want = 16;
    while (want < 2 * n) want *= 2;
    if (want <= m_shared.size()) return;
    std::vector<uint32_t> old = std::move(m_shared);
    m_shared.assign(want, 0);
    m_sharedShift = 64 - static_cast<unsigned>(std::countr_zero(want));
    for (uint32_t at : old)
      if (at) PlaceShared(m_pending[at - 1].object, at - 1);
  }
};

template <class M> void WriteValue(Encoder& e, const M& m);

template <Record T> void WriteRecordBody(Encoder& e, int32_t id, const T& r);

struct WriteVisitor {
  Encoder* e;
  template <class M> void operator()(const char*, const M& m) { WriteValue(*e, m); }
};

template <Record T> void WriteRecordBody(Encoder& e, int32_t id, const T& r) {
  const Schema& s = SchemaOf<T>();
  e.ClassStart(id, T::kNrbfName, false, s.names, s.types);
  WriteVisitor v{&e};
  T::Describe(r, v);
}

// A reference to a shared record, its body written later (once per object).
template <Record T> void WriteSharedRef(Encoder& e, const std::shared_ptr<T>& p) {
  if (!p) {
    e.sink.Null();
    return;
  }
  if (int32_t known = e.SharedId(p.get())) {
    e.sink.Reference(known);
    return;
  }
  int32_t id = e.NewId();
  e.sink.Reference(id);
  e.LaterShared([](Encoder& e, const void* r, int32_t id) { WriteRecordBody(e, id, *static_cast<const T*>(r)); }, p.get(), id);
}

template <class E> void WritePrimitive(Encoder& e, const E& v) {
  if constexpr (std::same_as<E, float>) e.sink.F32(v);
  else if constexpr (std::same_as<E, double>) e.sink.F64(v);
  else if constexpr (std::same_as<E, bool>) e.sink.U8(v ? 1 : 0);
  else e.sink.Primitive(PrimitiveCode<E>(), static_cast<uint64_t>(v));
}

inline void WriteString(Encoder& e, const NString& s) {
  if (s) e.sink.String(e.NewId(), *s);
  else e.sink.Null();
}
inline void WriteString(Encoder& e, const std::string& s) { e.sink.String(e.NewId(), s); }

// Array bodies (the record header and elements), for element type E.
template <class E, class C> void WriteArrayBody(Encoder& e, int32_t id, const C& items, size_t length) {
  using R = nrbf::RecordType;
  if constexpr (Primitive<E>) {
    e.sink.Record(R::ArraySinglePrimitive);
    e.sink.I32(id);
    e.sink.I32(static_cast<int32_t>(length));
    e.sink.U8(static_cast<uint8_t>(PrimitiveCode<E>()));
    for (const auto& x : items) WritePrimitive<E>(e, x);
    for (size_t i = items.size(); i < length; ++i) WritePrimitive<E>(e, E{});
  } else if constexpr (StringLike<E>) {
    e.sink.Record(R::ArraySingleString);
    e.sink.I32(id);
    e.sink.I32(static_cast<int32_t>(length));
    uint32_t nulls = 0;
    for (const auto& x : items) {
      if constexpr (std::same_as<E, NString>) {
        if (!x) {
          ++nulls;
          continue;
        }
      }
      e.sink.NullRun(nulls);
      nulls = 0;
      WriteString(e, x);
    }
    e.sink.NullRun(nulls + static_cast<uint32_t>(length - items.size()));
  } else {
    using T = typename IsShared<E>::Element;
    e.sink.Record(R::BinaryArray);
    e.sink.I32(id);
    e.sink.U8(0);  // single
    e.sink.I32(1);
    e.sink.I32(static_cast<int32_t>(length));
    e.sink.U8(static_cast<uint8_t>(nrbf::BinaryType::Class));
    e.sink.LengthPrefixedString(T::kNrbfName);
    e.sink.I32(e.Library());
    e.ExpectRecords(items.size());
    uint32_t nulls = 0;
    for (const auto& p : items) {
      if (!p) {
        ++nulls;
        continue;
      }
      e.sink.NullRun(nulls);
      nulls = 0;
      WriteSharedRef(e, p);
    }
    e.sink.NullRun(nulls + static_cast<uint32_t>(length - items.size()));
  }
}

// The capacity the runtime's list reaches by appending `n` items one by one.
inline size_t ListCapacity(size_t n) {
  if (n == 0) return 0;
  size_t c = 4;
  while (c < n) c *= 2;
  return c;
}

inline nrbf::MemberType Int32Type() {
  nrbf::MemberType i32;
  i32.primitive = nrbf::PrimitiveType::Int32;
  return i32;
}

// A List`1's class record, built once per element type.
template <class E> const Schema& ListSchema() {
  static const Schema schema = [] {
    nrbf::MemberType itemsType;
    if constexpr (Primitive<E>) {
      itemsType.binary = nrbf::BinaryType::PrimitiveArray;
      itemsType.primitive = PrimitiveCode<E>();
    } else if constexpr (StringLike<E>) {
      itemsType.binary = nrbf::BinaryType::StringArray;
    } else {
      itemsType.binary = nrbf::BinaryType::Class;
      itemsType.className = std::string(IsShared<E>::Element::kNrbfName) + "[]";
      itemsType.gameLibrary = true;
    }
    return Schema{{"_items", "_size", "_version"}, {itemsType, Int32Type(), Int32Type()}};
  }();
  return schema;
}

template <class E> const std::string& ListNameOf() {
  if constexpr (IsShared<E>::value) return ListName<typename IsShared<E>::Element>();
  else return ListName<E>();
}

template <class E, class C> void WriteListBody(Encoder& e, int32_t id, const C& items) {
  const Schema& s = ListSchema<E>();
  e.ClassStart(id, ListNameOf<E>(), true, s.names, s.types);
  int32_t arrayId = e.NewId();
  e.sink.Reference(arrayId);
  e.sink.I32(static_cast<int32_t>(items.size()));
  e.sink.I32(static_cast<int32_t>(items.size()));
  e.Later([](Encoder& e, const void* p, int32_t arrayId) {
    const C& items = *static_cast<const C*>(p);
    WriteArrayBody<E>(e, arrayId, items, ListCapacity(items.size()));
  }, &items, arrayId);
}

// The bucket count the runtime's dictionary reaches by adding `n` keys one by one.
inline int32_t DictionaryHashSize(size_t n) {
  static constexpr int32_t primes[] = {3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521,
                                       631, 761, 919, 1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419,
                                       10103, 12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431,
                                       90523, 108631, 130363, 156437, 187751, 225307, 270371, 324449, 389357, 467237, 560689,
                                       672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899,
                                       4166287, 4999559, 5999471, 7199369};
  auto prime = [](int64_t min) -> int32_t {
    for (int32_t p : primes)
      if (p >= min) return p;
    return static_cast<int32_t>(min | 1);
  };
  if (n == 0) return 0;
  int32_t size = 3;
  for (size_t count = 1; count < n; ++count)
    if (static_cast<int64_t>(count) == size) size = prime(2 * static_cast<int64_t>(size));
  return size;
}

// A dictionary's class record, filled (with KeyValuePairs) or empty, built once per map type.
template <class M> const Schema& MapSchema(bool filled) {
  static const Schema full = [] {
    nrbf::MemberType comparer, pairs;
    comparer.binary = nrbf::BinaryType::SystemClass;
    comparer.className = ComparerName();
    pairs.binary = nrbf::BinaryType::SystemClass;
    pairs.className = PairName<MapValue<M>>() + "[]";
    return Schema{{"Version", "Comparer", "HashSize", "KeyValuePairs"}, {Int32Type(), comparer, Int32Type(), pairs}};
  }();
  static const Schema empty = [] {
    return Schema{{full.names.begin(), full.names.end() - 1}, {full.types.begin(), full.types.end() - 1}};
  }();
  return filled ? full : empty;
}

template <class V> const Schema& PairSchema() {
  static const Schema schema{{"key", "value"}, {TypeOf<std::string>(), TypeOf<V>()}};
  return schema;
}

template <class M> void WriteMapPairs(Encoder& e, const void* p, int32_t pairsId) {
  using V = MapValue<M>;
  const M& map = *static_cast<const M*>(p);
  e.sink.Record(nrbf::RecordType::BinaryArray);
  e.sink.I32(pairsId);
  e.sink.U8(0);
  e.sink.I32(1);
  e.sink.I32(static_cast<int32_t>(map.size()));
  e.sink.U8(static_cast<uint8_t>(nrbf::BinaryType::SystemClass));
  e.sink.LengthPrefixedString(PairName<V>());
  const Schema& s = PairSchema<V>();
  for (const auto& [k, v] : map) {
    e.ClassStart(e.NewId(), PairName<V>(), true, s.names, s.types);
    WriteString(e, k);
    WriteValue<V>(e, v);
  }
}

template <class M> void WriteMapBody(Encoder& e, int32_t id, const M& map) {
  const Schema& s = MapSchema<M>(!map.empty());
  e.ClassStart(id, MapClassName<M>(), !NamedMap<M>, s.names, s.types);
  e.sink.I32(static_cast<int32_t>(map.size()));
  int32_t comparerId = e.NewId();
  e.sink.Reference(comparerId);
  e.sink.I32(DictionaryHashSize(map.size()));
  int32_t pairsId = map.empty() ? 0 : e.NewId();
  if (pairsId) e.sink.Reference(pairsId);
  e.Later([](Encoder& e, const void*, int32_t comparerId) {
    static const Schema none;
    e.ClassStart(comparerId, ComparerName(), true, none.names, none.types);
  }, nullptr, comparerId);
  if (!pairsId) return;
  e.Later(&WriteMapPairs<M>, &map, pairsId);
}

template <class M> void WriteValue(Encoder& e, const M& m) {
  if constexpr (Primitive<M>) {
    WritePrimitive<M>(e, m);
  } else if constexpr (StringLike<M>) {
    WriteString(e, m);
  } else if constexpr (Enum<M>) {
    static const Schema s{{"value__"}, {Int32Type()}};
    e.ClassStart(e.NewId(), ClassName<M>(), false, s.names, s.types);
    e.sink.I32(static_cast<int32_t>(m));
  } else if constexpr (StringMap<M>) {
    int32_t id = e.NewId();
    e.sink.Reference(id);
    e.Later([](Encoder& e, const void* p, int32_t id) { WriteMapBody(e, id, *static_cast<const M*>(p)); }, &m, id);
  } else if constexpr (IsListOf<M>::value) {
    int32_t id = e.NewId();
    e.sink.Reference(id);
    e.Later([](Encoder& e, const void* p, int32_t id) {
      WriteListBody<typename IsListOf<M>::Element>(e, id, *static_cast<const M*>(p));
    }, &m, id);
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    int32_t id = e.NewId();
    e.sink.Reference(id);
    if constexpr (Primitive<E> || StringLike<E>) {
      e.Later([](Encoder& e, const void* p, int32_t id) {
        const M& m = *static_cast<const M*>(p);
        WriteArrayBody<E>(e, id, m, m.size());
      }, &m, id);
    } else {
      e.Later([](Encoder& e, const void* p, int32_t id) { WriteListBody<E>(e, id, *static_cast<const M*>(p)); }, &m, id);
    }
  } else if constexpr (IsShared<M>::value) {
    WriteSharedRef(e, m);
  }
}

// ---------------------------------------------------------------- decoding

class Decoder {
 public:
  explicit Decoder(const nrbf::Graph& g) : graph(g), shared(g.objects.size()), m_matched(g.classes.size()), m_layouts(g.classes.size()) {}
  const nrbf::Graph& graph;
  // The record read for each object of the graph (by its place in
  // graph.objects): the shared_ptr it was first stored in (a record's member or
  // a list element, which stay in place while the decode runs) and the record
  // type it was read as. Later references copy that pointer.
  struct Known {
    const void* type = nullptr;
    void* owner = nullptr;
  };
  std::vector<Known> shared;
  // Record nesting while mapping; only a record type that contains itself could
  // make it follow the input, so it is bounded as the parser's depth is.
  int depth = 0;
  static constexpr int kMaxDepth = 32;

  [[noreturn]] static void Fail(std::string_view member, std::string_view what) {
    throw SaveError(fmt::format("Save data member '{}' {}.", member, what));
  }
  // The object a value refers to; nullptr for null and for objects of unknown
  // classes (read as null, logged once per object).
  const nrbf::Object* Deref(const nrbf::Value& v, const char* member);
  // A class object of exactly this class (library + name), or nullptr for null.
  // `name` lives in static storage (a record's kNrbfName, a built-once generic
  // name): the last match per class is remembered by its address.
  const nrbf::Object* DerefClass(const nrbf::Value& v, const char* member, std::string_view name, bool gameLibrary);
  // `hint`: where the member usually is (records are read in the order they are
  // written); any other place is found by name.
  const nrbf::Value* Member(const nrbf::Object& o, std::string_view name, size_t hint = SIZE_MAX) const {
    const size_t i = MemberIndex(o, name, hint);
    return i == SIZE_MAX ? nullptr : &o.values[i];
  }
  size_t MemberIndex(const nrbf::Object& o, std::string_view name, size_t hint = SIZE_MAX) const {
    const auto& ci = graph.ClassOf(o);
    if (hint < ci.memberNames.size() && ci.memberNames[hint] == name) return hint;
    return ci.IndexOf(name);
  }

  // Where the members a record type describes lie in the objects of one class,
  // in the order Describe visits them (kAbsent: not in this file); found by
  // name for the first object of the class, then reused.
  static constexpr uint32_t kAbsent = UINT32_MAX;
  struct Layout {
    const void* type = nullptr;  // the record type it was found for
    std::vector<uint32_t> slots;
  };
  Layout& LayoutOf(const nrbf::Object& o) { return m_layouts[static_cast<size_t>(o.classInfo)]; }

 private:
  std::unordered_set<int32_t> m_reportedUnknown;
  // Per class of the graph, the last name DerefClass found it to be. Names
  // come from static storage, so the same view means the same name; it is
  // compared by address only and never read.
  struct Matched {
    const char* name = nullptr;
    size_t size = 0;
    bool gameLibrary = false;
  };
  std::vector<Matched> m_matched;
  std::vector<Layout> m_layouts;
};

template <class M> void ReadValue(Decoder& d, const nrbf::Value& v, M& out, const char* member);
template <Record T> void ReadRecordBody(Decoder& d, const nrbf::Object& o, T& out);

// The first object of a class: members found by name, their places noted.
struct LayoutVisitor {
  Decoder* d;
  const nrbf::Object* o;
  std::vector<uint32_t>* slots;
  template <class M> void operator()(const char* name, M& m) {
    const size_t i = d->MemberIndex(*o, name, slots->size());
    slots->push_back(i == SIZE_MAX ? Decoder::kAbsent : static_cast<uint32_t>(i));
    if (i != SIZE_MAX) ReadValue(*d, o->values[i], m, name);
  }
};

// Every later object of the class: members at the noted places.
struct ReadVisitor {
  Decoder* d;
  const nrbf::Object* o;
  const uint32_t* slot;
  template <class M> void operator()(const char* name, M& m) {
    const uint32_t i = *slot++;
    if (i != Decoder::kAbsent) ReadValue(*d, o->values[i], m, name);
  }
};

template <class T> inline constexpr char kRecordTag = 0;

template <Record T> void ReadRecordBody(Decoder& d, const nrbf::Object& o, T& out) {
  Decoder::Layout& layout = d.LayoutOf(o);
  if (layout.type == &kRecordTag<T>) {
    ReadVisitor v{&d, &o, layout.slots.data()};
    T::Describe(out, v);
    return;
  }
  // Noted only once complete: a record of the same class may be read inside.
  std::vector<uint32_t> slots;
  LayoutVisitor v{&d, &o, &slots};
  T::Describe(out, v);
  layout.slots = std::move(slots);
  layout.type = &kRecordTag<T>;
}

template <class E> E ReadPrimitive(const nrbf::Value& v, const char* member) {
  if (v.kind != nrbf::Value::Kind::Primitive || v.primitive != PrimitiveCode<E>())
    Decoder::Fail(member, fmt::format("is not a {}", CoreTypeName<E>()));
  if constexpr (std::same_as<E, bool>) return v.AsBool();
  else if constexpr (std::same_as<E, float>) return v.AsFloat();
  else if constexpr (std::same_as<E, double>) return v.AsDouble();
  else return static_cast<E>(v.bits);
}

template <class S> void ReadString(Decoder& d, const nrbf::Value& v, S& out, const char* member) {
  const nrbf::Object* o = d.Deref(v, member);
  if (o && o->kind != nrbf::Object::Kind::String) Decoder::Fail(member, "is not a string");
  if constexpr (std::same_as<S, NString>) {
    if (o) out.emplace(o->text);
    else out.reset();
  } else {
    if (o) out.assign(o->text);
    else out.clear();
  }
}

template <Record T> void ReadShared(Decoder& d, const nrbf::Value& v, std::shared_ptr<T>& out, const char* member) {
  const nrbf::Object* o = d.DerefClass(v, member, T::kNrbfName, true);
  if (!o) {
    out.reset();
    return;
  }
  Decoder::Known& known = d.shared[static_cast<size_t>(o - d.graph.objects.data())];
  if (known.owner) {
    if (known.type != &kRecordTag<T>) Decoder::Fail(member, "refers to a record already read as another type");
    out = *static_cast<const std::shared_ptr<T>*>(known.owner);
    return;
  }
  out = MakeSharedForLoading<T>();
  known.type = &kRecordTag<T>;
  known.owner = &out;
  if (++d.depth > Decoder::kMaxDepth) Decoder::Fail(member, "nests records too deeply");
  ReadRecordBody(d, *o, *out);
  --d.depth;
}

template <class E, class C> void ReadArray(Decoder& d, const nrbf::Object* a, C& out, size_t count, const char* member) {
  out.clear();
  if (!a) return;
  if constexpr (Primitive<E>) {
    if (a->kind != nrbf::Object::Kind::PrimitiveArray || a->elementType != PrimitiveCode<E>())
      Decoder::Fail(member, fmt::format("is not an array of {}", CoreTypeName<E>()));
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(ReadPrimitive<E>(a->values[i], member));
  } else {
    if (a->kind != nrbf::Object::Kind::ObjectArray) Decoder::Fail(member, "is not an array of objects");
    // Read in place: later references to a record copy it from its element,
    // which the reserve keeps where it is.
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      E& item = out.emplace_back();
      if constexpr (StringLike<E>) ReadString(d, a->values[i], item, member);
      else ReadShared(d, a->values[i], item, member);
    }
  }
}

template <class E, class C> void ReadList(Decoder& d, const nrbf::Value& v, C& out, const char* member) {
  out.clear();
  const nrbf::Object* list = d.DerefClass(v, member, ListNameOf<E>(), false);
  if (!list) return;
  const nrbf::Value* items = d.Member(*list, "_items");
  const nrbf::Value* size = d.Member(*list, "_size");
  if (!items || !size) Decoder::Fail(member, "is a list without _items or _size");
  int32_t n = ReadPrimitive<int32_t>(*size, member);
  const nrbf::Object* a = d.Deref(*items, member);
  size_t capacity = a ? a->values.size() : 0;
  if (n < 0 || static_cast<size_t>(n) > capacity) Decoder::Fail(member, fmt::format("has a count of {} for {} slots", n, capacity));
  ReadArray<E>(d, a, out, static_cast<size_t>(n), member);
}

template <class M> void ReadMap(Decoder& d, const nrbf::Value& v, M& out, const char* member) {
  using V = MapValue<M>;
  out.clear();
  const nrbf::Object* dict = d.DerefClass(v, member, MapClassName<M>(), NamedMap<M>);
  if (!dict) return;
  const nrbf::Value* pairs = d.Member(*dict, "KeyValuePairs");
  if (!pairs) return;
  const nrbf::Object* a = d.Deref(*pairs, member);
  if (!a) return;
  if (a->kind != nrbf::Object::Kind::ObjectArray) Decoder::Fail(member, "has key-value pairs that are not an array");
  const std::string& pairName = PairName<V>();
  for (const auto& pv : a->values) {
    const nrbf::Object* pair = d.DerefClass(pv, member, pairName, false);
    if (!pair) Decoder::Fail(member, "has a null key-value pair");
    const nrbf::Value* k = d.Member(*pair, "key");
    const nrbf::Value* val = d.Member(*pair, "value");
    if (!k || !val) Decoder::Fail(member, "has a key-value pair without key or value");
    NString key;
    ReadString(d, *k, key, member);
    if (!key) Decoder::Fail(member, "has a null key");
    V value{};
    ReadValue<V>(d, *val, value, member);
    if (!out.emplace(std::move(*key), std::move(value)).second) Decoder::Fail(member, "has a key twice");
  }
}

template <class M> void ReadValue(Decoder& d, const nrbf::Value& v, M& out, const char* member) {
  if constexpr (Primitive<M>) {
    out = ReadPrimitive<M>(v, member);
  } else if constexpr (StringLike<M>) {
    ReadString(d, v, out, member);
  } else if constexpr (Enum<M>) {
    if (v.kind == nrbf::Value::Kind::Primitive) {
      out = static_cast<M>(ReadPrimitive<int32_t>(v, member));
      return;
    }
    const nrbf::Object* o = d.DerefClass(v, member, ClassName<M>(), true);
    if (!o) Decoder::Fail(member, "is a null enumeration value");
    const nrbf::Value* raw = d.Member(*o, "value__");
    if (!raw) Decoder::Fail(member, "is an enumeration object without value__");
    out = static_cast<M>(ReadPrimitive<int32_t>(*raw, member));
  } else if constexpr (StringMap<M>) {
    ReadMap(d, v, out, member);
  } else if constexpr (IsListOf<M>::value) {
    ReadList<typename IsListOf<M>::Element>(d, v, out, member);
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    if constexpr (Primitive<E> || StringLike<E>) {
      const nrbf::Object* a = d.Deref(v, member);
      ReadArray<E>(d, a, out, a ? a->values.size() : 0, member);
    } else {
      ReadList<E>(d, v, out, member);
    }
  } else if constexpr (IsShared<M>::value) {
    ReadShared(d, v, out, member);
  }
}

// ---------------------------------------------------------------- allow lists

template <class M> void CollectAllowed(nrbf::AllowList& allow);

struct AllowVisitor {
  nrbf::AllowList* allow;
  template <class M> void operator()(const char*, const M&) { CollectAllowed<M>(*allow); }
};

template <class M> void CollectAllowed(nrbf::AllowList& allow) {
  auto game = [](std::string_view n) { return fmt::format("{}, {}", n, kGameLibrary); };
  if constexpr (Record<M>) {
    if (!allow.insert(game(M::kNrbfName)).second) return;
    M probe = MakeForLoading<M>();
    AllowVisitor v{&allow};
    M::Describe(probe, v);
  } else if constexpr (Enum<M>) {
    allow.insert(game(ClassName<M>()));
  } else if constexpr (StringMap<M>) {
    allow.insert(NamedMap<M> ? game(M::kNrbfName) : MapClassName<M>());
    allow.insert(ComparerName());
    allow.insert(PairName<MapValue<M>>());
    CollectAllowed<MapValue<M>>(allow);
  } else if constexpr (IsListOf<M>::value) {
    allow.insert(ListName<typename IsListOf<M>::Element>());
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    if constexpr (IsShared<E>::value) {
      allow.insert(ListName<typename IsShared<E>::Element>());
      CollectAllowed<typename IsShared<E>::Element>(allow);
    }
  } else if constexpr (IsShared<M>::value) {
    CollectAllowed<typename IsShared<M>::Element>(allow);
  }
}

template <Record T> const nrbf::AllowList& AllowedFor(nrbf::Binding binding) {
  static const nrbf::AllowList strict = [] {
    nrbf::AllowList a;
    CollectAllowed<T>(a);
    return a;
  }();
  static const nrbf::AllowList byName = [] {
    nrbf::AllowList a;
    for (const auto& full : strict) a.insert(nrbf::ClassKey(full));
    return a;
  }();
  return binding == nrbf::Binding::Strict ? strict : byName;
}

// Turns a failure inside an encrypted file into one that says which kind it is.
[[noreturn]] void FailEncrypted(const SaveError& e);

// Decrypts when asked; the single point where key and cipher meet the format.
std::vector<uint8_t> Seal(std::vector<uint8_t> plain, bool encrypt, std::span<const uint8_t> key);
std::vector<uint8_t> Unseal(std::span<const uint8_t> bytes, bool encrypt, std::span<const uint8_t> key);
// The root object, checked to be exactly the record class `name`.
const nrbf::Object& RootOf(Decoder& d, std::string_view name);

}  // namespace detail

template <class T>
struct ReadResult {
  std::optional<T> record;  // set on success
  std::string error;        // the failure's message otherwise
  explicit operator bool() const { return record.has_value(); }
};

class SaveFormat {
 public:
  // Writes `record` as one object-graph stream. With `encrypt`, the stream is
  // encrypted with `key` (32 bytes; default: the run's key from
  // VentrixMain::GetEncryptionKey()) and a fresh vector goes first.
  template <detail::Record T>
  static std::vector<uint8_t> WriteRecord(const T& record, bool encrypt, std::span<const uint8_t> key = {}) {
    detail::Encoder e;
    int32_t rootId = e.NewId();
    e.sink.Header(rootId);
    e.Library();
    detail::WriteRecordBody(e, rootId, record);
    e.Flush();
    e.sink.End();
    return detail::Seal(std::move(e.sink.bytes), encrypt, key);
  }

  // Reads a record written by WriteRecord or by the .NET binary formatter.
  // Throws SaveError when the bytes are not a stream whose root is a T. A plain
  // stream knows classes by class name alone and reads objects of unknown
  // classes as null (logging "SaveData unknown type: <class name>"); an
  // encrypted stream fails as a whole, with a message that says whether the key
  // is wrong, the data is damaged or a class is unknown.
  template <detail::Record T>
  static T DecodeRecord(std::span<const uint8_t> bytes, bool encrypt, std::span<const uint8_t> key = {}) {
    // A plain stream is parsed where it lies.
    std::vector<uint8_t> plain;
    if (encrypt) plain = detail::Unseal(bytes, encrypt, key);
    const std::span<const uint8_t> stream = encrypt ? std::span<const uint8_t>(plain) : bytes;
    const nrbf::Binding binding = encrypt ? nrbf::Binding::Strict : nrbf::Binding::ByClassName;
    try {
      nrbf::Graph g = nrbf::ParseGraph(stream, detail::AllowedFor<T>(binding), binding);
      detail::Decoder d(g);
      const nrbf::Object& root = detail::RootOf(d, T::kNrbfName);
      T out = detail::MakeForLoading<T>();
      detail::ReadRecordBody(d, root, out);
      return out;
    } catch (const SaveError& e) {
      if (encrypt) detail::FailEncrypted(e);
      throw;
    }
  }

  // DecodeRecord without the exception.
  template <detail::Record T>
  static ReadResult<T> ReadRecord(std::span<const uint8_t> bytes, bool encrypt, std::span<const uint8_t> key = {}) {
    ReadResult<T> r;
    try {
      r.record.emplace(DecodeRecord<T>(bytes, encrypt, key));
    } catch (const SaveError& e) {
      r.error = e.what();
    }
    return r;
  }

  // prefix + "_" + key + "." + extension, e.g. "qvsvg01_stats.qvg".
  static std::string FileName(std::string_view key, std::string_view prefix = kDefaultPrefix,
                              std::string_view extension = kDefaultExtension);

  static constexpr std::string_view kDefaultPrefix = "qvsvg01";
  static constexpr std::string_view kDefaultExtension = "qvg";
};

}  // namespace save
