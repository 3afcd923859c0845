/*
 * Pins the behaviour of the small containers and weighted pickers shared by the game code. Shuffle
 * bags are drawn over many seeds and must hand out complete rounds. The ordered dictionary must
 * keep insertion order, and its serializable form must survive a trip through two parallel lists.
 * Weighted lists are fed scripted random numbers so that the borders between entries can be hit
 * exactly. The extension methods are tried on both the project's own dictionaries and standard
 * maps.
 */
#include "foundation/collections/DictionaryExtensionMethods.h"
#include "foundation/collections/OrderedDictionary.h"
#include "foundation/values/RandomList.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/collections/ShuffleBag.h"

#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// ---- cShuffleBag ------------------------------------------------------------------------

TEST(ShuffleBag, EveryRoundHandsOutEachElementOnce) {
  // Several seeds are tried because one lucky order could hide an element that is drawn twice or
  // left out.
  for (uint32_t seed = 0; seed < 20; ++seed) {
    cShuffleBag<char> bag(seed);
    bag.Add('a');
    bag.Add('b');
    bag.Add('c');
    bag.Add('d');
    for (int round = 0; round < 5; ++round) {
      std::string drawn;
      for (int i = 0; i < 4; ++i) {
        drawn += bag.GetNext();
        // In round 0 the bag is finished only after the fourth draw. From then on it stays
        // finished, although drawing goes on into further rounds.
        EXPECT_EQ(bag.HasFinished(), round > 0 || i == 3) << "seed " << seed << " round " << round;
      }
      std::sort(drawn.begin(), drawn.end());
      EXPECT_EQ(drawn, "abcd") << "seed " << seed << " round " << round;
    }
  }
}

TEST(ShuffleBag, RoundsAreShuffledNotFixed) {
  cShuffleBag<int> bag(7);
  for (int i = 0; i < 6; ++i) bag.Add(i);
  std::vector<std::vector<int>> rounds;
  for (int r = 0; r < 8; ++r) {
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) order.push_back(bag.GetNext());
    rounds.push_back(order);
  }
  std::sort(rounds.begin(), rounds.end());
  // unique only joins equal neighbours, so the rounds are sorted first. More than one distinct
  // order among the eight is enough; asking for eight different ones could fail by chance.
  EXPECT_GT(std::unique(rounds.begin(), rounds.end()) - rounds.begin(), 1);
}

TEST(ShuffleBag, EmptyCopiesResetAndClear) {
  cShuffleBag<std::string> bag(1);
  // An empty bag gives a default-constructed value and does not throw, and such a draw does not
  // count as finishing a round.
  EXPECT_EQ(bag.GetNext(), "");
  EXPECT_FALSE(bag.HasFinished());

  // The second argument is the number of copies. Three copies of "x" make a round of three draws,
  // and a count of 0 adds nothing at all.
  bag.Add("x", 3);
  bag.Add("never", 0);
  EXPECT_EQ(bag.GetNumberOfElements(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bag.GetNext(), "x");
  EXPECT_TRUE(bag.HasFinished());

  bag.Clear();
  EXPECT_EQ(bag.GetNumberOfElements(), 0);
  EXPECT_FALSE(bag.HasFinished());

  bag.Add("first");
  bag.Add("second");
  bag.Reset();  // the next draw closes a round with the element at index 0
  EXPECT_EQ(bag.GetNext(), "first");
  // One draw is enough here although the bag holds two elements, because Reset places the bag at
  // the end of a round and not at its start.
  EXPECT_TRUE(bag.HasFinished());

  cShuffleBag<int> clockSeeded;  // the default constructor seeds itself
  clockSeeded.Add(5);
  EXPECT_EQ(clockSeeded.GetNext(), 5);
}

// One of three elements is already drawn when 4 is added. The next four draws still give 1, 2, 3
// and 4, so the element drawn earlier comes up again: Add starts a full round and does not extend
// the current one.
TEST(ShuffleBag, AddingMidRoundMakesEveryElementDrawableAgain) {
  cShuffleBag<int> bag(3);
  bag.Add(1);
  bag.Add(2);
  bag.Add(3);
  const int first = bag.GetNext();
  bag.Add(4);
  std::vector<int> rest;
  for (int i = 0; i < 4; ++i) rest.push_back(bag.GetNext());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<int>{1, 2, 3, 4}));
  (void)first;
}

// ---- cOrderedDictionary / cSerializableDictionary --------------------------------------

