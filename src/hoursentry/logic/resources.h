// The resources of the shown date, each with the frames in force that day
// (its per-date frames, else the basic frames of its latest history row on
// or before the date), and the selection of resources whose frames are set
// together: the frames under edit come from the first selected resource,
// and the selected resources with exactly those frames are kept in order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/replacestrings.h"
#include "model/framelist.h"

namespace mirelo {

class TDatabase;

struct TResourceRow {
  bool Selected = false;
  std::string ResId;
  std::string Remark;
  int OutFg = 0;
  int DispCl = 0;       // the stored blue-green-red integer
  std::string AppDt;    // the latest history row on or before the date
  std::string DateSet;  // the shown date when it has per-date frames
  std::unique_ptr<TFrameList> Frames;
};

// The resources in display order; false, with the query's text, when the
// list could not be read (the rows are empty then).
bool LoadResourceRows(TDatabase& database, const std::string& shownDate, const TClock& clock,
                      std::vector<TResourceRow>& rows, std::string& error);

// The frames of a resource on a date as the screen shows them: per-date
// frames, else the basic frames of the latest history row on or before it.
// False, with the error, when a read failed; no history row leaves the list
// empty.
bool LoadCurrentFrames(TDatabase& database, const std::string& resId, const std::string& date, TFrameList& frames,
                       std::string& error);

// Same kinds, start days, start minutes and lengths, index by index, and at
// least one frame.
bool SameFrames(const TFrameList& a, const TFrameList& b);

// "[リソース]：..." with the date of the frames and the frames, their kinds
// through the replacement.
std::string ResourceHint(const TResourceRow& row, const TReplaceStrings& replace,
                         const std::string& hourFormat = "%.2f[H]");

class TResourceSelection {
 public:
  explicit TResourceSelection(const TClock& clock = SystemClock()) : Editing(clock) {}

  std::vector<std::string> Selected;  // RES_IDs in selection order
  std::string EditorResource;
  std::vector<std::string> SameFrames;  // the editor resource first
  TFrameList Editing;
  bool Edited = false;

  // Forgets the selection and the frames under edit.
  void Reset();
  // Selects or deselects one row and updates the frames under edit; the
  // frames are read for the first selected date. A failed read loads no
  // frames (the error is given back, the selection still changes).
  void SetSelected(TDatabase& database, std::vector<TResourceRow>& rows, size_t row, bool select,
                   const std::string& firstDate, std::string& error);
  // The resource label.
  std::string Label() const;
};

}  // namespace mirelo
