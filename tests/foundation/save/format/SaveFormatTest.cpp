/*
 * Checks how save records turn into bytes and back, both plain and sealed with AES. The usual
 * pattern is to write a sample record with SaveFormat, damage or rename something in the bytes,
 * then read it back and compare the record, the error text or the captured log. Streams that the
 * writer would not produce are built by hand with ByteSink. DecodeRecord is used where a thrown
 * SaveError is expected, ReadRecord where the outcome comes back as a result with an error string.
 * The game id behind the default key is shared state, so the tests that change it set it back at
 * the end.
 */
#include "foundation/save/format/SaveFormat.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/runtime/VentrixMain.h"
#include "foundation/save/format/Crc32.h"
#include "foundation/save/format/Nrbf.h"
#include "foundation/save/format/StreamEncryption.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "foundation/save/records/SaveDataStats.h"
#include "tests/support/TestSupport.h"

using save::SaveError;
using save::SaveFormat;
using Ventrix::Crypto::StreamEncryption;

namespace {

// Builds a repeatable 32-byte key, the length AES-256 needs. Bytes wrap at 256: with seed 7 they
// run 7, 20, 33 and so on up to 254 at index 19, then 267 becomes 11 at index 20. Another seed
// shifts every byte, which is how the wrong-key case gets its key.
std::vector<uint8_t> Key(uint8_t seed = 7) {
  std::vector<uint8_t> k(32);
  for (size_t i = 0; i < k.size(); ++i) k[i] = static_cast<uint8_t>(seed + i * 13);
  return k;
}

// The high score of 77, the play count of 3 and the two levels are what later tests look for, so
// changing them here means changing those expectations too. GetLevelData creates a level that is
// not there yet, so the bare call for level_2 is enough to add the second entry.
cSaveDataPlayer SamplePlayer() {
  cSaveDataPlayer p{save::ForLoading{}};
  p.m_HighScore = 77;
  p.m_sCurrentStoreUnlockItem = "hat";
  p.GetLevelData("level_1")->m_LevelPlayedCount = 3;
  p.GetLevelData("level_2");
  p.AddResource(std::make_shared<cSaveDataResource>("wood", 4.0f));
  auto q = std::make_shared<cSaveDataQuest>("q");
  q->m_State = cSaveDataQuest::eState::COMPLETE;
  p.AddQuest(q);
  return p;
}

// Only SaveError is turned into text; another exception type escapes and fails the test by itself.
// A call that succeeds gives a marker text, so it cannot be mistaken for one of the expected
// messages.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SaveError& e) {
    return e.what();
  }
  return "(no error)";
}

// Replaces every occurrence (same length).
std::vector<uint8_t> Replace(std::vector<uint8_t> b, std::string_view from, std::string_view to) {
  // The copy overwrites in place and returns the position just after the new text, where the next
  // search starts. Equal lengths matter because the stream stores a length ahead of each string,
  // and those prefixes are left untouched.
  int found = 0;
  for (auto it = b.begin(); (it = std::search(it, b.end(), from.begin(), from.end())) != b.end(); ++found)
    it = std::copy(to.begin(), to.end(), it);
  // Without this check, a pattern that no longer occurs in the written bytes would leave the input
  // unchanged and the calling test would no longer exercise the renamed data.
  EXPECT_GT(found, 0) << from;
  return b;
}

}  // namespace

// The byte form is the same checksum with its lowest byte first: 0xCBF43926 becomes 26 39 F4 CB.
// Empty input has to give 0.
TEST(SaveHelpers, ChecksumMatchesItsReferenceValues) {
  Ventrix::Base::Helpers::Crc32 crc;
  EXPECT_EQ(crc.ComputeChecksum(std::string_view("123456789")), 0xCBF43926u);
  EXPECT_EQ(crc.ComputeChecksum(std::span<const uint8_t>()), 0u);
  auto bytes = crc.ComputeChecksumBytes(std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x26, 0x39, 0xF4, 0xCB}));

}

