// The flat indexes under the link groups and steps: keys that grow the table,
// are cleared and come back, and groups edited at both ends.
#include <gtest/gtest.h>

#include <string>

#include "model/jobgroups.h"
#include "jobprint.h"
#include "model/textkeyindex.h"

namespace mirelo {
namespace {

// Two rounds of 5000 keys, with each value offset by the round, so the second round expects i + 1
// rather than i and would catch an entry left behind by Clear.
TEST(TextKeyIndex, GrowsClearsAndRefills) {
  TTextKeyIndex index;
  EXPECT_EQ(index.Find("absent"), TTextKeyIndex::kNone);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5000; ++i) {
      // Insert returns the value held under the key and whether this call stored it; for a new key
      // that is the given value and true.
      auto [value, stored] = index.Insert("{GUID-" + std::to_string(i) + "}", i + round);
      ASSERT_TRUE(stored) << i;
      ASSERT_EQ(value, i + round);
    }
    EXPECT_EQ(index.Count(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(index.Find("{GUID-" + std::to_string(i) + "}"), i + round) << i;
    // A repeated key keeps its first value: in round 0 "{GUID-17}" still gives 17, in round 1 it
    // gives 18, and the 99 is dropped.
    auto [value, stored] = index.Insert("{GUID-17}", 99);
    EXPECT_FALSE(stored);
    EXPECT_EQ(value, 17 + round);
    // The keys run from 0 to 4999, so "{GUID-5000}" is just past the last one.
    EXPECT_EQ(index.Find("{GUID-5000}"), TTextKeyIndex::kNone);
    EXPECT_EQ(index.Find(""), TTextKeyIndex::kNone);
    index.Clear();
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_EQ(index.Find("{GUID-1}"), TTextKeyIndex::kNone);
  }
  // Keys that differ only after a zero byte are different keys.
  EXPECT_TRUE(index.Insert(std::string("a\0b", 3), 1).second);
  EXPECT_TRUE(index.Insert(std::string("a\0c", 3), 2).second);
  EXPECT_EQ(index.Find(std::string("a\0c", 3)), 2);
  EXPECT_EQ(index.Find("a"), TTextKeyIndex::kNone);
}

TEST(JobGroups, KeepTheOrderAddedThroughRemovals) {
  std::vector<std::unique_ptr<TLinkNode>> jobs;
  for (const char* label : {"a", "b", "c", "d", "e"}) {
    jobs.push_back(std::make_unique<TLinkNode>());
    jobs.back()->SPC_ID = label;
  }
  TJobGroups groups;
  // Renders a key's members as space-separated labels in the order ForEach visits them, so the
  // expected order can be checked as text.
  auto list = [&](const char* key) {
    std::vector<TLinkNode*> out;
    groups.ForEach(key, [&](TLinkNode* j) { out.push_back(j); });
    return test::Labels(out);
  };
  for (int i = 0; i < 3; ++i) groups.Add("k", jobs[static_cast<size_t>(i)].get());
  groups.Add("other", jobs[3].get());
  EXPECT_EQ(list("k"), "a b c");
  EXPECT_TRUE(groups.Remove("k", jobs[2].get()));  // the last one
  groups.Add("k", jobs[4].get());
  EXPECT_EQ(list("k"), "a b e");
  EXPECT_TRUE(groups.Remove("k", jobs[0].get()));  // the first one
  EXPECT_EQ(list("k"), "b e");
  // Remove gives false for a job held only under another key, or for a key never added.
  EXPECT_FALSE(groups.Remove("k", jobs[3].get())) << "held under another key";
  EXPECT_FALSE(groups.Remove("none", jobs[1].get()));
  EXPECT_EQ(groups.Count("k"), 2);
  EXPECT_TRUE(groups.Remove("k", jobs[1].get()));
  EXPECT_TRUE(groups.Remove("k", jobs[4].get()));
  // An emptied key lists nothing, and a later Add starts it again with "a" alone.
  EXPECT_EQ(list("k"), "");
  groups.Add("k", jobs[0].get());
  EXPECT_EQ(list("k"), "a");
  EXPECT_EQ(list("other"), "d");
  groups.Clear();
  EXPECT_EQ(groups.Count("other"), 0);
  EXPECT_EQ(list("k"), "");
}

}  // namespace
}  // namespace mirelo
