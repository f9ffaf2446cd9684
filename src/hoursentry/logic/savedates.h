// The save and delete of per-date frames: the checks of the frames under
// edit, and the writes of the selected dates and resources, each in one
// transaction on the caller's connection.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"

namespace mirelo {

class TDatabase;
class TFrameList;

// What a refused save says and where the focus goes.
struct TSaveRefusal {
  enum class Focus { Days, Resources, StartTime };
  std::string Subject;
  std::vector<std::string> Lines;
  Focus FocusOn = Focus::StartTime;
};

// The checks in their order; nothing when the save may go on. The frames
// are in sort-key order (the frame grid shows them so).
std::optional<TSaveRefusal> CheckSave(size_t selectedDates, size_t selectedResources, const TFrameList& frames);

// The refusal of a delete without a selected date.
TSaveRefusal NoDateSelected();

// One M_RESCALENDAR row per date (inserted, or updated keeping CR_DT and
// CR_USR) with the remark, and the frames as the M_RESCALDETAIL rows of
// every date and resource, the first and last frame clipped at neighbour
// days that are not among the dates. One transaction; false, with the
// error text and nothing kept, when a statement, the begin or the commit
// failed.
bool SaveDates(TDatabase& database, const std::vector<std::string>& dates, const std::vector<std::string>& resIds,
               const std::string& remark, TFrameList& frames, const TClock& clock, std::string& error);

// The frames of the resources on the dates, or with no resources the dates
// themselves (their frames go by the cascade). One transaction, as SaveDates.
bool DeleteDates(TDatabase& database, const std::vector<std::string>& dates, const std::vector<std::string>& resIds,
                 std::string& error);

}  // namespace mirelo
