// The operating time of every resource for a range of days, built from the
// company calendar, the per-date frames and the basic frames of the resource
// history in force, into the operating-time chains. A plain function over
// the cache's tables: it reads no data file.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace mirelo {

class TCacheTables;
class TTimeManager;

// Fills tables' DayResDetails afresh (for every day firstDay..lastDay, day
// numbers, the history entry with the latest APP_DT on or before it) and
// adds the frames of those days to `time` (which the caller has cleared):
// for each resource of Resources() with an entry in force, the per-date
// frames of the day when it has any (on holidays too; length 0 adds
// nothing), else the entry's basic frames on working days (an outside
// resource every day and without night frames). A frame across midnight goes
// as one frame per calendar day; basic frames are cut at lastDay. Rows of
// the tables outside the range are ignored. Throws only what memory
// allocation throws.
// With `only`, the resources outside it get neither DayResDetails nor frames.
void BuildOperatingTime(TCacheTables& tables, int32_t firstDay, int32_t lastDay, TTimeManager& time,
                        const std::set<std::string, std::less<>>* only = nullptr);

}  // namespace mirelo
