// Pictures out of a module's resource block.
#pragma once
#include <QPixmap>
#include <string_view>

#include "core/qmxres.h"

namespace mirelo {

// The picture stored under type and name (PNG bytes); a null pixmap when the
// block has no such entry or its bytes are not a picture.
QPixmap ResourcePixmap(const qmxres::Block& block, std::string_view type, std::string_view name);

}  // namespace mirelo
