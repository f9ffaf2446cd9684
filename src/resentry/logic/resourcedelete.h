// Deleting a resource with everything that cannot stand without it: groups
// and routing patterns left without members, the started or finished orders
// that have a job on it (listed in the question first) with their actual
// results, and the planning of the other order lines that used it, whose
// result flags, routing flags and statuses are then rolled up again. Plain
// C++ on the caller's connection; the deletion is one transaction.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/replacestrings.h"
#include "model/messagelines.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::resentry {

// One line of the question's order list: the three texts each cut to 22, 32
// and 10 bytes of code page 932 at a character boundary and padded with
// blanks to that width, so that the columns line up.
std::string FormatOrderLine(const std::string& order, const std::string& product, const std::string& due);

// The question before the deletion: the resource's name, and the started
// or finished orders that go with it. False with the query's text in
// `error` when the orders cannot be listed.
bool DeleteQuestion(TDatabase& database, const std::string& resId, const TReplaceStrings& replace,
                    TMessage& question, std::string& error);

struct TDeleteResult {
  enum TKind { Done, Cancelled, QueryFailed, StatusFailed };
  TKind Kind = Done;
  std::string Error;  // the failed query's text, or the roll-up's ErrorText
  // The change stamps to write after the commit, M_RESOURCE_CHANGED not
  // among them (it follows them all).
  std::vector<std::string> Stamps;
};

// The actual results whose order is gone: the count and the two
// statements that delete them.
extern const char kCountOrphanActuals[];
extern const char* const kDeleteOrphanActuals[2];

// The deletion proper, in one transaction: rolled back on any failure (a
// count that fails included), committed otherwise. Nothing is stamped here.
TDeleteResult DeleteResourceRows(TDatabase& database, const std::string& resId, const TClock& clock);

// The question through `ask` (the box's answer; 6 goes on), then the
// deletion. A failed listing is a QueryFailed with nothing asked.
TDeleteResult DeleteResource(TDatabase& database, const std::string& resId, const TReplaceStrings& replace,
                             const TClock& clock, const std::function<int(const TMessage&)>& ask);

}  // namespace mirelo::resentry
