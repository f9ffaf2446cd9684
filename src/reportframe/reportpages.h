// The pages of a report: each page recorded once as a list of painter calls in layout
// units and kept; the preview and the printer only replay it, stretched over
// their own rectangle. TReportPages is the page state of a report screen
// (the page list, the page count and the page shown).
#pragma once
#include <QPainter>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reportframe/pagecanvas.h"
#include "reportframe/pagelist.h"

namespace mirelo::report {

// The page sizes of the reports, in layout units.
inline constexpr QSize kPortraitPage(1123, 1587);
inline constexpr QSize kLandscapePage(1587, 1123);

class TPageOnDemand;

// One page: its list (shared by copies of the page, never changed) and the
// size in units it was drawn for, or, for a page laid out but drawn only
// when it is first shown or printed, what draws it. The key is the page
// builder's (never looked up).
struct TReportPage {
  std::string key;
  std::shared_ptr<const TPageList> list;  // null for a page drawn on demand
  QSize size;
  std::shared_ptr<TPageOnDemand> onDemand;
};

// What draws a page on demand, on the canvas of a new page. It holds what it
// draws (copies, not references into a report's data, which the next
// rebuild loads while these pages may still be shown).
using TPageDrawing = std::function<void(TPageCanvas&)>;

// A page laid out, drawn when it is first needed.
TReportPage DeferredPage(std::string key, QSize size, TPageDrawing draw);

// The page's list: the one it holds, or drawn now; `keep` keeps it for the
// next time (the preview does, the printer, which goes through every page
// once, does not).
std::shared_ptr<const TPageList> PageListOf(const TReportPage& page, bool keep = true);

// Records one page: a canvas on a new list of `size` units, finished by
// Finish (the canvas is gone then). No Qt object outlives the recorder but
// the page it hands out.
class TPageRecorder {
 public:
  explicit TPageRecorder(QSize size);
  ~TPageRecorder();
  TPageRecorder(const TPageRecorder&) = delete;
  TPageRecorder& operator=(const TPageRecorder&) = delete;

  TPageCanvas& Canvas() { return *canvas_; }
  TReportPage Finish(std::string key);

 private:
  QSize size_;
  TPageDevice device_;
  std::optional<QPainter> painter_;
  std::optional<TPageCanvas> canvas_;
};

// The page again with more drawn over it (the page numbers, once the count
// is known): the old page is drawn onto a new one, then `add` draws on top.
TReportPage RecordOver(const TReportPage& page, const std::function<void(TPageCanvas&)>& add);

// Replays the page stretched over `target` (device coordinates of the
// painter), not keeping its proportions: one unit is target width / page
// width device pixels on every device, whatever its resolution.
// `textByText` as TPageList::Play has it; `keep` as PageListOf.
void PlayPage(QPainter& painter, const TReportPage& page, const QRectF& target, bool textByText = false,
              bool keep = true);

// The page state of a report screen.
class TReportPages {
 public:
  // clearResetsCount: whether ClearPages also sets PageCount to 0 (a
  // report's choice; the amount tables do).
  explicit TReportPages(bool clearResetsCount = true) : clearResetsCount_(clearResetsCount) {}

  const std::vector<TReportPage>& PageList() const { return pages_; }
  int PageCount = 0;
  // The page shown, 0-based; -1 when there is none.
  int PageIndex = -1;

  // Appends a page (the page builder sets PageCount when it is done).
  void AddPage(TReportPage page) { pages_.push_back(std::move(page)); }
  // Replaces the page at index (the page-number pass); nothing outside the
  // list.
  void ReplacePage(size_t index, TReportPage page);
  void ClearPages();
  // After a build: page 1, or -1 without pages.
  void ShowFirstPage() { PageIndex = pages_.empty() ? -1 : 0; }

  // The page shown; null without one, also while PageIndex points past a
  // list that is being rebuilt.
  const TReportPage* Current() const;

  // The preview (PbMainPaint): the page shown stretched over the client
  // rectangle, or the button face without one.
  void PaintPreview(QPainter& painter, const QRect& client) const;

 private:
  bool clearResetsCount_;
  std::vector<TReportPage> pages_;
};

}  // namespace mirelo::report
