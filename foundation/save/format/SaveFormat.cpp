/*
 * Holds the parts of the save codec that need no record type, so the header's templates can share
 * them. On reading, the templates turn graph values into objects through Deref and DerefClass, and
 * RootOf starts that walk at the graph's root. Seal is the last step of a write and Unseal the
 * first step of an encrypted read. FailEncrypted rewords errors raised after decryption has
 * succeeded.
 */
#include "foundation/save/format/SaveFormat.h"

#include "engine/core/Log.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/StreamEncryption.h"

namespace save {

namespace detail {

const nrbf::Object* Decoder::Deref(const nrbf::Value& v, const char* member) {
  if (v.kind == nrbf::Value::Kind::Null) return nullptr;
  if (v.kind != nrbf::Value::Kind::Reference) Fail(member, "holds a primitive where an object belongs");
  const nrbf::Object* o = graph.Find(v.ref);
  if (!o) Fail(member, "refers to a missing object");
  // Only class objects carry a class to check; strings and arrays pass through, and the caller
  // tests their kind.
  if (o->kind == nrbf::Object::Kind::Class && !graph.ClassOf(*o).allowed) {
    if (m_reportedUnknown.insert(o->id).second) eng::Log::Error("SaveData unknown type: " + eng::Log::Escape(graph.ClassOf(*o).name));
    return nullptr;
  }
  return o;
}

const nrbf::Object* Decoder::DerefClass(const nrbf::Value& v, const char* member, std::string_view name, bool gameLibrary) {
  const nrbf::Object* o = Deref(v, member);
  if (!o) return nullptr;
  if (o->kind != nrbf::Object::Kind::Class) Fail(member, fmt::format("is not an object of {}", name));
  const nrbf::ClassInfo& ci = graph.ClassOf(*o);
  // Most objects of a class are asked for under the same name: compare that
  // before working the name's key out again.
  Matched& last = m_matched[static_cast<size_t>(o->classInfo)];
  // A fresh entry has a null name and size 0, so the last test keeps it from matching an empty
  // view.
  if (last.name == name.data() && last.size == name.size() && last.gameLibrary == gameLibrary && last.name) return o;
  // By class name the library is ignored, so gameLibrary matters only in the strict case, where
  // core-library classes have an empty library.
  const bool same = graph.binding == nrbf::Binding::ByClassName
                        ? nrbf::ClassKeyIs(ci.key, name)
                        : ci.name == name && ci.library == (gameLibrary ? kGameLibrary : std::string_view());
  if (!same) Fail(member, fmt::format("is a {}, not a {}", eng::Log::Escape(ci.FullName()), name));
  // Stored only after a match, so a mismatch fails each time it is met.
  last.name = name.data();
  last.size = name.size();
  last.gameLibrary = gameLibrary;
  return o;
}

const nrbf::Object& RootOf(Decoder& d, std::string_view name) {
  // Wrapping the root id in a reference value puts the root through the same null, unknown-class
  // and name checks as a member.
  nrbf::Value root;
  root.kind = nrbf::Value::Kind::Reference;
  root.ref = d.graph.rootId;
  const nrbf::Object* o = d.DerefClass(root, "(root)", name, true);
  if (!o) throw SaveError(fmt::format("Save data holds no {} (the root object is null or of an unknown class).", name));
  return *o;
}

std::vector<uint8_t> Seal(std::vector<uint8_t> plain, bool encrypt, std::span<const uint8_t> key) {
  if (!encrypt) return plain;
  // An empty key span selects the run's key; Unseal must choose the same way for the two to pair
  // up.
  if (key.empty()) return Ventrix::Crypto::StreamEncryption::Encrypt(Ventrix::Base::Runtime::VentrixMain::GetEncryptionKey(), plain);
  return Ventrix::Crypto::StreamEncryption::Encrypt(key, plain);
}

std::vector<uint8_t> Unseal(std::span<const uint8_t> bytes, bool encrypt, std::span<const uint8_t> key) {
  if (!encrypt) return {bytes.begin(), bytes.end()};
  if (key.empty()) return Ventrix::Crypto::StreamEncryption::Decrypt(Ventrix::Base::Runtime::VentrixMain::GetEncryptionKey(), bytes);
  return Ventrix::Crypto::StreamEncryption::Decrypt(key, bytes);
}

void FailEncrypted(const SaveError& e) {
  // The unknown-class case is tested first because that error is also a SaveError and would
  // otherwise be reported as damage.
  if (const auto* unknown = dynamic_cast<const nrbf::UnknownClassError*>(&e))
    throw SaveError(fmt::format("Encrypted save data names an unknown class, {}; the whole file is refused.",
                                eng::Log::Escape(unknown->ClassName())));
  throw SaveError(std::string("Encrypted save data is damaged: it decrypts, but ") + e.what());
}

}  // namespace detail

std::string SaveFormat::FileName(std::string_view key, std::string_view prefix, std::string_view extension) {
  // The parts are joined as given, so the extension is passed without its dot: ".qvg" would yield
  // two.
  return fmt::format("{}_{}.{}", prefix, key, extension);
}

}  // namespace save