TEST(OrderedDictionary, KeepsInsertionOrderThroughRemoval) {
  cOrderedDictionary<std::string, int> d;
  d.Add("c", 3);
  d.Add("a", 1);
  d.Add("b", 2);
  d.Set("a", 10);  // replacing keeps the place
  d["d"] = 4;
  // Add refuses a key that exists, while Set and operator[] write to it. The value and place of
  // "c" are untouched by the failed call, as the next line shows for the place.
  EXPECT_THROW(d.Add("c", 0), std::invalid_argument);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c", "b", "d"}));
  EXPECT_EQ(d.At("d"), 4);
  EXPECT_EQ(*d.Find("b"), 2);
  int v = 0;
  EXPECT_FALSE(d.TryGetValue("a", v));
  EXPECT_THROW(d.At("a"), std::out_of_range);
  d.Add("a", 5);
  // A key that was removed and added again goes to the end; its old place is not remembered.
  EXPECT_EQ(d.Keys().back(), "a");
}

TEST(SerializableDictionary, StoresPairsAsListsInOrder) {
  cSerializableDictionary<std::string, int> d;
  d.Add("b", 2);
  d.Add("a", 1);
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keys, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(d.values, (std::vector<int>{2, 1}));

  cSerializableDictionary<std::string, int> loaded;
  // Loading must replace the contents, not merge with them, so this entry has to be gone
  // afterwards.
  loaded.Add("stale", 9);
  loaded.keys = d.keys;
  loaded.values = d.values;
  loaded.OnAfterDeserialize();
  EXPECT_EQ(loaded.Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(loaded.At("a"), 1);
}

TEST(SerializableDictionary, MismatchedListsFailAndStayEmpty) {
  cSerializableDictionary<int, std::string> d;
  d.Add(1, "old");
  d.keys = {1, 2, 3};
  d.values = {"x", "y"};
  try {
    d.OnAfterDeserialize();
    // Reached only when nothing was thrown, so a call that quietly accepts three keys for two
    // values fails the test.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "there are 3 keys and 2 values after deserialization. Make sure that both key and value types are "
                 "serializable.");
  }
  // The old entry is gone too: the dictionary is emptied before the lengths are compared, so a
  // failed load leaves no stale data behind.
  EXPECT_EQ(d.Count(), 0);

  // Equal lengths pass the first check, and the repeated key is then refused with the same
  // exception type that Add uses.
  d.keys = {4, 4};
  d.values = {"a", "b"};
  EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
}

// ---- RandomList ---------------------------------------------------------------------------

TEST(RandomList, DrawsWalkTheWeights) {
  RandomList::cRandomSerializedObjectList<std::string> list;
  list.m_Objects = {{"x", 1.0f}, {"y", 3.0f}, {"z", 1.0f}};
  EXPECT_EQ(list.ObjectCount(), 3);
  EXPECT_FLOAT_EQ(list.GetTotalProbability(), 5.0f);
  const std::string noY[] = {"y"};
  EXPECT_FLOAT_EQ(list.GetTotalProbability(noY), 2.0f);

  struct Case {
    float u;
    bool excludeY;
    const char* expected;
  };
  // The random number times the total weight picks the entry. With total 5, x covers 0 to 1, y 1
  // to 4 and z 4 to 5, so 0.2 gives 1.0 and already falls to y, and 0.8 gives 4.0 and falls to z.
  // Without y the total is 2 and the border lies at 0.5. A draw of exactly 1.0 still gives the
  // last entry.
  const Case cases[] = {{0.0f, false, "x"}, {0.19f, false, "x"}, {0.2f, false, "y"}, {0.79f, false, "y"},
                        {0.8f, false, "z"}, {1.0f, false, "z"},  {0.49f, true, "x"}, {0.5f, true, "z"},
                        {1.0f, true, "z"}};
  for (const Case& c : cases) {
    test::ScriptedRandom random({c.u});
    const std::string drawn =
        c.excludeY ? list.GetRandomObject(std::span<const std::string>(noY)) : list.GetRandomObject();
    EXPECT_EQ(drawn, c.expected) << c.u << (c.excludeY ? " without y" : "");
  }
}

