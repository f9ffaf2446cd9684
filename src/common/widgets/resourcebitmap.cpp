/*
 * Keeps a module handle and the resource block read from it once, and serves bitmaps, image-list
 * entries and cursors by looking names up in that cached block. Setting another module replaces
 * the block, so every later lookup reads the new module.
 */
#include "widgets/resourcebitmap.h"

#include <QImage>

#include "widgets/imagelist.h"
#include "widgets/qmxpixmap.h"

namespace mirelo {

void TResourceBitmap::SetModule(void* module) {
  module_ = module;
  // A null module clears the block, so every lookup after it finds nothing.
  block_ = module ? qmxres::FromLoadedModule(module) : qmxres::Block();
}

bool TResourceBitmap::Get(QPixmap& bitmap, std::string_view name) const {
  QPixmap picture = ResourcePixmap(block_, "BITMAP", name);
  if (picture.isNull()) return false;
  // Assigned only after a successful load, so the caller's pixmap stays as it was on failure.
  bitmap = picture;
  return true;
}

void TResourceBitmap::Get(TImageList& list, std::string_view name) const {
  QPixmap picture;
  if (!Get(picture, name)) return;
  QImage image = picture.toImage();
  // The bottom-left pixel is x 0, row height - 1; on a 16x16 picture that is (0, 15).
  list.AddMasked(picture, QColor::fromRgba(image.pixel(0, image.height() - 1)));
}

std::optional<QCursor> TResourceBitmap::Cursor(std::string_view name) const {
  const std::string* data = block_.Find("CURSOR", name);
  if (data == nullptr) return std::nullopt;
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(data->data()), static_cast<int>(data->size()));
  if (image.isNull()) return std::nullopt;
  bool okX = false, okY = false;
  int x = image.text("HotSpotX").toInt(&okX);
  int y = image.text("HotSpotY").toInt(&okY);
  if (!okX || !okY) {
    // A missing or non-numeric hot-spot text falls back to the centre, for example (16, 16) on a
    // 32x32 cursor.
    x = image.width() / 2;
    y = image.height() / 2;
  }
  return QCursor(QPixmap::fromImage(image), x, y);
}

}  // namespace mirelo
