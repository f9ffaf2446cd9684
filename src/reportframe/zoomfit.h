// The preview's zoom arithmetic, without widgets: the size of the page's
// paint box for a zoom mode, and the client area a scroll box leaves once
// its scroll bars come and go with that size.
#pragma once

namespace mirelo::report {

struct TBoxSize {
  int width = 0;
  int height = 0;
  bool operator==(const TBoxSize&) const = default;
};

// ZoomMode: 0 fit height, 1 fit width, 2 actual size (a unit a pixel).
enum TZoomMode : int { kFitHeight = 0, kFitWidth = 1, kActualSize = 2 };

// One sizing: the client's height (width) and the other side scaled from the
// page, truncated toward zero.
inline TBoxSize FitOnce(int mode, TBoxSize client, TBoxSize page) {
  if (page.width <= 0 || page.height <= 0) return {};
  switch (mode) {
    case kFitHeight: {
      const double scale = double(client.height) / page.height;
      return {static_cast<int>(page.width * scale), client.height};
    }
    case kFitWidth: {
      const double scale = double(client.width) / page.width;
      return {client.width, static_cast<int>(page.height * scale)};
    }
    default: return page;
  }
}

// The client area of a scroll box whose whole inside is `area` (no scroll
// bar) holding a box of `content`: a scroll bar appears on a side the
// content overflows and takes its breadth from the other side.
inline TBoxSize ClientLeft(TBoxSize area, TBoxSize content, int barWidth, int barHeight) {
  bool vertical = content.height > area.height;
  const bool horizontal = content.width > area.width - (vertical ? barWidth : 0);
  if (horizontal && !vertical) vertical = content.height > area.height - barHeight;
  return {area.width - (vertical ? barWidth : 0), area.height - (horizontal ? barHeight : 0)};
}

// The fits are made twice: the second in the client area the first sizing
// left (a scroll bar that appeared or vanished changed it). `clientOf(box)`
// gives the client area with the box at that size.
template <class ClientOf>
TBoxSize FitTwice(int mode, TBoxSize page, TBoxSize box, ClientOf clientOf) {
  if (mode != kFitHeight && mode != kFitWidth) return page;
  for (int pass = 0; pass < 2; ++pass) box = FitOnce(mode, clientOf(box), page);
  return box;
}

}  // namespace mirelo::report
