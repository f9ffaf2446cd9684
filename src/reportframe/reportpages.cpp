#include "reportframe/reportpages.h"

#include <QPaintDevice>
#include <vector>

namespace mirelo::report {

namespace {

// The bytes a page's picture starts with room for: a full page of a table
// takes about 95 KB. Without the room the picture's buffer grows by copying
// itself several times; with it, ending the page copies it once, into a
// buffer of its own size (the page keeps that one). Below the allocator's
// own threshold for mapping pages of their own, so that one page's room is
// the next one's.
constexpr int kPageRoom = 120 * 1024;

}  // namespace

TPageRecorder::TPageRecorder(QSize size) : size_(size) {
  static const std::vector<char> room(kPageRoom);
  picture_.setData(room.data(), kPageRoom);
  picture_.setBoundingRect(QRect(QPoint(0, 0), size));
  painter_.emplace(&picture_);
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
  // Ending the painter sets the bounding box of what was drawn; the page is
  // its whole size.
  picture_.setBoundingRect(QRect(QPoint(0, 0), size_));
  return TReportPage{std::move(key), picture_, size_};
}

TReportPage RecordOver(const TReportPage& page, const std::function<void(TPageCanvas&)>& add) {
  TPageRecorder recorder(page.size);
  recorder.Canvas().DrawPage(page.picture);
  add(recorder.Canvas());
  return recorder.Finish(page.key);
}

void PlayPage(QPainter& painter, const TReportPage& page, const QRectF& target) {
  if (page.size.isEmpty() || target.isEmpty()) return;
  const QPaintDevice* device = painter.device();
  const double dpiX = double(page.picture.logicalDpiX()) / device->logicalDpiX();
  const double dpiY = double(page.picture.logicalDpiY()) / device->logicalDpiY();
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.size.width() * dpiX, target.height() / page.size.height() * dpiY);
  painter.drawPicture(0, 0, page.picture);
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
