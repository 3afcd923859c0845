/*
 * Writes and parses the .NET binary object graph format. ByteSink appends records to a byte
 * buffer; ParseGraph runs a Parser over an input span and returns a Graph, in which objects refer
 * to one another by id. The Parser keeps its own stack of half-filled objects instead of
 * recursing, and takes each object's values from one shared pool that grows until the end. Only
 * after the message end are references checked and objects pointed at their values. Names and
 * texts in the Graph are views into the input, so those bytes must outlive it. Malformed input
 * ends in a thrown SaveError.
 */
#include "foundation/save/format/Nrbf.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/core/Log.h"
#include "foundation/save/format/SaveError.h"

namespace save::nrbf {

// Width in the stream of one value. 0 means the type is not supported, and the parser tests for
// exactly that before it reads or allocates anything, so a type added here becomes readable
// everywhere at once.
size_t PrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

// The value is kept as raw stream bits, zero-extended to 64. A float therefore sits in the low
// four bytes and is reinterpreted, not converted.
float Value::AsFloat() const {
  uint32_t u = static_cast<uint32_t>(bits);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

double Value::AsDouble() const {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// ---------------------------------------------------------------- ByteSink

void ByteSink::I32(int32_t v) { LittleEndian(static_cast<uint32_t>(v), 4); }
void ByteSink::I64(int64_t v) { LittleEndian(static_cast<uint64_t>(v), 8); }
void ByteSink::F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  I32(static_cast<int32_t>(u));
}
void ByteSink::F64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  I64(static_cast<int64_t>(u));
}
void ByteSink::Primitive(PrimitiveType t, uint64_t bits) { LittleEndian(bits, PrimitiveSize(t)); }
// The length goes out seven bits at a time, lowest first, with the high bit set while more follow:
// 300 becomes 0xAC 0x02. The loop body runs at least once, so an empty string still gets its
// single 0 byte.
void ByteSink::LengthPrefixedString(std::string_view s) {
  auto n = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    bytes.push_back(b);
  } while (n);
  bytes.insert(bytes.end(), s.begin(), s.end());
}
// After the root id come the header id (-1) and the format version, 1 then 0. ReadHeader refuses
// any other version.
void ByteSink::Header(int32_t rootId) {
  Record(RecordType::SerializedStreamHeader);
  I32(rootId);
  I32(-1);
  I32(1);
  I32(0);
}
void ByteSink::Library(int32_t id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  I32(id);
  LengthPrefixedString(name);
}
// The order matters, as ReadClass reads it back the same way: all names, all type bytes, then the
// extra information of the types that have some, and the class's own library id last. The count
// comes from memberNames alone, so types must have the same length.
void ByteSink::ClassHeader(int32_t id, std::string_view name, const std::vector<std::string>& memberNames,
                           const std::vector<MemberType>& types, int32_t gameLibraryId, bool system) {
  Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  I32(id);
  LengthPrefixedString(name);
  I32(static_cast<int32_t>(memberNames.size()));
  for (const auto& m : memberNames) LengthPrefixedString(m);
  for (const auto& t : types) U8(static_cast<uint8_t>(t.binary));
  for (const auto& t : types) {
    switch (t.binary) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: LengthPrefixedString(t.className); break;
      case BinaryType::Class: LengthPrefixedString(t.className); I32(gameLibraryId); break;
      default: break;
    }
  }
  if (!system) I32(gameLibraryId);
}
void ByteSink::ClassWithId(int32_t id, int32_t metadataId) {
  Record(RecordType::ClassWithId);
  I32(id);
  I32(metadataId);
}
void ByteSink::String(int32_t id, std::string_view s) {
  Record(RecordType::BinaryObjectString);
  I32(id);
  LengthPrefixedString(s);
}
void ByteSink::Reference(int32_t id) {
  Record(RecordType::MemberReference);
  I32(id);
}
// Picks the shortest record for the run: 1 is a plain null, 255 still fits the one-byte count, 256
// needs the four-byte one. Nothing is written for 0, since FillSlot rejects an empty run. It also
// rejects runs of two or more outside arrays.
void ByteSink::NullRun(uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    U8(static_cast<uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    I32(static_cast<int32_t>(count));
  }
}

// ---------------------------------------------------------------- parsing

