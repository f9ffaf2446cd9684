// The database error box through the real pieces: statements that fail in
// dbbridge.so, the box shown through notebox.so and recorded by its test
// hook instead of a window.
#include "widgets/dberrorbox.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "core/noteboxapi.h"
#include "core/noteboxcall.h"
#include "core/replacestrings.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "noteboxhook.h"

namespace mirelo {
namespace {

using test::NoteLine;

constexpr int32_t kRed = TNoteboxCall::clRed, kBlack = TNoteboxCall::clBlack;

class DbErrorBox : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(hook.Installed());
    OpenOwnFile({"INSERT INTO T_ORDER (ODR_ID, PR_NM) VALUES ('A001', '軸受');"});
  }

  test::NoteboxHook hook;
  QWidget owner;
};

TEST_F(DbErrorBox, ADuplicateOrderNamesItsSubject) {
  TQuery q(&db);
  ASSERT_FALSE(q.ExecuteSQL("INSERT INTO T_ORDER (ODR_ID, PR_NM) VALUES ('a001', '重複')"));
  ASSERT_NE(q.GetLastError().find("値が重複している"), std::string::npos) << q.GetLastError();
  const TReplaceStrings none(nullptr);
  ShowDbError(&owner, q, none, "受注情報");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const test::NoteMessage& box = hook.Messages()[0];
  EXPECT_EQ(box.kind, kNoteboxWarn);
  EXPECT_EQ(box.lines, (std::vector<NoteLine>{{"受注情報はすでに登録されています。重複登録はできません。", kRed},
                                              {"", kBlack},
                                              {"エラーが発生しました。", kBlack}}));
  EXPECT_EQ(box.text3, "");
  EXPECT_EQ(box.text4, "");
}

// Any other failure shows the query's own text: the library's sentence and
// the engine's message (its line breaks, as in every box line, as blanks).
TEST_F(DbErrorBox, AnyOtherFailureShowsTheQuerysOwnText) {
  TQuery q(&db);
  ASSERT_FALSE(q.OpenRecordSet("SELECT ODR_ID FROM T_ORDERS"));
  std::string shown = q.GetLastError();
  ASSERT_NE(shown.find("T_ORDERS"), std::string::npos);
  for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at)) {
    const bool crlf = at > 0 && shown[at - 1] == '\r';
    shown.replace(crlf ? at - 1 : at, crlf ? 2 : 1, " ");
  }
  const TReplaceStrings none(nullptr);
  ShowQueryError(&owner, q, none, "受注情報");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxWarn);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<NoteLine>{{shown, kRed}, {"", kBlack}, {"エラーが発生しました。", kBlack}}));
}

// The subject and the last line take the screen's terminology; the
// database's own text does not.
TEST_F(DbErrorBox, TheTerminologyAppliesToTheSubjectAndTheLastLine) {
  TValStoreCall store;
  store.SetValue("REPLACE_STRINGS", "\"受注,オーダー\",\"エラー,障害\"");
  const TReplaceStrings replace(&store);
  TQuery q(&db);
  ASSERT_FALSE(q.ExecuteSQL("INSERT INTO T_ORDER (ODR_ID) VALUES ('A001')"));
  ShowDbError(&owner, q, replace, "受注情報");
  ShowDbErrorText(&owner, "エラー: disk I/O error", replace, "");
  store.DeleteValue("REPLACE_STRINGS");
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "オーダー情報はすでに登録されています。重複登録はできません。");
  EXPECT_EQ(hook.Messages()[0].lines[2].text, "障害が発生しました。");
  EXPECT_EQ(hook.Messages()[1].lines[0].text, "エラー: disk I/O error");
}

}  // namespace
}  // namespace mirelo
