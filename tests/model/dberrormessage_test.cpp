/*
 * Checks that DbErrorMessage turns a duplicate-key error into a sentence naming the given subject
 * and passes other texts through unchanged.
 */
#include <gtest/gtest.h>

#include "model/dberrormessage.h"

TEST(DbErrorMessage, DuplicateKeyNamesTheSubject) {
  const std::string duplicate = "インデックス、主キー、またはリレーションシップで値が重複しているので、変更できませんでした。\r\n\r\nINSERT ...";
  EXPECT_EQ(mirelo::DbErrorMessage(duplicate, "指定されたデータ"),
            "指定されたデータはすでに登録されています。重複登録はできません。");
  EXPECT_EQ(mirelo::DbErrorMessage("disk I/O error", "指定された色"), "disk I/O error");
  EXPECT_EQ(mirelo::DbErrorMessage("", "指定されたデータ"), "");
}
