// The shop of the actual-results benchmarks: a default shopgen shop (20,000
// open jobs and years of actual results) in a data file of the test program
// folder, and its busiest resource over the year before its present day.
#pragma once
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/database.h"
#include "core/datetimeex.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "datafile.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace mirelo::bench {

// Ends the program with the reason, under the program's name.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

// The shop's present day and the year before it.
inline const TDateTimeEx kFrom = TDateTimeEx::FromParts(2025, 12, 14);
inline const TDateTimeEx kTo = TDateTimeEx::FromParts(2026, 12, 14);

inline std::string Value(TDatabase& db, const std::string& sql, const char* column) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) Fail(q.GetLastError());
  return q.Fetch(column);
}

// The resource with the most jobs starting from kFrom to the end of kTo's
// day, and how many (as the data file counts them).
struct TBusiest {
  std::string resource;
  std::string jobs;
};

// Makes t/<name>/MIRELO.DAT with the shop (of `jobs` open jobs) and opens
// it in `db`; a file made before is opened again.
inline TBusiest OpenShop(TDatabase& db, const std::string& name, int jobs = 20000) {
  std::string error;
  const std::string made = test::TestBinDir() + "t/" + name + "/MIRELO.DAT";
  shopgen::TShopParams params;
  params.jobs = jobs;
  const std::string file = std::ifstream(made).good() ? "t/" + name + "/MIRELO.DAT"
                                                      : test::MakeDataFile(name, {shopgen::GenerateShop(params)}, &error);
  if (file.empty()) Fail(error);
  error = db.OpenDatabase(file);
  if (!error.empty()) Fail(error);
  const std::string period = " WHERE (ST_TM >= " + QuoteSql(kFrom.YYYYMMDDHHNN()) + ") AND (ST_TM < " +
                             QuoteSql(kTo.AddDays(1).YYYYMMDDHHNN()) + ")";
  TBusiest busiest;
  busiest.resource =
      Value(db, "SELECT RES_ID FROM T_MNFINFO" + period + " GROUP BY RES_ID ORDER BY COUNT(*) DESC", "RES_ID");
  busiest.jobs = Value(db, "SELECT COUNT(*) AS N FROM T_MNFINFO" + period + " AND (RES_ID = " +
                               QuoteSql(busiest.resource) + ")", "N");
  return busiest;
}

}  // namespace mirelo::bench