TEST(SaveHelpers, KeyTextIsStableBase64OfThirtyTwoBytesPerBundle) {
  using Ventrix::Base::Runtime::VentrixMain;
  VentrixMain::SetUniqueGameIDFor("com.example.one");
  std::string one = VentrixMain::GetUniqueGameID();
  VentrixMain::SetUniqueGameIDFor("com.example.two");
  std::string two = VentrixMain::GetUniqueGameID();
  // Going back to the first bundle after using another shows that the id depends on the bundle
  // name alone, not on what was set before.
  VentrixMain::SetUniqueGameIDFor("com.example.one");
  EXPECT_EQ(VentrixMain::GetUniqueGameID(), one);
  EXPECT_NE(one, two);
  // Base64 writes 4 characters for each started group of 3 bytes, so 32 bytes make 11 groups and
  // 44 characters.
  EXPECT_EQ(one.size(), 44u);
  EXPECT_EQ(VentrixMain::GetEncryptionKey().size(), 32u);
  // The id is process-wide, so it is put back to the application's own bundle; otherwise later
  // tests relying on the default key would run with this test's id.
  VentrixMain::SetUniqueGameIDFor(eng::Application::BundleIdentifier());
}

// Every encrypted save on a player's disk was written with these bytes: the
// low bytes of the first 32 MT19937 outputs seeded with the CRC-32 of the id.
TEST(SaveHelpers, KeyBytesArePinnedPerBundle) {
  using Ventrix::Base::Runtime::VentrixMain;
  // These values are a compatibility contract: a change in the key derivation that alters them
  // makes existing encrypted saves unreadable, so a failure here is not settled by pasting in the
  // new output.
  const struct {
    const char* bundle;
    const char* keyHex;
  } cases[] = {
      {"com.example.one", "fbbdf7a8c09f8fd07afd7102142cfcc9967c6a1c72b9b0dce5a109342b87fdcd"},
      {"com.quorvin.crowdgame", "9b619b3ce37d3424027e8f839303964d1602ad16887fbea2bcf1e6208db62c75"},
  };
  for (const auto& c : cases) {
    VentrixMain::SetUniqueGameIDFor(c.bundle);
    std::string hex;
    // Two digits per byte keep the text aligned: a byte such as 0x02 must print as 02, or the
    // string would come out shorter than 64 characters and no longer match.
    for (uint8_t b : VentrixMain::GetEncryptionKey()) hex += fmt::format("{:02x}", b);
    EXPECT_EQ(hex, c.keyHex) << c.bundle;
  }
  VentrixMain::SetUniqueGameIDFor(eng::Application::BundleIdentifier());
}

// The one-argument call pins the default prefix and extension, which decide whether files already
// on disk are found. The second call shows the order of the arguments: key, prefix, extension.
TEST(SaveHelpers, FileNameIsPrefixKeyAndExtension) {
  EXPECT_EQ(SaveFormat::FileName("stats"), "qvsvg01_stats.qvg");
  EXPECT_EQ(SaveFormat::FileName("player", "p", "x"), "p_player.x");
}

TEST(SaveEncryption, EachSaveDrawsAFreshVectorWithoutZeroBytesAndBothLoad) {
  cSaveDataPlayer p = SamplePlayer();
  auto a = SaveFormat::WriteRecord(p, true, Key());
  auto b = SaveFormat::WriteRecord(p, true, Key());
  // Record and key are the same in both writes, so the difference comes from the 16-byte vector
  // stored at the front of each file. The reader takes the vector from there, which is why both
  // files still load.
  EXPECT_NE(a, b);
  for (const auto* f : {&a, &b}) {
    EXPECT_EQ(std::count(f->begin(), f->begin() + 16, 0), 0);
    EXPECT_EQ(SaveFormat::DecodeRecord<cSaveDataPlayer>(*f, true, Key()).m_HighScore, 77);
  }
}

// AES-256-CBC with a fixed vector, so each case below decrypts the same way in every run.
std::vector<uint8_t> SealWithFixedVector(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& key) {
  // Layout is the 16-byte vector, then the ciphertext. Padding adds between 1 and 16 bytes, so the
  // buffer has room for a whole extra block and is cut to the real size at the end. A 32-byte
  // input gives 16 + 32 + 16 = 64 bytes.
  std::vector<uint8_t> out(16 + plain.size() + 16);
  for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(0x31 + i);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int a = 0, b = 0;
  // The vector is read straight from the front of the output buffer, so it has to be filled in
  // before this call.
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), out.data());
  EVP_EncryptUpdate(ctx, out.data() + 16, &a, plain.data(), static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(ctx, out.data() + 16 + a, &b);
  EVP_CIPHER_CTX_free(ctx);
  // The two counts are what the update and final steps actually wrote; together with the vector
  // they give the exact file length, without the unused tail.
  out.resize(16 + a + b);
  return out;
}

