#pragma once
// Nrbf: the binary object-graph format of the .NET binary formatter ([MS-NRBF]),
// as far as the save records need it.
//
// ByteSink writes records the way the runtime's formatter lays them out.
// ParseGraph reads a stream into a flat, validated object graph; it treats the
// input as hostile: every length and count is bounded by the bytes left, the
// total number of value slots is bounded by the input size, nesting is walked
// with an explicit stack (never recursion on input), object ids are unique and
// every reference must resolve, and only classes on the caller's allow list are
// accepted. Any fault throws save::SaveError.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/save/format/SaveError.h"

namespace save::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0, Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9, SByte = 10,
  Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

// Size in bytes of a fixed-size primitive; 0 for the ones the save layer refuses
// (Char, Decimal and unknown codes).
size_t PrimitiveSize(PrimitiveType t);

// The core library's display name, used in generic argument lists.
inline constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A member's declared type: kind, primitive code and, for classes, the class name
// and whether it lives in the game library (else in the core library).
struct MemberType {
  BinaryType binary = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;
  bool gameLibrary = false;
};

// ---------------------------------------------------------------- writing

class ByteSink {
 public:
  std::vector<uint8_t> bytes;

  void U8(uint8_t v) { bytes.push_back(v); }
  // The low `n` bytes of v, little-endian.
  void LittleEndian(uint64_t v, size_t n) {
    const size_t at = bytes.size();
    bytes.resize(at + n);
    for (size_t i = 0; i < n; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void I32(int32_t v);
  void I64(int64_t v);
  void F32(float v);
  void F64(double v);
  void Primitive(PrimitiveType t, uint64_t bits);  // the low PrimitiveSize(t) bytes of bits
  void LengthPrefixedString(std::string_view s);
  void Record(RecordType r) { U8(static_cast<uint8_t>(r)); }

  void Header(int32_t rootId);
  void Library(int32_t id, std::string_view name);
  // ClassWithMembersAndTypes (game library) or SystemClassWithMembersAndTypes.
  void ClassHeader(int32_t id, std::string_view name, const std::vector<std::string>& memberNames,
                   const std::vector<MemberType>& types, int32_t gameLibraryId, bool system);
  void ClassWithId(int32_t id, int32_t metadataId);
  void String(int32_t id, std::string_view s);
  void Reference(int32_t id);
  void Null() { Record(RecordType::ObjectNull); }
  void NullRun(uint32_t count);  // ObjectNullMultiple256 / ObjectNullMultiple
  void End() { Record(RecordType::MessageEnd); }
};

// ---------------------------------------------------------------- reading

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  int32_t ref = 0;
  uint64_t bits = 0;  // primitive payload, little-endian bits zero extended

  bool IsNull() const { return kind == Kind::Null; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const { return (bits & 0xFF) != 0; }
};

// The declared type of a member as the reader keeps it: what FillSlot needs to
// read the value (a class name given for it is checked and dropped).
struct SlotType {
  BinaryType binary = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
};

// Names view the parsed input (see Graph).
struct ClassInfo {
  std::string_view name;
  std::string_view library;  // empty for core-library classes
  std::vector<std::string_view> memberNames;
  std::vector<SlotType> memberTypes;
  // Member indices in name order, for classes of more than kLinearMembers
  // members (smaller ones are searched in place).
  std::vector<uint32_t> byName;
  bool allowed = true;  // false: an unknown class kept only to be read as null
  std::string key;      // what the allow list matched: ClassKey(name), or FullName() in Strict

  static constexpr size_t kLinearMembers = 32;
  // The member called `member`, or SIZE_MAX.
  size_t IndexOf(std::string_view member) const;
  std::string FullName() const;
};

// A class name with every library name taken out, generic arguments included:
// "List`1[[cSaveDataLevel, Assembly-CSharp, Version=0.0.0.0, ...]]" becomes
// "List`1[[cSaveDataLevel]]" and "cFoo, Lib" becomes "cFoo".
std::string ClassKey(std::string_view name);
// ClassKey(name) == key, without building the key.
bool ClassKeyIs(std::string_view key, std::string_view name);

struct Object {
  enum class Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray };
  Kind kind = Kind::Class;
  int32_t id = 0;
  int32_t classInfo = -1;                            // Class
  std::string_view text;                             // String, in the parsed input
  PrimitiveType elementType = PrimitiveType::None;   // PrimitiveArray
  std::span<Value> values;                           // members or elements, in Graph::slots
  uint32_t firstSlot = 0;                            // where `values` start in Graph::slots
  uint32_t slotCount = 0;                            // values.size(), known while the pool still grows
};

enum class Binding {
  // The class binder of plain files: classes are known by their class name
  // alone (the library a file names is ignored), and an object of an unknown
  // class is parsed, marked !allowed and read later as null.
  ByClassName,
  // Encrypted files: library and class name together, and an unknown class
  // fails the parse with UnknownClassError.
  Strict,
};

// Every object's values live in one pool, so a graph is moved, never copied
// (a copy's objects would still point into the original's pool). Strings and
// names are views of the parsed input: the bytes must outlive the graph.
struct Graph {
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  Binding binding = Binding::Strict;
  int32_t rootId = 0;
  std::vector<Object> objects;
  std::vector<ClassInfo> classes;
  std::vector<Value> slots;
  // Object id -> objects[] + 1 (0: none) for ids up to denseLimit, as writers
  // number objects 1, 2, 3...; other ids in `index`.
  std::vector<uint32_t> dense;
  int32_t denseLimit = 0;
  std::unordered_map<int32_t, uint32_t> index;

  const Object* Find(int32_t id) const;
  const ClassInfo& ClassOf(const Object& o) const { return classes[static_cast<size_t>(o.classInfo)]; }
};

struct ParseLimits {
  size_t maxInputBytes = 64u << 20;
  uint32_t maxDepth = 32;
  // Value slots (members + elements) allowed per input byte, plus a floor.
  size_t slotsPerByte = 8;
  size_t slotFloor = 4096;
};

// Member and class names are looked up by string_view, without building a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Allowed classes, as ClassInfo::key has them for the binding in use.
using AllowList = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// The one failure that is not damage: a well-formed stream naming a class this
// reader does not know (Strict binding only).
class UnknownClassError : public SaveError {
 public:
  UnknownClassError(const std::string& message, std::string className)
      : SaveError(message), m_className(std::move(className)) {}
  const std::string& ClassName() const { return m_className; }

 private:
  std::string m_className;
};

// Parses one stream (see Binding). Classes without member types
// (ClassWithMembers, the system form too) and arrays other than
// single-dimension, zero-based ones are refused.
Graph ParseGraph(std::span<const uint8_t> bytes, const AllowList& allow, Binding binding,
                 const ParseLimits& limits = {});

}  // namespace save::nrbf