size_t ClassInfo::IndexOf(std::string_view member) const {
  // ReadMemberNames fills byName only for classes with more than kLinearMembers members; smaller
  // ones are searched in order. SIZE_MAX means there is no such member.
  if (byName.empty()) {
    for (size_t i = 0; i < memberNames.size(); ++i)
      if (memberNames[i] == member) return i;
    return SIZE_MAX;
  }
  auto it = std::lower_bound(byName.begin(), byName.end(), member,
                             [&](uint32_t i, std::string_view m) { return memberNames[i] < m; });
  return it != byName.end() && memberNames[*it] == member ? *it : SIZE_MAX;
}

std::string ClassInfo::FullName() const {
  std::string out(name);
  if (!library.empty()) out.append(", ").append(library);
  return out;
}

// The dense table stores the object index plus one, so that 0 can mean "not defined". Negative ids
// and ids above denseLimit live in the hash map, which stores the plain index. The returned
// pointer lasts only until objects grows.
const Object* Graph::Find(int32_t id) const {
  if (id > 0 && id <= denseLimit) {
    const auto i = static_cast<size_t>(id);
    return i < dense.size() && dense[i] ? &objects[dense[i] - 1] : nullptr;
  }
  auto it = index.find(id);
  return it == index.end() ? nullptr : &objects[it->second];
}

namespace {

// Hands ClassKey(name) to `emit` in pieces (views of `name`); `emit` returns
// false to stop.
template <class Emit> void ForEachKeyPiece(std::string_view name, Emit&& emit) {
  // Inside generic brackets, odd depths hold argument lists and even depths one
  // argument, "Type, Library": a comma at an even depth (or at the top) starts a
  // library name, which runs to the argument's closing bracket. Library names
  // hold no brackets.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Worked example: in "A[[B, L],[C, L]]" the comma after B is at depth 2, so "A[[B" is emitted
    // and ", L" skipped. The comma between the arguments is at depth 1 and stays. The result is
    // "A[[B],[C]]".
    if (c == ',' && depth % 2 == 0) {
      if (!emit(name.substr(start, i - start))) return;
      const size_t close = name.find(']', i + 1);
      start = close == std::string_view::npos ? name.size() : close;
      // The loop's ++i then lands on the closing bracket itself, so the depth is still lowered for
      // it.
      i = start - 1;
      continue;
    }
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
  }
  emit(name.substr(start));
}

}  // namespace

