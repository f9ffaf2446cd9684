// The SQL and audit helpers and the settings file: values can never change
// the statement they go into, and the settings are read as written.
#include <gtest/gtest.h>

#include "core/dbsettings.h"
#include "core/sqlhelpers.h"
#include "testsupport.h"
#include "core/valstorecall.h"

using mirelo::QuoteSql;
using mirelo::ReplaceString;
using mirelo::TAuditInfo;
using mirelo::TDateTimeEx;

// QuoteSql doubles every single quote and wraps the text in quotes, so "''" becomes six quotes; an
// empty text becomes the bare word NULL, not ''. ReplaceString finds the search text in any letter
// case and works left to right without overlap, so "aaa" with "aa" gives "ba". An empty search
// text leaves the text as it is.
TEST(SqlHelpers, QuoteAndReplace) {
  EXPECT_EQ(QuoteSql("O'Neil"), "'O''Neil'");
  EXPECT_EQ(QuoteSql(""), "NULL");
  EXPECT_EQ(QuoteSql("受注'番号"), "'受注''番号'");
  EXPECT_EQ(QuoteSql("''"), "''''''");
  EXPECT_EQ(ReplaceString("a <ud_dt> b <UD_DT>", "<UD_DT>", "x"), "a x b x");
  EXPECT_EQ(ReplaceString("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceString("abc", "", "x"), "abc");
}

TEST(SqlHelpers, AuditValuesNeverChangeTheStatement) {
  // A user name with a percent sign, a quote and a placeholder of its own.
  TAuditInfo audit{"50% o'<UD_DT>", "m.qmx::unit", "TClass::Method", "2006/01/05 08:30:00", "2006/01/05 08:30:01"};
  // Placeholders match in any letter case. The CR_ ones take the creation time and the user, and
  // the UD_ ones take the update time, module, function and user. Neither the %s arguments nor the
  // substituted values are scanned again, so their own %s and placeholders stay literal.
  std::string sql = mirelo::FormatAuditSql(
      "INSERT INTO M_CALENDAR (REC_DT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES (%s, %s, "
      "<cr_dt>, <Cr_Usr>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
      audit, {QuoteSql("20060105"), QuoteSql("100% <UD_USR> %s")});
  EXPECT_EQ(sql,
            "INSERT INTO M_CALENDAR (REC_DT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES "
            "('20060105', '100% <UD_USR> %s', '2006/01/05 08:30:00', '50% o''<UD_DT>', '2006/01/05 08:30:01', "
            "'m.qmx::unit', 'TClass::Method', '50% o''<UD_DT>')");
  // An update without creation placeholders keeps its text otherwise.
  EXPECT_EQ(mirelo::ReplaceAuditPlaceholders("UPDATE X SET A = 1, UD_DT = <UD_DT> WHERE B = '<X>' AND C = 5%%", audit),
            "UPDATE X SET A = 1, UD_DT = '2006/01/05 08:30:01' WHERE B = '<X>' AND C = 5%%");
  // An empty user is quoted like any empty text, so the placeholder turns into NULL.
  audit.user.clear();  // before login: NULL
  EXPECT_EQ(mirelo::FormatAuditSql("<UD_USR>", audit, std::initializer_list<mirelo::FmtArg>{}), "NULL");
}

TEST(SqlHelpers, UserModuleAndTime) {
  mirelo::TValStoreCall store;
  store.SetValue("USER_NAME", "!QUORNSYS!");
  // Make reads the user from the USER_NAME store value and puts ExtractModuleName and :: before
  // the unit. It formats the time as yyyy/mm/dd hh:nn:ss, the same 19 characters that Now gives.
  TAuditInfo a = TAuditInfo::Make("TJobIDGenerator::GetID", "pclasses", TDateTimeEx::FromParts(2006, 1, 5, 8, 30, 7));
  EXPECT_EQ(a.user, "!QUORNSYS!");
  EXPECT_EQ(a.module, "database_test::pclasses");
  EXPECT_EQ(a.function, "TJobIDGenerator::GetID");
  EXPECT_EQ(a.crTime, "2006/01/05 08:30:07");
  EXPECT_EQ(a.udTime, a.crTime);
  EXPECT_EQ(mirelo::ExtractModuleName(), "database_test");
  store.DeleteValue("USER_NAME");
  EXPECT_EQ(mirelo::GetLoginUserName(), "");
  EXPECT_EQ(TAuditInfo::Now("F", "u").crTime.size(), 19u);
}

TEST(DbSettings, ReadAsWritten) {
  const std::string folder = mirelo::test::FreshFolder("dbsettings");
  mirelo::TDbSettings s;
  std::string error;
  EXPECT_FALSE(s.Read(folder, error));
  EXPECT_EQ(error, "設定ファイル " + folder + "mirelo.conf を読み込めません。");

  // A line starting with # is skipped and CRLF ends are read. The name is taken without its
  // spaces, while the value is everything after the first = up to the line end, spaces and later =
  // signs included.
  mirelo::test::WriteFileBytes(folder + "mirelo.conf", "# settings\r\nDatabaseUser=MIRELO\r\n DatabasePassword = p=w d \r\n");
  ASSERT_TRUE(s.Read(folder, error)) << error;
  EXPECT_EQ(s.user, "MIRELO");
  EXPECT_EQ(s.password, " p=w d ");  // the value as written, up to the line end

  // A missing DatabasePassword line and an empty value give the same message.
  for (const char* text : {"DatabaseUser=MIRELO\n", "DatabaseUser=MIRELO\nDatabasePassword=\n"}) {
    mirelo::test::WriteFileBytes(folder + "mirelo.conf", text);
    EXPECT_FALSE(s.Read(folder, error)) << text;
    EXPECT_EQ(error, "設定ファイル " + folder + "mirelo.conf に DatabasePassword がありません。");
  }
}
