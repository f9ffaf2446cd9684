// The one loop that reads a statement's rows: open, walk the rows, hand each
// on, and the error text when the statement cannot be opened. Every reader of
// a table goes through it, so that a fix to the loop reaches all of them.
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "core/datetimeex.h"
#include "core/numbertext.h"
#include "core/query.h"

namespace mirelo {

// The current row's column as a whole number (0 when empty or not a number)
// / as an instant (empty when it holds none).
inline int ColumnInt(const TQuery& q, const char* column) { return TextToIntDef(q.Fetch(column), 0); }
inline TDateTimeEx ColumnTime(const TQuery& q, const char* column) { return TDateTimeEx::Parse(q.Fetch(column)); }

// Opens `sql` on `query` and calls row(query) for each row in order, the
// query standing on that row. `row` returns void, or bool where false stops
// the reading (`row` then says why in `error` itself). True when the
// statement opened and no row stopped it (also with no rows); false when it
// could not be opened, with the query's error text in `error`, or when a row
// stopped it. `error` is left alone otherwise.
template <class Row>
bool ReadRows(TQuery& query, const std::string& sql, std::string& error, Row row) {
  if (!query.OpenRecordSet(sql)) {
    error = query.GetLastError();
    return false;
  }
  for (; !query.IsEOF(); query.MoveNext()) {
    if constexpr (std::is_void_v<std::invoke_result_t<Row&, const TQuery&>>) {
      row(static_cast<const TQuery&>(query));
    } else {
      if (!row(static_cast<const TQuery&>(query))) return false;
    }
  }
  return true;
}

// ReadRows into records: each row fills a fresh R through R::Fetch(query),
// which is then handed to add(R&&).
template <class R, class Add>
bool ReadRecords(TQuery& query, const std::string& sql, std::string& error, Add add) {
  return ReadRows(query, sql, error, [&add](const TQuery& row) {
    R rec;
    rec.Fetch(row);
    add(std::move(rec));
  });
}

}  // namespace mirelo