TEST(SaveEncryption, EachFailureOfAnEncryptedFileNamesItsCause) {
  const auto plain = SaveFormat::WriteRecord(SamplePlayer(), false);
  const auto good = SealWithFixedVector(plain, Key());
  // Proves that the hand-sealed layout is one the decoder accepts. If it were not, the cases below
  // could fail for a reason other than the one they name.
  ASSERT_EQ(SaveFormat::DecodeRecord<cSaveDataPlayer>(good, true, Key()).m_HighScore, 77);
  auto flip = [&](size_t at) {
    auto b = good;
    // XOR with a non-zero value changes the byte whatever it was, so the flip is a real change at
    // each position.
    b[at] ^= 0x5A;
    return b;
  };
  // Damage found after decryption is reported as this prefix followed by the plain reader's own
  // message, which starts with "Save data".
  const std::string damaged = "Encrypted save data is damaged: it decrypts, but Save data";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> key;
    std::string error;  // the message starts with this
  };
  // CBC explains the two flips. Changing the last byte scrambles the final block, so the padding
  // no longer checks out and the result looks like a wrong key. Changing byte 16, the first after
  // the vector, scrambles the start of the plain data but leaves the padding at the end intact, so
  // decryption succeeds and the record reader finds the damage. Dropping 5 bytes leaves a length
  // that is not a multiple of 16.
  const std::vector<Case> cases = {
      {"wrong key", good, Key(99), StreamEncryption::kWrongKey},
      {"last block flipped (padding)", flip(good.size() - 1), Key(), StreamEncryption::kWrongKey},
      {"first cipher block flipped (content)", flip(16), Key(), damaged},
      {"cut inside a block", std::vector<uint8_t>(good.begin(), good.end() - 5), Key(), StreamEncryption::kCutShort},
      {"vector only", std::vector<uint8_t>(good.begin(), good.begin() + 16), Key(), StreamEncryption::kCutShort},
      {"a class this game does not know",
       SealWithFixedVector(Replace(plain, "\x0e" "cSaveDataLevel", "\x0e" "cSaveDataLevez"), Key()), Key(),
       "Encrypted save data names an unknown class, cSaveDataLevez; the whole file is refused."},
      {"the right classes under another library name", SealWithFixedVector(Replace(plain, "Assembly-CSharp", "Assembly-Other0"), Key()),
       Key(), "Encrypted save data names an unknown class, cSaveDataComponent_Player+cSaveDataPlayer;"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { SaveFormat::DecodeRecord<cSaveDataPlayer>(c.bytes, true, c.key); });
    // Only the start of the message is compared, so the text after the expected part may vary. A
    // message shorter than expected still fails, since the cut text is then shorter too.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name << ": " << error;
  }
  // Ten bytes cannot hold the 16-byte vector, so this fails before decryption and the message
  // reports how many bytes were there.
  std::vector<uint8_t> ten(10, 1);
  EXPECT_EQ(ErrorOf([&] { SaveFormat::DecodeRecord<cSaveDataPlayer>(ten, true, Key()); }),
            "Failed to read IV from stream (10 of 16 bytes read).");
}

TEST(SaveReader, EveryTruncationFailsCleanly) {
  for (bool encrypt : {false, true}) {
    auto full = SaveFormat::WriteRecord(SamplePlayer(), encrypt, Key());
    // Tries each proper prefix, from the empty file up to one byte short. The full length is left
    // out of the loop and must load, which shows that the refusals come from the cuts.
    for (size_t n = 0; n < full.size(); ++n) {
      std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
      auto r = SaveFormat::ReadRecord<cSaveDataPlayer>(cut, encrypt, Key());
      ASSERT_FALSE(r) << "length " << n;
    }
    EXPECT_TRUE(SaveFormat::ReadRecord<cSaveDataPlayer>(full, encrypt, Key()));
  }
}

