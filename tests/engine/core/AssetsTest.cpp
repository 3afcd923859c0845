/*
 * Checks that asset files load into typed fields, that a repeated load gives the same object, and
 * that a malformed file ends in one AssetError naming the file and, where there is one, the field.
 * The malformed cases are rows of a table: each row's files are written to a temporary folder,
 * that folder becomes the asset root, and the error text is searched for an expected fragment. The
 * asset root is shared by the whole process, so the tests set it before loading and put it back to
 * "assets" afterwards.
 */
#include "engine/core/Assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>

#include "engine/core/World.h"

#include "tests/support/TestSupport.h"

namespace {

// Abstract and not registered, so a field of this type can only be filled by an asset of a derived
// class.
class BaseTuning : public eng::Asset {
 public:
  virtual int Value() const = 0;
};
class DerivedTuning : public BaseTuning {
 public:
  int m_nValue = 0;
  int Value() const override { return m_nValue; }
  template <class V> void Describe(V& v) { v("m_nValue", m_nValue); }
};
class OtherTuning : public eng::Asset {};
// A registered class name is what an asset file gives in its "type" entry.
ENG_ASSET(DerivedTuning);
ENG_ASSET(OtherTuning);

// Stands in for an object with an asset field. The string passed in Describe is both the JSON key
// and the name that errors show.
struct Holder {
  std::shared_ptr<BaseTuning> m_Tuning;
  template <class V> void Describe(V& v) { v("m_Tuning", m_Tuning); }
};

struct AssetsTest : ::testing::Test {
  void SetUp() override { eng::Assets::SetRoot(test::FixturesDir() / "core"); }
  void TearDown() override { eng::Assets::SetRoot("assets"); }
  // Runs the field reader on an object built in memory, so no holder file is needed. The file name
  // and "Holder" serve the error text: a bad field is reported as "inline.json: Holder.m_Tuning:
  // ...".
  Holder Read(const char* path) {
    eng::LoadContext ctx;
    ctx.file = "inline.json";
    eng::Json j = {{"m_Tuning", path}};
    Holder h;
    eng::FieldReader r(j, ctx, "Holder");
    h.Describe(r);
    r.Finish();
    return h;
  }
};

TEST_F(AssetsTest, AFieldOfABaseTypeTakesADerivedAssetAndIsCached) {
  Holder h = Read("assets/Derived.json");
  ASSERT_TRUE(h.m_Tuning);
  EXPECT_EQ(h.m_Tuning->Value(), 4);
  // h still owns the first result here, so equal addresses mean one shared object and not a new
  // one at a reused address.
  EXPECT_EQ(Read("assets/Derived.json").m_Tuning.get(), h.m_Tuning.get());
}

TEST_F(AssetsTest, AnAssetOfAnotherTypeIsAnErrorNamingTheField) {
  try {
    Read("assets/Other.json");
    // Reached only if Read does not throw, which would mean the wrong type was accepted.
    FAIL();
  } catch (const eng::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("inline.json: Holder.m_Tuning: \"assets/Other.json\" is not an asset of the field's type"),
              std::string::npos) << e.what();
  }
}

}  // namespace

// ---------------------------------------------------------------- malformed asset files

namespace {

// The values start at 1 and end at 2, so a number such as 7 has no name and must be refused.
enum class Enumerated { kOne = 1, kTwo = 2 };
}  // namespace
ENG_ENUM_NAMES(Enumerated, {{Enumerated::kOne, "One"}, {Enumerated::kTwo, "Two"}});

