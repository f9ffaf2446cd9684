/*
 * Each page is recorded once into a shared page list and replayed, scaled, onto any painter.
 * TPageRecorder builds a device, a painter on it and a canvas on that painter, and takes them down
 * in reverse order in Finish. A deferred page holds a TPageOnDemand instead of a list; PageListOf
 * draws it when first needed and keeps the result only if asked. RecordOver copies an existing
 * page onto a new recorder before drawing more on top, and TReportPages holds the page vector and
 * the index of the page shown.
 */
#include "reportframe/reportpages.h"

namespace mirelo::report {

// The painter must exist before the canvas, because the canvas is built on it.
TPageRecorder::TPageRecorder(QSize size) : size_(size), device_(size) {
  painter_.emplace(&device_);
  canvas_.emplace(*painter_);
}

TPageRecorder::~TPageRecorder() {
  canvas_.reset();  // draws what it still holds
  // Finish has already ended and dropped the painter, so only an unfinished recorder ends it here.
  if (painter_) painter_->end();
}

TReportPage TPageRecorder::Finish(std::string key) {
  // Hairlines still pending are drawn first. Then the canvas and the painter go, in that order,
  // before the device hands over its list. Canvas() must not be called after this.
  canvas_->FlushHairlines();
  canvas_.reset();
  painter_->end();
  painter_.reset();
  return TReportPage{std::move(key), device_.Take(), size_, nullptr};
}

class TPageOnDemand {
 public:
  explicit TPageOnDemand(TPageDrawing draw) : draw_(std::move(draw)) {}

  std::shared_ptr<const TPageList> List(QSize size, bool keep) {
    // A kept list is returned whatever size is passed now; with keep false, every call draws the
    // page again.
    if (kept_) return kept_;
    TPageRecorder recorder(size);
    draw_(recorder.Canvas());
    // Only the recorded list is wanted, so the key of the temporary page is empty.
    std::shared_ptr<const TPageList> list = recorder.Finish(std::string()).list;
    if (keep) kept_ = list;
    return list;
  }

 private:
  TPageDrawing draw_;
  std::shared_ptr<const TPageList> kept_;
};

TReportPage DeferredPage(std::string key, QSize size, TPageDrawing draw) {
  return TReportPage{std::move(key), nullptr, size, std::make_shared<TPageOnDemand>(std::move(draw))};
}

std::shared_ptr<const TPageList> PageListOf(const TReportPage& page, bool keep) {
  // A page with a list, or with neither a list nor a drawing (list null), is returned as it is,
  // with nothing drawn.
  if (page.list || !page.onDemand) return page.list;
  return page.onDemand->List(page.size, keep);
}

TReportPage RecordOver(const TReportPage& page, const std::function<void(TPageCanvas&)>& add) {
  TPageRecorder recorder(page.size);
  recorder.Canvas().DrawPage(PageListOf(page));
  add(recorder.Canvas());
  return recorder.Finish(page.key);
}

void PlayPage(QPainter& painter, const TReportPage& page, const QRectF& target, bool textByText, bool keep) {
  if (page.size.isEmpty() || target.isEmpty()) return;
  const std::shared_ptr<const TPageList> list = PageListOf(page, keep);
  if (!list) return;
  painter.save();
  painter.translate(target.topLeft());
  // The two scales are independent: a 1123 x 1587 page on a 561.5 x 793.5 target gives 0.5 on both
  // axes.
  painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
  list->Play(painter, textByText);
  painter.restore();
}

void TReportPages::ReplacePage(size_t index, TReportPage page) {
  // An index outside the list is ignored.
  if (index < pages_.size()) pages_[index] = std::move(page);
}

void TReportPages::ClearPages() {
  pages_.clear();
  if (clearResetsCount_) PageCount = 0;
}

const TReportPage* TReportPages::Current() const {
  // Null for -1, or for an index left past a shorter list.
  if (PageIndex < 0 || static_cast<size_t>(PageIndex) >= pages_.size()) return nullptr;
  return &pages_[PageIndex];
}

void TReportPages::PaintPreview(QPainter& painter, const QRect& client) const {
  const TReportPage* page = Current();
  if (!page) {
    painter.fillRect(client, ColorOf(clBtnFace));
    return;
  }
  PlayPage(painter, *page, client);
}

}  // namespace mirelo::report