TEST(SaveReader, PlainFilesKnowClassesByTheirNameAloneWhateverTheLibrary) {
  auto plain = SaveFormat::WriteRecord(SamplePlayer(), false);
  // The .NET formatter of another build names another library, in the class
  // records and inside the generic list names alike.
  auto foreignLibrary = Replace(plain, "Assembly-CSharp", "Assembly-Other0");
  {
    eng::LogCapture log;
    auto r = SaveFormat::ReadRecord<cSaveDataPlayer>(foreignLibrary, false);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.record->m_HighScore, 77);
    ASSERT_EQ(r.record->m_LevelSaveData.size(), 2u);
    EXPECT_EQ(r.record->m_LevelSaveData[0]->m_LevelPlayedCount, 3);
    // Another library name is normal for a plain file, so it must not leave an error in the log
    // either.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  }
  // A record of another kind at the root.
  auto stats = SaveFormat::WriteRecord(cSaveDataStats(), false);
  // Both files are well formed; they are refused because the class at the root is not the
  // requested one. Checking both directions rules out a reader that accepts one particular class
  // everywhere.
  EXPECT_FALSE(SaveFormat::ReadRecord<cSaveDataPlayer>(stats, false));
  EXPECT_FALSE(SaveFormat::ReadRecord<cSaveDataStats>(plain, false));
}

// The library part runs from its comma to the bracket closing that type argument, or to the end of
// the name. Commas between type arguments stay: in the D`2 example ", mscorlib" and ", Other" go,
// but the comma between the two bracketed arguments remains. Names without a library come through
// unchanged.
TEST(SaveReader, GenericNamesLoseTheirLibrariesAtEveryDepth) {
  using save::nrbf::ClassKey;
  EXPECT_EQ(ClassKey("cFoo, Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"), "cFoo");
  EXPECT_EQ(ClassKey("System.Collections.Generic.List`1[[cSaveDataLevel, Assembly-CSharp, Version=0.0.0.0]]"),
            "System.Collections.Generic.List`1[[cSaveDataLevel]]");
  EXPECT_EQ(ClassKey("D`2[[System.String, mscorlib],[L`1[[cX, Other]], mscorlib]]"), "D`2[[System.String],[L`1[[cX]]]]");
  EXPECT_EQ(ClassKey("cSaveDataLevel[]"), "cSaveDataLevel[]");
}

// The decoder compares names against keys without building them: it must agree
// with ClassKey for every name, odd ones included, and for keys off by a character.
TEST(SaveReader, KeyComparisonAgreesWithTheBuiltKey) {
  using save::nrbf::ClassKey;
  using save::nrbf::ClassKeyIs;
  // The odd entries have empty names, stray commas and brackets that never open or close. They
  // need no particular key; the built key and the comparison just have to treat them alike.
  const char* names[] = {
      "cFoo",
      "cFoo, Lib",
      "System.Collections.Generic.List`1[[cSaveDataLevel, Assembly-CSharp, Version=0.0.0.0]]",
      "D`2[[System.String, mscorlib],[L`1[[cX, Other]], mscorlib]]",
      "",
      ",",
      "a,",
      "a,]b",
      "]]x[,[",
      "L`1[[cX, Lib",
      "L`1[[cX]], Lib]",
  };
  for (const char* name : names) {
    const std::string key = ClassKey(name);
    EXPECT_TRUE(ClassKeyIs(key, name)) << name;
    EXPECT_FALSE(ClassKeyIs(key + "x", name)) << name;
    // An empty key has no character to drop or alter, so for it only the longer key is tried.
    if (!key.empty()) {
      EXPECT_FALSE(ClassKeyIs(key.substr(0, key.size() - 1), name)) << name;
      std::string other = key;
      // Flipping the lowest bit in the middle keeps the length the same, so a comparison of
      // lengths alone, or of just the first and last characters, would be caught on longer keys.
      other[other.size() / 2] ^= 1;
      EXPECT_FALSE(ClassKeyIs(other, name)) << name;
    }
  }
}

