#include "reportframe/reportpages.h"

namespace mirelo::report {

TPageRecorder::TPageRecorder(QSize size) : size_(size), device_(size) {
  painter_.emplace(&device_);
  canvas_.emplace(*painter_);
}

TPageRecorder::~TPageRecorder() {
  canvas_.reset();  // draws what it still holds
  if (painter_) painter_->end();
}

TReportPage TPageRecorder::Finish(std::string key) {
  canvas_->FlushHairlines();
  canvas_.reset();
  painter_->end();
  painter_.reset();
  return TReportPage{std::move(key), device_.Take(), size_};
}

TReportPage RecordOver(const TReportPage& page, const std::function<void(TPageCanvas&)>& add) {
  TPageRecorder recorder(page.size);
  recorder.Canvas().DrawPage(page.list);
  add(recorder.Canvas());
  return recorder.Finish(page.key);
}

void PlayPage(QPainter& painter, const TReportPage& page, const QRectF& target, bool textByText) {
  if (!page.list || page.size.isEmpty() || target.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
  page.list->Play(painter, textByText);
  painter.restore();
}

void TReportPages::ReplacePage(size_t index, TReportPage page) {
  if (index < pages_.size()) pages_[index] = std::move(page);
}

void TReportPages::ClearPages() {
  pages_.clear();
  if (clearResetsCount_) PageCount = 0;
}

const TReportPage* TReportPages::Current() const {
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
