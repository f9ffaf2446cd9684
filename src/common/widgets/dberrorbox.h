// The warning box of a statement that failed, as every data screen shows
// it: the database's text (a duplicate key named by its subject) in red, an
// empty line, "エラーが発生しました。". Only the box: what happens to the
// caller's transaction is the caller's business.
#pragma once
#include <string>

#include "core/replacestrings.h"

class QWidget;

namespace mirelo {

class TQuery;

// QueryErrorMessage (model/messagelines.h) of the query's last error text,
// shown as a warning box over `owner` through the module's message client;
// nothing when the message library is missing. The subject ("受注情報",
// "工順作成", or "" where no duplicate can arise) goes through the
// replacement.
void ShowDbError(QWidget* owner, const TQuery& query, const TReplaceStrings& replace, const std::string& subject);

// The same box for an error text the caller holds (a begin or commit that
// failed gives the database's text, not a query's).
void ShowDbErrorText(QWidget* owner, const std::string& error, const TReplaceStrings& replace,
                     const std::string& subject);

// The name the reports and the calendar give the same box.
inline void ShowQueryError(QWidget* owner, const TQuery& query, const TReplaceStrings& replace,
                           const std::string& subject) {
  ShowDbError(owner, query, replace, subject);
}

}  // namespace mirelo
