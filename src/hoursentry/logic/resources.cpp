/*
 * Loads the resources of a date, each with the frames in force that day, and keeps the selection
 * of resources whose frames are edited together. LoadResourceRows reads the list first and then
 * each row's frames, with per-date frames first and the basic frames of the row's history date as
 * the fallback. TResourceSelection::SetSelected updates the selection and picks the editor
 * resource, which is the first selected unless the frames were edited. It loads that resource's
 * frames into Editing and keeps SameFrames as the selected resources matching them.
 */
#include "resources.h"

#include <algorithm>

#include "core/commatext.h"
#include "core/database.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/frameedit.h"
#include "monthdays.h"

namespace mirelo {
namespace {

// True for empty text and for text made only of spaces, tabs or line breaks.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

bool LoadResourceRows(TDatabase& database, const std::string& shownDate, const TClock& clock,
                      std::vector<TResourceRow>& rows, std::string& error) {
  rows.clear();
  TQuery query(&database);
  std::string loadError;
  // The subquery picks each resource's latest APP_DT on or before the shown date, and the IN test
  // on RES_ID combined with APP_DT keeps only that detail row, so resources without one are not
  // listed.
  const bool read = ReadRows(
      query,
      Format("SELECT M.RES_ID AS RES_ID, OUT_FG, M.REMARK AS REMARK, DISP_CL, APP_DT FROM M_RESOURCE M, M_RESDETAIL D "
             "WHERE (M.RES_ID = D.RES_ID) AND ((D.RES_ID & D.APP_DT) IN (SELECT RES_ID & MAX(APP_DT) FROM "
             "M_RESDETAIL WHERE APP_DT <= %s GROUP BY RES_ID)) ORDER BY DISP_ID",
             {QuoteSql(shownDate)}),
      error, [&](const TQuery& row) {
        TResourceRow r;
        r.ResId = row.Fetch("RES_ID");
        r.Remark = row.Fetch("REMARK");
        r.OutFg = ColumnInt(row, "OUT_FG");
        r.DispCl = ColumnInt(row, "DISP_CL");
        r.AppDt = row.Fetch("APP_DT");
        r.Frames = std::make_unique<TFrameList>(clock);
        rows.push_back(std::move(r));
      });
  if (!read) {
    rows.clear();
    return false;
  }
  // The frames are read after the list, so that its query is not reopened
  // under the reading loop.
  for (TResourceRow& r : rows) {
    // A failed or empty per-date read falls back to the basic frames of AppDt; errors of these
    // frame reads stay in loadError and do not fail the list.
    if (r.Frames->LoadDateFrames(database, r.ResId, shownDate, loadError) && r.Frames->Count() > 0) {
      r.DateSet = r.Frames->GetFrame(0).BaseDateText();
    } else {
      r.Frames->Clear();
      r.Frames->LoadFromDb(database, r.ResId, r.AppDt, loadError);
    }
  }
  return true;
}

bool LoadCurrentFrames(TDatabase& database, const std::string& resId, const std::string& date, TFrameList& frames,
                       std::string& error) {
  frames.Clear();
  TQuery query(&database);
  std::string appDt;
  bool found = false;
  if (!ReadRows(query,
                Format("SELECT MAX(APP_DT) AS APP_DT FROM M_RESDETAIL WHERE (APP_DT <= %s) AND (RES_ID = %s) GROUP "
                       "BY RES_ID",
                       {QuoteSql(date), QuoteSql(resId)}),
                error, [&](const TQuery& row) {
                  appDt = row.Fetch("APP_DT");
                  found = true;
                }))
    return false;
  // No history row on or before the date leaves the frames empty and still counts as success.
  if (!found) return true;
  if (!frames.LoadDateFrames(database, resId, date, error)) return false;
  if (frames.Count() > 0) return true;
  return frames.LoadFromDb(database, resId, appDt, error);
}

bool SameFrames(const TFrameList& a, const TFrameList& b) {
  // Two empty lists never match, so a resource without frames is never grouped with another.
  if (a.Count() == 0 || a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    const TOpeFrame x = a.GetFrame(i), y = b.GetFrame(i);
    if (x.DN_FG != y.DN_FG || x.StartDayOffset() != y.StartDayOffset() || x.StartMinutes() != y.StartMinutes() ||
        x.Length() != y.Length())
      return false;
  }
  return true;
}

std::string ResourceHint(const TResourceRow& row, const TReplaceStrings& replace, const std::string& hourFormat) {
  std::string hint = "[リソース]：" + row.ResId;
  if (!Blank(row.Remark)) hint += "（" + row.Remark + "）";
  hint += "\n";
  hint += Blank(row.DateSet) ? "[適用日]：" + EraDateText(row.AppDt) : "[指定日]：" + EraDateText(row.DateSet);
  hint += "\n[稼働時間]";
  if (row.Frames) {
    for (const auto& [key, f] : row.Frames->Frames)
      hint += "\n    " + FrameKindName(replace, f.DN_FG) + f.RangeText() + "    " + HourText(hourFormat, f.Length());
  }
  return hint;
}

void TResourceSelection::Reset() {
  Selected.clear();
  EditorResource.clear();
  SameFrames.clear();
  Editing.Clear();
  Edited = false;
}

void TResourceSelection::SetSelected(TDatabase& database, std::vector<TResourceRow>& rows, size_t row, bool select,
                                     const std::string& firstDate, std::string& error) {
  TResourceRow& r = rows[row];
  const std::string id = r.ResId;
  auto removeFirst = [](std::vector<std::string>& list, const std::string& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
  };
  if (select && !r.Selected) {
    r.Selected = true;
    Selected.push_back(id);
  } else if (!select && r.Selected) {
    r.Selected = false;
    removeFirst(Selected, id);
    removeFirst(SameFrames, id);
  }
  // On select the new row's frames are read; on deselect those of the first resource still
  // selected; nothing is read when the selection became empty.
  std::string toLoad = select ? id : (Selected.empty() ? std::string() : Selected.front());
  TFrameList loaded(Editing.Clock());
  if (!toLoad.empty()) {
    if (LoadCurrentFrames(database, toLoad, firstDate, loaded, error)) {
      // The row's own frames are replaced by those read for the first date, so later comparisons
      // with Editing use the same date.
      if (select && r.Frames) r.Frames->Assign(loaded);
    } else {
      loaded.Clear();
    }
  }
  if (select && EditorResource.empty()) {
    EditorResource = toLoad;
    Editing.Assign(loaded);
    SameFrames.push_back(id);
  } else if (!Selected.empty()) {
    // When the editor resource is no longer first and nothing was edited, the editor moves to the
    // first selection and SameFrames is rebuilt from the rows; with A and B selected and equal,
    // deselecting A leaves editor B and SameFrames [B].
    if (EditorResource != Selected.front() && !Edited) {
      EditorResource = Selected.front();
      Editing.Assign(loaded);
      SameFrames.assign(1, EditorResource);
      for (size_t i = 1; i < Selected.size(); ++i) {
        for (const TResourceRow& other : rows) {
          if (other.ResId == Selected[i] && other.Frames && ::mirelo::SameFrames(*other.Frames, Editing))
            SameFrames.push_back(Selected[i]);
        }
      }
    } else if (select && EditorResource == Selected.front() && !Edited && Editing.Count() > 0 &&
               loaded.Count() == Editing.Count()) {
      // A newly selected resource joins SameFrames only if its frames match the unedited editor
      // frames and it is not listed yet.
      if (::mirelo::SameFrames(loaded, Editing) && std::find(SameFrames.begin(), SameFrames.end(), id) == SameFrames.end()) SameFrames.push_back(id);
    }
  } else {
    EditorResource.clear();
    Editing.Clear();
    Edited = false;
  }
}

std::string TResourceSelection::Label() const {
  if (Selected.empty()) return "リソースが選択されていません。";
  if (Selected.size() == 1) return Selected.front();
  // The vectors compare in order, so this text shows only when all selected resources are in
  // SameFrames in selection order.
  if (Selected == SameFrames) return "複数選択されています。";
  return Format("複数選択 (表示内容は %s )", {Selected.front()});
}

}  // namespace mirelo
