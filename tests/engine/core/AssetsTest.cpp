#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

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
ENG_ASSET(DerivedTuning);
ENG_ASSET(OtherTuning);

struct Holder {
  std::shared_ptr<BaseTuning> m_Tuning;
  template <class V> void Describe(V& v) { v("m_Tuning", m_Tuning); }
};

struct AssetsTest : ::testing::Test {
  void SetUp() override { eng::Assets::SetRoot(test::FixturesDir() / "core"); }
  void TearDown() override { eng::Assets::SetRoot("assets"); }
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
  EXPECT_EQ(Read("assets/Derived.json").m_Tuning.get(), h.m_Tuning.get());
}

TEST_F(AssetsTest, AnAssetOfAnotherTypeIsAnErrorNamingTheField) {
  try {
    Read("assets/Other.json");
    FAIL();
  } catch (const eng::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("inline.json: Holder.m_Tuning: \"assets/Other.json\" is not an asset of the field's type"),
              std::string::npos) << e.what();
  }
}

}  // namespace
