/*
 * Looks the entry up in the block and hands its bytes to QPixmap, which works out the picture
 * format from the data itself.
 */
#include "widgets/qmxpixmap.h"

namespace mirelo {

QPixmap ResourcePixmap(const qmxres::Block& block, std::string_view type, std::string_view name) {
  QPixmap pixmap;
  if (const std::string* data = block.Find(type, name))
    pixmap.loadFromData(reinterpret_cast<const uchar*>(data->data()), static_cast<uint>(data->size()));
  return pixmap;
}

}  // namespace mirelo