TEST(SaveReader, UnknownNestedClassReadsAsNullInPlainFilesAndFailsEncryptedOnes) {
  cSaveDataPlayer p = SamplePlayer();
  auto plain = SaveFormat::WriteRecord(p, false);
  // The leading 0x0e is the stored length of the 14-character name, so only the class record is
  // renamed and not the same name inside the list's generic type. The literal is split because the
  // c after it would otherwise be read as another hex digit.
  auto renamed = Replace(plain, "\x0e" "cSaveDataLevel", "\x0e" "cSaveDataLevez");
  eng::LogCapture log;
  auto r = SaveFormat::ReadRecord<cSaveDataPlayer>(renamed, false);
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.record->m_LevelSaveData.size(), 2u);
  EXPECT_EQ(r.record->m_LevelSaveData[0], nullptr);
  EXPECT_TRUE(log.Contains("SaveData unknown type: cSaveDataLevez")) << log.Texts().size();
  // Both levels came back as null entries. Loading keeps them in place, and it is FixSaveData that
  // drops them, so the list goes from two entries to none while the rest of the record survives.
  r.record->FixSaveData();
  EXPECT_TRUE(r.record->m_LevelSaveData.empty());
  EXPECT_EQ(r.record->m_HighScore, 77);

  // The very bytes that loaded above are now sealed, so the different outcome is due to encryption
  // alone.
  auto sealed = StreamEncryption::Encrypt(Key(), renamed);
  EXPECT_NE(ErrorOf([&] { SaveFormat::DecodeRecord<cSaveDataPlayer>(sealed, true, Key()); }).find("unknown class, cSaveDataLevez"),
            std::string::npos);
}

TEST(SaveReader, AClassNameWithRawBytesReachesTheLogEscaped) {
  auto plain = SaveFormat::WriteRecord(SamplePlayer(), false);
  // The replacement is also 14 bytes, so the length prefix still holds: 5 letters, a newline, an
  // escape byte, 4 characters, 0xFF and 2 letters.
  auto renamed = Replace(plain, "\x0e" "cSaveDataLevel", "\x0e" "cSave\n\x1b[31m\xff" "Le");
  eng::LogCapture log;
  ASSERT_TRUE(SaveFormat::ReadRecord<cSaveDataPlayer>(renamed, false));
  EXPECT_TRUE(log.Contains("SaveData unknown type: cSave\\x0A\\x1B[31m\\xFFLe")) << (log.Texts().empty() ? "" : log.Texts()[0]);
  for (const auto& line : log.Texts())
    for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) << line;
}

// Hand-made streams for the structural checks.
namespace {
using save::nrbf::ByteSink;
using save::nrbf::MemberType;
using save::nrbf::RecordType;

// The primitive kind matters only for primitives and arrays of them; other kinds, such as strings,
// leave it at None.
MemberType Type(save::nrbf::BinaryType b, save::nrbf::PrimitiveType p = save::nrbf::PrimitiveType::None) {
  MemberType t;
  t.binary = b;
  t.primitive = p;
  return t;
}

// A stats record whose all-time array is written by `body`.
std::vector<uint8_t> StatsStream(const std::function<void(ByteSink&)>& arrays, int32_t rootId = 1) {
  // The callback has to write one value for each of the three members, in the declared order,
  // followed by the records they refer to. The class itself is object 1 and its library is 2, so
  // arrays start at 3. A different rootId changes the header only: with 5, the stream names a root
  // it never defines.
  ByteSink s;
  s.Header(rootId);
  s.Library(2, save::kGameLibrary);
  auto arr = Type(save::nrbf::BinaryType::PrimitiveArray, save::nrbf::PrimitiveType::Single);
  s.ClassHeader(1, cSaveDataStats::kNrbfName, {"m_fThisRunStats", "m_fThisSessionStats", "m_SaveStats"}, {arr, arr, arr}, 2, false);
  arrays(s);
  s.End();
  return s.bytes;
}

// The stated length and the number of floats written are separate, so a stream can claim
// 0x7FFFFFF0 elements and carry only two.
void FloatArray(ByteSink& s, int32_t id, int32_t length, int32_t realLength) {
  s.Record(RecordType::ArraySinglePrimitive);
  s.I32(id);
  s.I32(length);
  s.U8(static_cast<uint8_t>(save::nrbf::PrimitiveType::Single));
  for (int i = 0; i < realLength; ++i) s.F32(1.5f);
}
}  // namespace