TEST(RandomList, ZeroWeightsAndEmptyLists) {
  RandomList::cRandomObjectList<std::string> list;
  std::string value = "kept";
  list.GetRandomObject(value);
  // When there is nothing to draw, the output argument is left as it was, so callers can preset a
  // default.
  EXPECT_EQ(value, "kept");  // empty list

  list.m_Objects = {{"x", 0.0f}, {"y", 2.0f}};
  // At 0.0 the draw stands right at the start of x, which has no width, so y must win there as
  // well.
  for (float u : {0.0f, 0.5f, 1.0f}) {  // x can never win, not even at the top of the range
    test::ScriptedRandom random({u});
    value = "kept";
    list.GetRandomObject(value);
    EXPECT_EQ(value, "y") << u;
  }
  const std::string noY[] = {"y"};
  value = "kept";
  list.GetRandomObject(value, noY);
  EXPECT_EQ(value, "kept");  // only weightless entries are left

  RandomList::cRandomEnumList<int> order;
  order.m_Objects = {{1, 1.0f}, {2, 3.0f}, {3, 1.0f}, {4, 5.0f}};
  // Heaviest first. 1 and 3 share the weight 1.0 and keep the order they have in the list.
  EXPECT_EQ(order.GetListInProbabilityOrder(), (std::vector<int>{4, 2, 1, 3}));
}

// ---- DictionaryExtensionMethods ---------------------------------------------------------

TEST(DictionaryExtensionMethods, TypedAccess) {
  cObjectDictionary d;
  DictionaryExtensionMethods::Set(d, "deferred", true);
  DictionaryExtensionMethods::Set(d, "count", 1);
  DictionaryExtensionMethods::Set(d, "count", 2);  // replaces
  DictionaryExtensionMethods::Set(d, "name", std::string("gems"));

  bool flag = false;
  EXPECT_TRUE(DictionaryExtensionMethods::TryGet(d, "deferred", flag));
  EXPECT_TRUE(flag);
  // Set to true beforehand so that the reset can be seen: a failed TryGet writes the type's
  // default into the output and does not leave the old value.
  flag = true;
  EXPECT_FALSE(DictionaryExtensionMethods::TryGet(d, "count", flag));  // an int is not a bool
  EXPECT_FALSE(flag);
  EXPECT_FALSE(DictionaryExtensionMethods::TryGet(d, "missing", flag));
  EXPECT_EQ(DictionaryExtensionMethods::Get<int>(d, "count"), 2);
  EXPECT_EQ(DictionaryExtensionMethods::Get<std::string>(d, "name"), "gems");
  EXPECT_THROW(DictionaryExtensionMethods::Get<int>(d, "missing"), std::out_of_range);
  // The stored type must match exactly. An int is not widened to long, not even on platforms where
  // both have the same size.
  EXPECT_THROW(DictionaryExtensionMethods::Get<long>(d, "count"), std::bad_any_cast);

  std::unordered_map<std::string, std::any> plain;
  DictionaryExtensionMethods::Set(plain, "n", 3);
  int n = 0;
  EXPECT_TRUE(DictionaryExtensionMethods::TryGet(plain, "n", n));
  EXPECT_EQ(n, 3);
}

TEST(DictionaryExtensionMethods, RemoveAllWorksOnASnapshot) {
  cOrderedDictionary<std::string, int> ordered{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
  // Entries are removed while the container is being walked. Working from a snapshot of the keys
  // means no element is skipped or visited twice, and the survivors keep their order.
  DictionaryExtensionMethods::RemoveAll(ordered, [](const std::string&, int v) { return v % 2 == 0; });
  EXPECT_EQ(ordered.Keys(), (std::vector<std::string>{"a", "c"}));
  DictionaryExtensionMethods::RemoveAll(ordered, [](const std::string&, int) { return true; });
  EXPECT_EQ(ordered.Count(), 0);

  std::map<int, int> std{{1, 1}, {2, 2}, {3, 3}};
  DictionaryExtensionMethods::RemoveAll(std, [](int, int) { return true; });
  EXPECT_TRUE(std.empty());

  // The predicate sees current values: a change made while walking counts.
  std::unordered_map<std::string, int> live{{"x", 0}, {"y", 0}};
  std::vector<std::string> seen;
  DictionaryExtensionMethods::RemoveAll(live, [&](const std::string& k, int v) {
    seen.push_back(k);
    // The first call finds 0, keeps its own key and sets the other entry to 1. The second call
    // then sees 1 and asks for removal, which works only if values are read at the time of the
    // call and not copied with the keys.
    for (auto& [key, value] : live)
      if (key != k) value = 1;
    return v == 1;
  });
  EXPECT_EQ(live.size(), 1u);  // the second key seen was changed by the first call
  ASSERT_EQ(seen.size(), 2u);
  // An unordered map may visit x or y first, so the survivor is checked against the order actually
  // seen and not against a fixed key.
  EXPECT_TRUE(live.count(seen[0]));
}

}  // namespace