namespace {

// Has one field for each kind of value the table breaks. The narrow integers give small limits to
// cross, for example 200 in an int8_t that ends at 127, and the two reference fields let assets
// form cycles.
class RangeTuning : public eng::Asset {
 public:
  int8_t m_nSmall = 0;
  uint16_t m_nUnsigned = 0;
  int64_t m_nBig = 0;
  float m_fValue = 0;
  glm::vec3 m_Position{};
  // glm takes w first here, so this is the identity rotation.
  glm::quat m_Rotation{1, 0, 0, 0};
  Enumerated m_eKind = Enumerated::kOne;
  std::shared_ptr<eng::Asset> m_Next;
  std::vector<std::shared_ptr<eng::Asset>> m_List;
  template <class V> void Describe(V& v) {
    v("m_nSmall", m_nSmall);
    v("m_nUnsigned", m_nUnsigned);
    v("m_nBig", m_nBig);
    v("m_fValue", m_fValue);
    v("m_Position", m_Position);
    v("m_Rotation", m_Rotation);
    v("m_eKind", m_eKind);
    v("m_Next", m_Next);
    v("m_List", m_List);
  }
};
ENG_ASSET(RangeTuning);

struct BadAsset {
  const char* name;
  // Files of the assets folder; "../" names go beside it (outside).
  std::vector<std::pair<std::string, std::string>> files;
  // The prefix picks the loader: "t:t.json" instantiates t.json as a template, while "a.json" is
  // loaded as an asset.
  const char* load;      // the asset loaded ("t:" first: as a template, built into a world)
  const char* expected;  // a fragment of the one error
};

// Puts depth empty arrays inside one another, so Nested(2) gives "m_List": [[]]. The brackets
// balance, which leaves the depth as the only thing wrong with the text.
std::string Nested(size_t depth) { return R"({"type": "RangeTuning", "m_List": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// Rows are chosen to fail at one particular check. 1e400 overflows a double while parsing, but
// 1e300 is a valid double and fails only when it goes into a float. In the rows that point at
// outside.json the target exists, so the error must come from the path check and not from a
// missing file. "sub/../../outside.json" starts with a harmless folder name and still ends beside
// the root, so looking at the first part of a path is not enough.
const BadAsset kBadAssets[] = {
    {"number too large for a double", {{"a.json", R"({"type": "RangeTuning", "m_fValue": 1e400})"}}, "a.json",
     "a.json: a number does not fit a double"},
    {"number too large for a float", {{"a.json", R"({"type": "RangeTuning", "m_fValue": 1e300})"}}, "a.json",
     "a.json: RangeTuning.m_fValue: the number is out of range"},
    {"vector component out of range", {{"a.json", R"({"type": "RangeTuning", "m_Position": [0, -1e39, 0]})"}}, "a.json",
     "RangeTuning.m_Position: the number is out of range"},
    {"integer too large for its field", {{"a.json", R"({"type": "RangeTuning", "m_nSmall": 200})"}}, "a.json",
     "RangeTuning.m_nSmall: 200 is out of range"},
    {"negative into an unsigned field", {{"a.json", R"({"type": "RangeTuning", "m_nUnsigned": -1})"}}, "a.json",
     "RangeTuning.m_nUnsigned: -1 is out of range"},
    {"integer beyond 64 bits signed", {{"a.json", R"({"type": "RangeTuning", "m_nBig": 18446744073709551615})"}}, "a.json",
     "RangeTuning.m_nBig: 18446744073709551615 is out of range"},
    {"fraction into an integer field", {{"a.json", R"({"type": "RangeTuning", "m_nBig": 1.5})"}}, "a.json",
     "RangeTuning.m_nBig: expected an integer, found a number"},
    {"enumeration value without a name", {{"a.json", R"({"type": "RangeTuning", "m_eKind": 7})"}}, "a.json",
     "RangeTuning.m_eKind: 7 is not a value of this enumeration"},
    {"rotation of length zero", {{"a.json", R"({"type": "RangeTuning", "m_Rotation": [0, 0, 0, 0]})"}}, "a.json",
     "RangeTuning.m_Rotation: a rotation quaternion must have a length"},
    {"nesting beyond the limit", {{"a.json", Nested(100000)}}, "a.json", "a.json: arrays and objects nest deeper than 128"},
    {"nesting beyond the limit in a template", {{"t.json", std::string(200000, '[')}}, "t:t.json",
     "t.json: arrays and objects nest deeper than 128"},
    {"asset that lists itself", {{"a.json", R"({"type": "RangeTuning", "m_List": ["a.json"]})"}}, "a.json",
     "reference cycle: a.json -> a.json"},
    {"two assets that list each other",
     {{"a.json", R"({"type": "RangeTuning", "m_Next": "b.json"})"}, {"b.json", R"({"type": "RangeTuning", "m_Next": "a.json"})"}},
     "a.json", "reference cycle: a.json -> b.json -> a.json"},
    {"template that contains itself", {{"t.json", R"({"name": "T", "children": [{"template": "t.json"}]})"}}, "t:t.json",
     "template reference cycle: t.json -> t.json"},
    {"reference up and out of the folder",
     {{"a.json", R"({"type": "RangeTuning", "m_Next": "../outside.json"})"}, {"../outside.json", R"({"type": "RangeTuning"})"}},
     "a.json", "../outside.json: the path leads outside the assets folder"},
    {"reference hidden behind a folder name",
     {{"a.json", R"({"type": "RangeTuning", "m_Next": "sub/../../outside.json"})"}, {"../outside.json", R"({"type": "RangeTuning"})"}},
     "a.json", "the path leads outside the assets folder"},
    {"absolute reference", {{"a.json", R"({"type": "RangeTuning", "m_Next": "/etc/passwd"})"}}, "a.json",
     "/etc/passwd: the path leads outside the assets folder"},
    {"template instance outside the folder", {{"t.json", R"({"name": "T", "children": [{"template": "../../../../etc/passwd"}]})"}},
     "t:t.json", "the path leads outside the assets folder"},
    {"syntax error quotes nothing of the file", {{"a.json", R"({"type": "RangeTuning", "m_nBig": SECRET})"}}, "a.json",
     "a.json: JSON syntax error: parse error at line 1, column"},
};

class MalformedAssets : public ::testing::TestWithParam<BadAsset> {
 protected:
  // Runs after a failed assertion too, so the next test does not inherit this one's temporary
  // root.
  void TearDown() override { eng::Assets::SetRoot("assets"); }
};

TEST_P(MalformedAssets, FailWithOneErrorNamingFileAndObjectAndOpenNothingOutside) {
  const BadAsset& c = GetParam();
  test::TempDir dir;
  const auto root = dir / "assets";
  // The folder "sub" has to exist so that "sub/../../outside.json" really resolves to a file.
  std::filesystem::create_directories(root / "sub");
  // A name such as "../outside.json" is joined to the root and so lands beside it, in the
  // temporary folder.
  for (const auto& [name, text] : c.files) test::WriteFile(root / name, text);
  eng::Assets::SetRoot(root);
  std::string load = c.load;
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  const bool asTemplate = load.rfind("t:", 0) == 0;
  if (asTemplate) load = load.substr(2);
  // If nothing is thrown this text stays, and the search for the expected fragment fails with a
  // readable message.
  std::string error = "(no error)";
  try {
    if (asTemplate) {
      eng::World world;
      world.Instantiate(load);
    } else {
      eng::Assets::Load<eng::Asset>(load);
    }
  } catch (const eng::AssetError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  // Checked for all rows, though only the syntax error row has this word in its file.
  EXPECT_EQ(error.find("SECRET"), std::string::npos) << "the error quotes the file: " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Test names may hold only letters, digits and underscores, so "rotation of length zero" becomes
// "rotation_of_length_zero". Two rows whose names differ only in punctuation would collide, and
// GoogleTest requires unique names. The cast is needed because isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Kinds, MalformedAssets, ::testing::ValuesIn(kBadAssets), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(AssetFiles, OnlyRegularFilesInsideTheFolderAreOpened) {
  test::TempDir dir;
  const auto root = dir / "assets";
  std::filesystem::create_directories(root);
  test::WriteFile(dir / "outside.json", R"({"type": "RangeTuning"})");
  // The name "link.json" looks like a plain file of the folder, so the link has to be resolved
  // before its target is seen to lie outside.
  std::filesystem::create_symlink(dir / "outside.json", root / "link.json");
  ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
  eng::Assets::SetRoot(root);
  // Turns the outcome into text, so that a load that succeeds shows up as "(no error)" in the
  // failed comparison. The checks below are EXPECT and not ASSERT, which lets the test go on to
  // restore the root.
  auto errorOf = [](const char* path) {
    try {
      eng::Assets::Load<eng::Asset>(path);
    } catch (const eng::AssetError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_NE(errorOf("link.json").find("link.json: the path leads outside the assets folder"), std::string::npos) << errorOf("link.json");
  // A FIFO would block the start for ever if it were opened for a plain read.
  EXPECT_NE(errorOf("fifo.json").find("fifo.json: not a regular file"), std::string::npos) << errorOf("fifo.json");
  eng::Assets::SetRoot("assets");
}

}  // namespace
