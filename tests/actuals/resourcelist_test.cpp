// The resource list of the actual-results screen and its messages.
#include "logic/resourcelist.h"

#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "logic/messages.h"

namespace mirelo::actuals {
namespace {

// Message parts carry these colours: the highlighted name is red and the rest of the text is
// black.
constexpr int32_t kRed = TNoteboxCall::clRed;
constexpr int32_t kBlack = TNoteboxCall::clBlack;

class ResourceList : public test::ActualsDb {
 protected:
  void SetUp() override {
    ActualsDb::SetUp();
    // R9 is an outside resource (OUT_FG 1) whose remark holds a space, and R0 has a NULL colour
    // and remark. Both are added to the fixture's R1 and R2.
    OpenOwnFile({test::ReadFileBytes(ACTUALS_FIXTURE),
                 "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES "
                 "('R9', 1, 3, 33023, '外注 塗装'), ('R0', 0, 0, NULL, NULL);"});
  }
};

TEST_F(ResourceList, EveryResourceInDisplayOrderAndTheInHouseOnes) {
  const TResourceList list = ReadResourceList(db, "R9");
  // Each item is comma text made of ID, remark, colour and OUT_FG, listed in display order (R0
  // with DISP_ID 0 first, R9 with 3 last). NULLs become empty fields, and a remark with a space is
  // quoted.
  EXPECT_EQ(list.Items, (std::vector<std::string>{"R0,,,0", "R1,旋盤1号機,255,0", "R2,フライス,65280,0",
                                                  "R9,\"外注 塗装\",33023,1"}));
  // R9 is left out because its OUT_FG is 1.
  EXPECT_EQ(list.InHouse, (std::vector<std::string>{"R0,,,0", "R1,旋盤1号機,255,0", "R2,フライス,65280,0"}));
  // Selected is the index in Items of the given ID (R9 is 3, R2 is 2); an unknown or empty ID
  // selects the first item.
  EXPECT_EQ(list.Selected, 3);
  EXPECT_EQ(ReadResourceList(db, "R2").Selected, 2);
  EXPECT_EQ(ReadResourceList(db, "GONE").Selected, 0);
  EXPECT_EQ(ReadResourceList(db, "").Selected, 0);

  // FromText drops the quotes, and Text() writes back exactly the same item.
  const TResourceItem outside = TResourceItem::FromText(list.Items[3]);
  EXPECT_EQ(outside.RES_ID, "R9");
  EXPECT_EQ(outside.REMARK, "外注 塗装");
  EXPECT_EQ(outside.Color(), 33023);
  EXPECT_TRUE(outside.IsOutside());
  EXPECT_EQ(outside.Text(), list.Items[3]);
  const TResourceItem empty = TResourceItem::FromText(list.Items[0]);
  // An empty colour field reads as 0.
  EXPECT_EQ(empty.Color(), 0);
  EXPECT_FALSE(empty.IsOutside());
  // Fields missing from the text come back empty.
  EXPECT_EQ(TResourceItem::FromText("R5").OUT_FG, "");

  // Once the database is closed the read fails: both lists are empty and Selected is -1.
  db.ForceCloseDatabase();
  const TResourceList failed = ReadResourceList(db, "R1");
  EXPECT_TRUE(failed.Items.empty());
  EXPECT_TRUE(failed.InHouse.empty());
  EXPECT_EQ(failed.Selected, -1);
}

// After a reload of the list the works follow the filter's resource while
// it exists, else the item the list selected.
TEST_F(ResourceList, TheResourceToLoadAfterTheListWasReadAgain) {
  struct Case {
    const char* what;
    const char* remembered;  // the selected item's before the reload
    const char* current;     // the filter's
    const char* loaded;
  };
  const Case cases[] = {
      {"kept", "R2", "R2", "R2"},
      {"kept while another item is selected", "R9", "R2", "R2"},
      {"gone: the first item", "GONE", "GONE", "R0"},
      {"gone, another item still selected", "R9", "GONE", "R9"},
      {"none yet: the selected item", "R1", "", "R1"},
  };
  // The filter's resource is kept while the list holds it. Otherwise, or when it is empty, the
  // item at Selected is used.
  for (const Case& c : cases)
    EXPECT_EQ(ReadResourceList(db, c.remembered).ResourceToLoad(c.current), c.loaded) << c.what;

  db.ForceCloseDatabase();
  // After a failed read Selected is -1, so the current resource comes back unchanged, even when it
  // is empty.
  EXPECT_EQ(ReadResourceList(db, "R1").ResourceToLoad("R1"), "R1") << "a failed read tells nothing";
  EXPECT_EQ(ReadResourceList(db, "R1").ResourceToLoad(""), "");
}

TEST(ScreenMessages, LinesColoursAndTerminology) {
  // Built from no store, it replaces nothing.
  const TReplaceStrings none(nullptr);
  EXPECT_EQ(PeriodSwappedMessage(none),
            (TMessage{{"\"予定作業期間\"", kRed}, {"の開始日と終了日が入れ替わっています。", kBlack}}));
  EXPECT_EQ(NoResourceMessage(none), (TMessage{{"\"作業リソース\"", kRed}, {"が選択されていません。", kBlack}}));
  // A text that holds 値が重複している becomes the duplicate message for the given record name, followed
  // by a blank line and the general error line.
  EXPECT_EQ(QueryErrorMessage(none, "UNIQUE: 値が重複している", "作業実績"),
            (TMessage{{"作業実績はすでに登録されています。重複登録はできません。", kRed},
                      {"", kBlack},
                      {"エラーが発生しました。", kBlack}}));
  // Any other database text is shown as it is.
  EXPECT_EQ(QueryErrorMessage(none, "ディスクがいっぱいです。", "作業実績")[0].Text, "ディスクがいっぱいです。");

  TValStoreCall store;
  // REPLACE_STRINGS holds comma text of pairs, and each pair is itself comma text: the word, then
  // its replacement.
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"リソース", "設備"}), ToCommaText({"作業実績", "実績"})}));
  const TReplaceStrings replace(&store);
  // The replacements still apply after the value is deleted, so they are read when TReplaceStrings
  // is constructed.
  store.DeleteValue("REPLACE_STRINGS");
  EXPECT_EQ(NoResourceMessage(replace)[0].Text, "\"作業設備\"");
  EXPECT_EQ(QueryErrorMessage(replace, "値が重複している", "作業実績")[0].Text,
            "実績はすでに登録されています。重複登録はできません。");
  EXPECT_EQ(QueryErrorMessage(replace, "リソース: disk I/O error", "x")[0].Text, "リソース: disk I/O error")
      << "the database's own text is not replaced";
}

}  // namespace
}  // namespace mirelo::actuals