std::string ClassKey(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  ForEachKeyPiece(name, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

// Gives the same answer as ClassKey(name) == key without building the string. While the pieces
// match, n cannot pass key.size(), so substr stays in range; the final length test refuses a key
// that has text left over.
bool ClassKeyIs(std::string_view key, std::string_view name) {
  size_t n = 0;
  bool same = true;
  ForEachKeyPiece(name, [&](std::string_view piece) {
    same = key.substr(n, piece.size()) == piece;
    n += piece.size();
    return same;
  });
  return same && n == key.size();
}

namespace {

[[noreturn]] void Fail(size_t at, const std::string& what) {
  throw SaveError(fmt::format("Save data is not a valid object graph: {} (at byte {}).", what, at));
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : m_b(b) {}
  size_t Pos() const { return m_pos; }
  size_t Left() const { return m_b.size() - m_pos; }
  // Compares with the bytes left rather than adding n to the position, so a huge n cannot wrap
  // around.
  void Need(size_t n) const {
    if (n > Left()) Fail(m_pos, fmt::format("{} bytes needed, {} left", n, Left()));
  }
  uint8_t U8() {
    Need(1);
    return m_b[m_pos++];
  }
  // Reads n bytes as a little-endian number, zero-extended. The byte loop at the end serves
  // big-endian machines and gives the same value as the direct loads.
  uint64_t Bits(size_t n) {
    Need(n);
    const uint8_t* p = m_b.data() + m_pos;
    m_pos += n;
    if constexpr (std::endian::native == std::endian::little) {
      // One load of the width asked for.
      switch (n) {
        case 1: return *p;
        case 2: return Load<uint16_t>(p);
        case 4: return Load<uint32_t>(p);
        case 8: return Load<uint64_t>(p);
        default: break;
      }
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
  // memcpy, because values in the stream are not aligned.
  template <class U> static uint64_t Load(const uint8_t* p) {
    U u;
    std::memcpy(&u, p, sizeof u);
    return u;
  }
  // A count that must be >= 0 and at most `perByte`-scaled bytes left.
  uint32_t Count(const char* what, size_t minBytesEach) {
    // Passing 0 for minBytesEach skips the size test; callers do so where few bytes may stand for
    // many elements, or where the element size is not known yet, and check the count themselves.
    // The product is 64-bit so it cannot overflow. Errors name the position of the count, four
    // bytes back.
    int32_t n = I32();
    if (n < 0) Fail(m_pos - 4, fmt::format("negative {} {}", what, n));
    if (minBytesEach > 0 && static_cast<uint64_t>(n) * minBytesEach > Left())
      Fail(m_pos - 4, fmt::format("{} {} exceeds the {} bytes left", what, n, Left()));
    return static_cast<uint32_t>(n);
  }
  // A view of the input: the graph's strings and names stay where they lie.
  std::string_view String() {
    size_t at = m_pos;
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail(at, "string length prefix longer than 5 bytes");
      uint8_t b = U8();
      len |= static_cast<uint32_t>(b & 0x7F) << shift;
      // The fifth byte may carry only three more bits, which keeps the length within 31 bits (28 +
      // 3); a continuation bit there fails too.
      if (shift == 28 && (b & 0xF8)) Fail(at, "string length out of range");
      if (!(b & 0x80)) break;
    }
    Need(len);
    std::string_view s(reinterpret_cast<const char*>(m_b.data() + m_pos), len);
    m_pos += len;
    return s;
  }

 private:
  std::span<const uint8_t> m_b;
  size_t m_pos = 0;
};

// An object whose values are still being read, with the slot to fill next.
struct Frame {
  uint32_t object;  // index into graph.objects
  uint32_t next = 0;
};

// Serves one parse: Run moves the graph out at the end. Indices into objects and slots are passed
// around instead of references, because both vectors may reallocate whenever an object is added.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const AllowList& allow, Binding binding, const ParseLimits& limits)
      : m_r(bytes), m_allow(allow), m_binding(binding), m_limits(limits),
        m_slotBudget(bytes.size() * limits.slotsPerByte + limits.slotFloor) {
    m_g.binding = binding;
    // Every object record takes at least 5 bytes; the cap keeps a large hostile
    // input from reserving more than it proves.
    const size_t guess = std::min<size_t>(bytes.size() / 16, 1u << 16);
    m_g.objects.reserve(guess);
    m_g.slots.reserve(2 * guess);
    m_refs.reserve(guess);
    // Ids written in sequence stay below this (see above); the table costs no
    // more than the input's own size.
    m_g.denseLimit = static_cast<int32_t>(std::min<size_t>(bytes.size() / 4 + 16, std::numeric_limits<int32_t>::max()));
    m_g.dense.reserve(std::min<size_t>(static_cast<size_t>(m_g.denseLimit) + 1, 2 * guess + 16));
  }

  // With an empty stack the next byte starts a top-level record; otherwise the topmost object gets
  // its next value. A message end is thus accepted only when no object is half filled.
  Graph Run() {
    ReadHeader();
    bool ended = false;
    while (!ended) {
      if (m_stack.empty()) {
        size_t at = m_r.Pos();
        auto rt = static_cast<RecordType>(m_r.U8());
        if (rt == RecordType::MessageEnd) {
          ended = true;
          continue;
        }
        if (rt == RecordType::BinaryLibrary) {
          ReadLibrary();
          continue;
        }
        Value v;
        if (!ReadObjectRecord(rt, at, v, /*topLevel=*/true)) Fail(at, fmt::format("record type {} is not allowed at the top level", int(rt)));
        continue;
      }
      Frame& f = m_stack.back();
      Object& o = m_g.objects[f.object];
      // The parent's position was moved on before this object was pushed, so popping is all that
      // is needed to resume it.
      if (f.next >= o.slotCount) {
        m_stack.pop_back();
        continue;
      }
      FillSlot(f);
    }
    if (m_r.Left() != 0) Fail(m_r.Pos(), fmt::format("{} bytes after the end of the message", m_r.Left()));
    // Checked only now because an object may be referenced before its record appears. The stored
    // position points at the reference, not at the end of the input.
    for (auto& [id, at] : m_refs)
      if (!m_g.Find(id)) Fail(at, fmt::format("reference to object {} that is never defined", id));
    if (!m_g.Find(m_g.rootId)) Fail(0, fmt::format("root object {} is never defined", m_g.rootId));
    // The pool is complete: point every object at its values.
    for (auto& o : m_g.objects) o.values = std::span<Value>(m_g.slots.data() + o.firstSlot, o.slotCount);
    // m_g is a member, so a plain return would not move it.
    return std::move(m_g);
  }

 private:
  void ReadHeader() {
    if (m_r.U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) Fail(0, "missing stream header");
    m_g.rootId = m_r.I32();
    m_r.I32();  // header id: unused by single-message streams
    // Offset 9 in the error is where the version starts: one type byte, then two four-byte ids.
    int32_t major = m_r.I32(), minor = m_r.I32();
    if (major != 1 || minor != 0) Fail(9, fmt::format("unsupported format version {}.{}", major, minor));
    if (m_g.rootId == 0) Fail(1, "root id 0");
  }

  void ReadLibrary() {
    size_t at = m_r.Pos();
    int32_t id = m_r.I32();
    std::string_view name = m_r.String();
    if (id == 0 || !m_libraries.emplace(id, name).second) Fail(at, fmt::format("library id {} repeated or zero", id));
  }

  // Unlike object references, a library must be defined before the record that names it, so a miss
  // fails at once.
  std::string_view Library(int32_t id, size_t at) {
    auto it = m_libraries.find(id);
    if (it == m_libraries.end()) Fail(at, fmt::format("library {} is not defined", id));
    return it->second;
  }

  // The budget covers the whole parse and is charged before the memory is taken. Without it a few
  // bytes could claim an array of two billion elements, as its nulls need no bytes of their own.
  void Reserve(size_t slots, size_t at) {
    if (slots > m_slotBudget) Fail(at, "more values than the input size allows");
    m_slotBudget -= slots;
  }

  // Gives `o` n fresh null values in the pool; o.values is set when the parse
  // ends, as the pool still grows until then.
  void NewSlots(uint32_t objIdx, size_t n) {
    // Slot positions are kept as 32-bit numbers. Growing the pool invalidates every reference
    // obtained from Slot and every pointer into it.
    if (m_g.slots.size() + n > std::numeric_limits<uint32_t>::max()) Fail(m_r.Pos(), "more values than a graph holds");
    Object& o = m_g.objects[objIdx];
    o.firstSlot = static_cast<uint32_t>(m_g.slots.size());
    o.slotCount = static_cast<uint32_t>(n);
    m_g.slots.resize(m_g.slots.size() + n);
  }
  Value& Slot(uint32_t objIdx, uint32_t slot) { return m_g.slots[m_g.objects[objIdx].firstSlot + slot]; }

  // Registers a new object (built in place) and returns its index.
  uint32_t AddObject(Object::Kind kind, int32_t id, size_t at) {
    if (id == 0) Fail(at, "object id 0");
    auto idx = static_cast<uint32_t>(m_g.objects.size());
    bool fresh;
    if (id > 0 && id <= m_g.denseLimit) {
      const auto i = static_cast<size_t>(id);
      // At least doubles the table, so ids that arrive in ascending order do not cause a
      // reallocation each time. New entries are 0, meaning undefined.
      if (i >= m_g.dense.size()) m_g.dense.resize(std::max({i + 1, 2 * m_g.dense.size(), m_g.dense.capacity()}), 0);
      fresh = m_g.dense[i] == 0;
      if (fresh) m_g.dense[i] = idx + 1;
    } else {
      fresh = m_g.index.emplace(id, idx).second;
    }
    // A second definition would make references ambiguous, so the first repeat ends the parse.
    if (!fresh) Fail(at, fmt::format("object id {} defined twice", id));
    Object& o = m_g.objects.emplace_back();
    o.kind = kind;
    o.id = id;
    return idx;
  }

  // An object without slots has nothing to fill and takes no frame. A parent keeps its frame until
  // its child is complete, even when the child was its last value, so a chain of 100 objects
  // written one inside the other is 100 deep.
  void Push(uint32_t idx, size_t at) {
    if (m_g.objects[idx].slotCount == 0) return;
    if (m_stack.size() >= m_limits.maxDepth) Fail(at, "objects nested too deeply");
    m_stack.push_back(Frame{idx});
  }

  // Reads what follows a type byte for the types that carry more. Only the primitive type is kept;
  // class names are read to get past them, and a library id must already be defined.
  SlotType ReadAdditional(BinaryType bt, size_t at) {
    SlotType t;
    t.binary = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = static_cast<PrimitiveType>(m_r.U8());
        if (PrimitiveSize(t.primitive) == 0) Fail(at, fmt::format("unsupported primitive type {}", int(t.primitive)));
        break;
      case BinaryType::SystemClass: m_r.String(); break;
      case BinaryType::Class:
        m_r.String();
        Library(m_r.I32(), at);
        break;
      case BinaryType::String: case BinaryType::Object: case BinaryType::ObjectArray: case BinaryType::StringArray: break;
      default: Fail(at, fmt::format("unknown member type {}", int(bt)));
    }
    return t;
  }

  // Class records with member types. Returns the new object's index.
  uint32_t ReadClass(bool system, size_t at) {
    ClassInfo ci;
    int32_t id = m_r.I32();
    ci.name = m_r.String();
    uint32_t n = m_r.Count("member count", 2);  // a name and a type byte each
    Reserve(n, at);
    ReadMemberNames(ci, n, at);
    // All type bytes come first, then each type's additional information.
    ci.memberTypes.resize(n);
    for (auto& t : ci.memberTypes) t.binary = static_cast<BinaryType>(m_r.U8());
    // The types must be walked in the same order as their type bytes, since nothing in the stream
    // marks which extra information belongs to which member.
    for (auto& t : ci.memberTypes) t = ReadAdditional(t.binary, at);
    if (!system) ci.library = Library(m_r.I32(), at);
    // Comes before the object is registered, so under strict binding an unknown class stops the
    // parse before any object of it exists.
    CheckAllowed(ci, at);
    auto classIdx = static_cast<int32_t>(m_g.classes.size());
    m_g.classes.push_back(std::move(ci));
    const uint32_t idx = AddObject(Object::Kind::Class, id, at);
    m_g.objects[idx].classInfo = classIdx;
    NewSlots(idx, n);
    return idx;
  }

  // Fails at the first name that repeats an earlier one.
  void ReadMemberNames(ClassInfo& ci, uint32_t n, size_t at) {
    auto repeated = [&](std::string_view name) { Fail(at, "member name repeated: " + eng::Log::Escape(name)); };
    ci.memberNames.reserve(n);
    // Comparing each name with all earlier ones is cheap for a few members but grows with the
    // square of their number, so larger classes use a hash set.
    if (n <= ClassInfo::kLinearMembers) {
      for (uint32_t i = 0; i < n; ++i) {
        std::string_view name = m_r.String();
        if (std::find(ci.memberNames.begin(), ci.memberNames.end(), name) != ci.memberNames.end()) repeated(name);
        ci.memberNames.push_back(name);
      }
      return;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      std::string_view name = m_r.String();
      if (!seen.insert(name).second) repeated(name);
      ci.memberNames.push_back(name);
    }
    // Sorts indices, not names: memberNames must keep the stream's order, because slot i belongs
    // to member i. Names b, a, c would give the indices 1, 0, 2.
    ci.byName.resize(n);
    for (uint32_t i = 0; i < n; ++i) ci.byName[i] = i;
    std::sort(ci.byName.begin(), ci.byName.end(), [&](uint32_t a, uint32_t b) { return ci.memberNames[a] < ci.memberNames[b]; });
  }

  // The allow list must hold keys of the form the binding uses: names without libraries for
  // ByClassName, the full name otherwise. Outside strict binding an unknown class is only marked,
  // and its values are still read, as the stream cannot be followed past it otherwise.
  void CheckAllowed(ClassInfo& ci, size_t at) {
    ci.key = m_binding == Binding::ByClassName ? ClassKey(ci.name) : ci.FullName();
    if (m_allow.count(ci.key)) return;
    if (m_binding == Binding::Strict)
      throw UnknownClassError(fmt::format("Save data names an unknown class {} (at byte {}).", eng::Log::Escape(ci.FullName()), at),
                              std::string(ci.name));
    ci.allowed = false;
  }

  uint32_t ReadClassWithId(size_t at) {
    int32_t id = m_r.I32();
    int32_t meta = m_r.I32();
    // The metadata id names an earlier object, not a class. That object may itself come from a
    // record like this one, since both share one class entry.
    const Object* m = m_g.Find(meta);
    if (!m || m->kind != Object::Kind::Class) Fail(at, fmt::format("class metadata {} is not a class defined earlier", meta));
    // Copied out now because AddObject may reallocate objects and leave m dangling.
    const int32_t classInfo = m->classInfo;
    size_t n = m_g.classes[static_cast<size_t>(classInfo)].memberNames.size();
    Reserve(n, at);
    const uint32_t idx = AddObject(Object::Kind::Class, id, at);
    m_g.objects[idx].classInfo = classInfo;
    NewSlots(idx, n);
    return idx;
  }

  uint32_t ReadPrimitiveArray(int32_t id, uint32_t length, PrimitiveType t, size_t at) {
    size_t size = PrimitiveSize(t);
    if (size == 0) Fail(at, fmt::format("unsupported primitive type {}", int(t)));
    // Elements have a fixed width, so the length can be tested before any memory is taken: 1000
    // eight-byte values need 8000 bytes left.
    if (static_cast<uint64_t>(length) * size > m_r.Left()) Fail(at, "array longer than the bytes left");
    Reserve(length, at);
    const uint32_t idx = AddObject(Object::Kind::PrimitiveArray, id, at);
    m_g.objects[idx].elementType = t;
    NewSlots(idx, length);
    // Taken after NewSlots, and usable through the loop because reading bits does not grow the
    // pool.
    Value* v = m_g.slots.data() + m_g.objects[idx].firstSlot;
    for (size_t i = 0; i < length; ++i, ++v) {
      v->kind = Value::Kind::Primitive;
      v->primitive = t;
      v->bits = m_r.Bits(size);
    }
    return idx;
  }

  uint32_t NewObjectArray(int32_t id, uint32_t length, size_t at) {
    Reserve(length, at);
    const uint32_t idx = AddObject(Object::Kind::ObjectArray, id, at);
    NewSlots(idx, length);
    return idx;
  }

  // Reads an object-bearing record whose type byte is already consumed. Sets `out`
  // to a reference to it. Returns false when `rt` is not such a record.
  bool ReadObjectRecord(RecordType rt, size_t at, Value& out, bool topLevel) {
    uint32_t idx = 0;
    bool children = true;
    switch (rt) {
      case RecordType::ClassWithId: idx = ReadClassWithId(at); break;
      case RecordType::SystemClassWithMembersAndTypes: idx = ReadClass(true, at); break;
      case RecordType::ClassWithMembersAndTypes: idx = ReadClass(false, at); break;
      case RecordType::BinaryObjectString: {
        const int32_t id = m_r.I32();
        const std::string_view text = m_r.String();
        idx = AddObject(Object::Kind::String, id, at);
        m_g.objects[idx].text = text;
        children = false;
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t id = m_r.I32();
        // The element type comes after the length, so ReadPrimitiveArray does the size check.
        uint32_t len = m_r.Count("array length", 0);
        auto t = static_cast<PrimitiveType>(m_r.U8());
        idx = ReadPrimitiveArray(id, len, t, at);
        children = false;
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t id = m_r.I32();
        uint32_t len = m_r.Count("array length", 0);
        idx = NewObjectArray(id, len, at);
        break;
      }
      case RecordType::BinaryArray: {
        int32_t id = m_r.I32();
        uint8_t shape = m_r.U8();
        int32_t rank = m_r.I32();
        if (shape != 0 || rank != 1) Fail(at, fmt::format("only single-dimension arrays are supported (shape {}, rank {})", shape, rank));
        uint32_t len = m_r.Count("array length", 0);
        auto bt = static_cast<BinaryType>(m_r.U8());
        SlotType t = ReadAdditional(bt, at);
        // Primitive elements follow as bare values with no record bytes, so they are read here in
        // one go; other elements are records and are filled through the stack.
        if (bt == BinaryType::Primitive) {
          idx = ReadPrimitiveArray(id, len, t.primitive, at);
          children = false;
        } else {
          idx = NewObjectArray(id, len, at);
        }
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        Fail(at, "class records without member types are not supported");
      default:
        return false;
    }
    (void)topLevel;
    out = Value{};
    out.kind = Value::Kind::Reference;
    // Refers by id, the same form a reference record gives, so users of the graph need not tell an
    // inline object from a referenced one.
    out.ref = m_g.objects[idx].id;
    // Pushed last, when the object has its slots; its values are the next thing in the stream.
    if (children) Push(idx, at);
    return true;
  }

  void FillSlot(Frame& f) {
    // Copy what is needed: pushing may reallocate m_stack and objects.
    const uint32_t objIdx = f.object;
    const uint32_t slot = f.next;
    const Object& o = m_g.objects[objIdx];
    size_t at = m_r.Pos();
    if (o.kind == Object::Kind::Class) {
      const SlotType t = m_g.classes[static_cast<size_t>(o.classInfo)].memberTypes[slot];
      // A primitive member has no record type byte in front of it, so it must be handled before
      // one is read.
      if (t.binary == BinaryType::Primitive) {
        // Written in place: the pool does not grow here.
        Value& v = Slot(objIdx, slot);
        v.bits = m_r.Bits(PrimitiveSize(t.primitive));
        v.kind = Value::Kind::Primitive;
        v.primitive = t.primitive;
        m_stack.back().next++;
        return;
      }
    }
    RecordType rt;
    // Library records may stand directly before a value. They fill no slot, so they are consumed
    // here and the error position moves on to the record that does.
    for (;;) {
      rt = static_cast<RecordType>(m_r.U8());
      if (rt != RecordType::BinaryLibrary) break;
      ReadLibrary();
      at = m_r.Pos();
    }
    const bool inArray = o.kind == Object::Kind::ObjectArray;
    Value v;
    switch (rt) {
      case RecordType::ObjectNull:
        // Fresh slots are null already, so a null needs only the step forward.
        m_stack.back().next++;
        return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!inArray) Fail(at, "a run of nulls outside an array");
        uint32_t n = rt == RecordType::ObjectNullMultiple256 ? m_r.U8() : m_r.Count("null run", 0);
        size_t left = m_g.objects[objIdx].slotCount - slot;
        // A run of 0 would fill nothing, and one past the end would leave the position beyond the
        // array: with 10 elements and 7 filled, at most 3 are accepted.
        if (n == 0 || n > left) Fail(at, fmt::format("null run of {} with {} elements left", n, left));
        m_stack.back().next += n;
        return;
      }
      case RecordType::MemberReference: {
        const int32_t ref = m_r.I32();
        // The target may not exist yet; Run checks it at the end.
        m_refs.emplace_back(ref, at);
        Value& r = Slot(objIdx, slot);
        r.kind = Value::Kind::Reference;
        r.ref = ref;
        m_stack.back().next++;
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        auto t = static_cast<PrimitiveType>(m_r.U8());
        if (PrimitiveSize(t) == 0) Fail(at, fmt::format("unsupported primitive type {}", int(t)));
        v.kind = Value::Kind::Primitive;
        v.primitive = t;
        v.bits = m_r.Bits(PrimitiveSize(t));
        break;
      }
      default: {
        // Advance the parent first: the new object's frame goes on top of it.
        m_stack.back().next++;
        if (!ReadObjectRecord(rt, at, v, false)) Fail(at, fmt::format("record type {} is not allowed here", int(rt)));
        // The slot is looked up only after the read, which may have moved the pool; f and o may be
        // dangling by now as well.
        Slot(objIdx, slot) = v;
        return;
      }
    }
    m_stack.back().next++;
    Slot(objIdx, slot) = v;
  }

  Reader m_r;
  // Held by reference, so the list must live as long as the parser; ParseGraph uses both within
  // one call.
  const AllowList& m_allow;
  Binding m_binding;
  ParseLimits m_limits;
  size_t m_slotBudget;
  Graph m_g;
  std::vector<Frame> m_stack;
  std::unordered_map<int32_t, std::string_view> m_libraries;
  // Each referenced id with the position it was read at, for the final check in Run.
  std::vector<std::pair<int32_t, size_t>> m_refs;
};

}  // namespace

Graph ParseGraph(std::span<const uint8_t> bytes, const AllowList& allow, Binding binding, const ParseLimits& limits) {
  // Tested before the Parser is built, as its constructor already reserves memory in proportion to
  // the input.
  if (bytes.size() > limits.maxInputBytes)
    throw SaveError(fmt::format("Save data is too large ({} bytes, limit {}).", bytes.size(), limits.maxInputBytes));
  return Parser(bytes, allow, binding, limits).Run();
}

}  // namespace save::nrbf
