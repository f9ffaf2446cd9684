// TResourceBitmap: pictures and cursors of a module loaded by name: of the
// picture library (GetGlyphModule) or of a plug-in itself. The module is a
// dlopen handle; its resource block is read once when the module is set.
#pragma once
#include <QCursor>
#include <QPixmap>
#include <optional>
#include <string_view>

#include "core/qmxres.h"

namespace mirelo {

class TImageList;

class TResourceBitmap {
 public:
  // Not owned: the module stays loaded as long as its owner keeps it.
  void SetModule(void* module);
  void* Module() const { return module_; }

  // Loads the picture of type BITMAP and that name into `bitmap`, replacing
  // its picture. False, with `bitmap` unchanged, when the module has no such
  // picture: a resource error for the caller (the plug-in loader skips a
  // module without its ICON).
  bool Get(QPixmap& bitmap, std::string_view name) const;
  // Adds the picture to the list, masked with the colour of its bottom-left
  // pixel; a missing picture adds nothing and is not reported.
  void Get(TImageList& list, std::string_view name) const;
  // The cursor of that name (type CURSOR, hot spot from the picture's
  // "HotSpotX"/"HotSpotY" texts, else its centre); nullopt when missing.
  std::optional<QCursor> Cursor(std::string_view name) const;

 private:
  void* module_ = nullptr;
  qmxres::Block block_;
};

}  // namespace mirelo