TEST(SaveReader, StructuralFaultsAreRefusedWithAClearMessage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fragment;  // expected in the message; nullptr: must load
  };
  std::vector<Case> cases = {
      {"well formed", StatsStream([](ByteSink& s) {
         // The first two members are null and the third points forward to object 3, which follows
         // as a record of its own. A reference may therefore come before its target.
         s.Null();
         s.Null();
         s.Reference(3);
         FloatArray(s, 3, 2, 2);
       }), nullptr},
      {"array longer than the input", StatsStream([](ByteSink& s) {
         s.Null();
         s.Null();
         s.Reference(3);
         FloatArray(s, 3, 0x7FFFFFF0, 2);
       }), "array longer than the bytes left"},
      {"reference never defined", StatsStream([](ByteSink& s) {
         s.Null();
         s.Null();
         s.Reference(9);
       }), "reference to object 9 that is never defined"},
      {"object id defined twice", StatsStream([](ByteSink& s) {
         s.Reference(3);
         s.Null();
         s.Reference(3);
         FloatArray(s, 3, 1, 1);
         // This second array with id 3 is the fault; two members referring to one object is
         // allowed.
         FloatArray(s, 3, 1, 1);
       }), "object id 3 defined twice"},
      {"root never defined", StatsStream([](ByteSink& s) {
         s.Null();
         s.Null();
         s.Null();
       }, 5), "root object 5 is never defined"},
      {"null at the top level", StatsStream([](ByteSink& s) {
         s.Null();
         s.Null();
         s.Null();
         // Three nulls fill the three members. The fourth stands where a new record should start,
         // and a null there belongs to nothing.
         s.Null();
       }), "not allowed at the top level"},
      {"run of nulls past the end", [] {
         ByteSink s;
         s.Header(1);
         s.Record(RecordType::ArraySingleObject);
         s.I32(1);
         s.I32(2);
         // The array has two elements and the run claims three, so the reader has to compare a run
         // with the room left before filling it.
         s.NullRun(3);
         s.End();
         return s.bytes;
       }(), "null run of 3 with 2 elements left"},
      {"member count beyond the input", [] {
         ByteSink s;
         s.Header(1);
         s.Library(2, save::kGameLibrary);
         s.Record(RecordType::ClassWithMembersAndTypes);
         s.I32(1);
         s.LengthPrefixedString(cSaveDataStats::kNrbfName);
         // Claims about a billion members with nothing after it. The count has to be checked
         // against the input before space is set aside for it.
         s.I32(1 << 30);
         return s.bytes;
       }(), "member count"},
      {"string length beyond the input", [] {
         ByteSink s;
         s.Header(1);
         s.U8(12);
         s.I32(2);
         // The length is stored seven bits per byte, low bits first, with the high bit meaning
         // that more follow. These three bytes give 127 + 127 * 128 + 127 * 16384 = 2097151, and
         // no characters come after them.
         s.U8(0xFF);
         s.U8(0xFF);
         s.U8(0x7F);
         return s.bytes;
       }(), "bytes needed"},
      {"trailing bytes", [] {
         auto b = StatsStream([](ByteSink& s) {
           s.Null();
           s.Null();
           s.Null();
         });
         b.push_back(0);
         return b;
       }(), "after the end of the message"},
  };
  for (const auto& c : cases) {
    auto r = SaveFormat::ReadRecord<cSaveDataStats>(c.bytes, false);
    if (!c.fragment) {
      ASSERT_TRUE(r) << c.name << ": " << r.error;
      EXPECT_EQ(r.record->m_SaveStats, (std::vector<float>{1.5f, 1.5f}));
      continue;
    }
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(SaveReader, DeepNestingIsBoundedWithoutRecursion) {
  // A million nested one-element object arrays: refused at the depth limit.
  ByteSink s;
  s.Header(1);
  // Each array's single element is the next array, so every round goes one level deeper. The
  // stream stops without an innermost value or an end record, so getting the depth message also
  // shows that the limit is reached before the input runs out. A reader recursing once per level
  // could exhaust the stack here.
  for (int i = 1; i <= 1000000; ++i) {
    s.Record(RecordType::ArraySingleObject);
    s.I32(i);
    s.I32(1);
  }
  auto r = SaveFormat::ReadRecord<cSaveDataStats>(s.bytes, false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
}

TEST(SaveReader, MembersOfTheWrongTypeFailTheLoad) {
  ByteSink s;
  s.Header(1);
  s.Library(2, save::kGameLibrary);
  auto i32 = Type(save::nrbf::BinaryType::Primitive, save::nrbf::PrimitiveType::Int32);
  // Declares as an Int32 a member that the record holds as a list of floats. The stream itself is
  // well formed, so the mismatch has to be found when the value is matched to the field, and the
  // error must name that member.
  s.ClassHeader(1, cSaveDataStats::kNrbfName, {"m_SaveStats"}, {i32}, 2, false);
  s.I32(5);
  s.End();
  auto r = SaveFormat::ReadRecord<cSaveDataStats>(s.bytes, false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("m_SaveStats"), std::string::npos) << r.error;
}

namespace {
// Records that share and nest each other, as a graph may.
struct cTestNode {
  static constexpr std::string_view kNrbfName = "cTestNode";
  save::NString m_Name;
  std::shared_ptr<cTestNode> m_Next;
  // One list of names and fields serves both directions. Self is a template parameter so that it
  // can be const when writing and mutable when reading.
  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_Name", s.m_Name);
    v("m_Next", s.m_Next);
  }
};
struct cTestHolder {
  static constexpr std::string_view kNrbfName = "cTestHolder";
  std::shared_ptr<cTestNode> m_First;
  std::vector<std::shared_ptr<cTestNode>> m_Nodes;
  template <class Self, class V> static void Describe(Self& s, V& v) {
    v("m_First", s.m_First);
    v("m_Nodes", s.m_Nodes);
  }
};
std::shared_ptr<cTestNode> Node(const char* name) {
  auto n = std::make_shared<cTestNode>();
  n->m_Name = name;
  return n;
}
}  // namespace

// A record referred to from several places reads back as one object, wherever
// it was met first: a member before the list holding it, a list element through
// an earlier element's member, and a record pointing at itself.
TEST(SaveReader, SharedRecordsReadBackAsOneObject) {
  for (bool encrypt : {false, true}) {
    cTestHolder h;
    auto a = Node("a"), b = Node("b"), c = Node("c"), self = Node("self");
    a->m_Next = c;        // c is met through a's member before its own element
    self->m_Next = self;  // a cycle
    h.m_First = b;        // b is met through the holder's member before the list
    h.m_Nodes = {a, b, c, nullptr, self, a};
    const auto bytes = SaveFormat::WriteRecord(h, encrypt, Key());
    // A record holding a shared pointer to itself is never freed, so the cycle is broken once the
    // bytes exist. The copy read back needs the same at the end of the loop.
    self->m_Next.reset();

    cTestHolder r = SaveFormat::DecodeRecord<cTestHolder>(bytes, encrypt, Key());
    ASSERT_EQ(r.m_Nodes.size(), 6u);
    // These entries are dereferenced below, so a null has to stop the test here. Index 3 is left
    // out because it was written as null.
    for (size_t i : {0u, 1u, 2u, 4u}) ASSERT_NE(r.m_Nodes[i], nullptr) << i;
    EXPECT_EQ(r.m_Nodes[0]->m_Name, "a");
    EXPECT_EQ(r.m_Nodes[1]->m_Name, "b");
    EXPECT_EQ(r.m_Nodes[2]->m_Name, "c");
    EXPECT_EQ(r.m_Nodes[3], nullptr);
    EXPECT_EQ(r.m_Nodes[4]->m_Name, "self");
    // Compares addresses, not contents: two equal copies of b would pass a comparison by name but
    // lose the sharing.
    EXPECT_EQ(r.m_First.get(), r.m_Nodes[1].get());
    EXPECT_EQ(r.m_Nodes[0]->m_Next.get(), r.m_Nodes[2].get());
    EXPECT_EQ(r.m_Nodes[5].get(), r.m_Nodes[0].get());
    EXPECT_EQ(r.m_Nodes[4]->m_Next.get(), r.m_Nodes[4].get());
    EXPECT_EQ(r.m_Nodes[1]->m_Next, nullptr);
    r.m_Nodes[4]->m_Next.reset();
  }
}

// The writer keeps its queue and table of shared records per thread between
// writes: whatever came before (a long list, one too long to keep, a short
// one), a write makes the bytes a fresh thread makes.
TEST(SaveWriter, WritesOnOneThreadMatchAFreshThreadWhateverCameBefore) {
  // Builds a list with repeats and links in a fixed pattern. Three nodes give four entries, the
  // last being entry 1 again, and m_First is that same record. With ten there are 13 entries, and
  // at i = 4 entry 3 is the same record as entry 1, so its m_Next points at itself.
  auto holder = [](size_t nodes) {
    cTestHolder h;
    for (size_t i = 0; i < nodes; ++i) {
      h.m_Nodes.push_back(Node(i % 2 ? "odd" : "even"));
      if (i % 3 == 2) h.m_Nodes.push_back(h.m_Nodes[i / 2]);  // an earlier record again
      if (i % 5 == 4) h.m_Nodes[i - 1]->m_Next = h.m_Nodes[i / 3];
    }
    // Calling back() on an empty list is undefined, so the zero-node case needs its own null.
    h.m_First = nodes ? h.m_Nodes.back() : nullptr;
    return h;
  };
  for (size_t nodes : {10u, 20000u, 3u, 60000u, 0u, 10u, 20000u}) {
    const cTestHolder h = holder(nodes);
    const auto bytes = SaveFormat::WriteRecord(h, false);
    std::vector<uint8_t> fresh;
    // A new thread starts with its own empty per-thread state. Joining at once means the result is
    // complete before it is compared.
    std::thread([&] { fresh = SaveFormat::WriteRecord(h, false); }).join();
    ASSERT_EQ(bytes, fresh) << nodes << " nodes";
    const cTestHolder r = SaveFormat::DecodeRecord<cTestHolder>(bytes, false);
    // The same sharing: one read record per written one, and back.
    ASSERT_EQ(r.m_Nodes.size(), h.m_Nodes.size());
    std::map<const cTestNode*, const cTestNode*> read, written;
    auto same = [&](const cTestNode* w, const cTestNode* d) {
      // emplace keeps an existing pair, so the first meeting fixes the partner and later ones must
      // agree. The first map catches one written record read back as two, the second catches two
      // merged into one.
      return read.emplace(w, d).first->second == d && written.emplace(d, w).first->second == w;
    };
    for (size_t i = 0; i < h.m_Nodes.size(); ++i) {
      ASSERT_TRUE(same(h.m_Nodes[i].get(), r.m_Nodes[i].get())) << i;
      ASSERT_TRUE(same(h.m_Nodes[i]->m_Next.get(), r.m_Nodes[i]->m_Next.get())) << i;
    }
    ASSERT_TRUE(same(h.m_First.get(), r.m_First.get()));
  }
}

// Members are found by name in small classes by a scan and in large ones by a
// sorted index, and a repeated name is refused either way.
TEST(SaveReader, MembersAreFoundByNameAndRepeatsRefusedInSmallAndLargeClasses) {
  struct Case {
    size_t fillers;  // extra Int32 members ahead of the level's own two
    bool repeat;     // the last filler repeats the first one's name
  };
  for (const Case c : {Case{3, false}, Case{3, true}, Case{40, false}, Case{40, true}}) {
    SCOPED_TRACE(testing::Message() << c.fillers << " fillers" << (c.repeat ? ", repeated" : ""));
    std::vector<std::string> names;
    std::vector<MemberType> types;
    const auto i32 = Type(save::nrbf::BinaryType::Primitive, save::nrbf::PrimitiveType::Int32);
    // The record's members last and in the reverse of the order it reads them.
    for (size_t i = 0; i < c.fillers; ++i) names.push_back(fmt::format("m_Filler{:02}", c.repeat && i + 1 == c.fillers ? 0 : i));
    // With 3 fillers and a repeat, the names so far are m_Filler00, m_Filler01 and m_Filler00.
    // These two come last, so the lookup has to pass the fillers, whose names the record does not
    // know.
    names.push_back("m_LevelPlayedCount");
    names.push_back("m_LevelID");
    // Types run parallel to the names: the fillers and the play count are Int32, then comes one
    // string for the id. The values below must follow the same order, since the stream does not
    // repeat the names beside them.
    types.assign(c.fillers + 1, i32);
    types.push_back(Type(save::nrbf::BinaryType::String));
    ByteSink s;
    s.Header(1);
    s.Library(2, save::kGameLibrary);
    s.ClassHeader(1, cSaveDataLevel::kNrbfName, names, types, 2, false);
    for (size_t i = 0; i < c.fillers; ++i) s.I32(static_cast<int32_t>(i));
    s.I32(12);
    s.String(3, "level_12");
    s.End();
    auto r = SaveFormat::ReadRecord<cSaveDataLevel>(s.bytes, false);
    if (c.repeat) {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error.find("member name repeated: m_Filler00"), std::string::npos) << r.error;
    } else {
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(r.record->m_LevelID, "level_12");
      EXPECT_EQ(r.record->m_LevelPlayedCount, 12);
    }
  }
}
