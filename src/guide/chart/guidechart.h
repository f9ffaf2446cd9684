// The operating-procedure chart as data: every frame, step box, button box,
// picture and label of the guide page with its place at the designed size,
// so that the page only makes widgets from it and tests read it without a
// display. Colours are stored colours (0x00BBGGRR).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mirelo::guide {

inline constexpr int kDesignWidth = 792;
inline constexpr int kDesignHeight = 453;
inline constexpr int kLeftWidth = 360;  // PnlLeft
inline constexpr int kRightLeft = 368;  // where the right part starts

enum class TItemKind {
  Frame,      // 2-pixel pen, white fill
  StepBox,    // rounded, 1-pixel coloured pen, no fill
  ButtonBox,  // 65 x 41, black pen, no fill
  Picture,    // a 25 x 25 area with a 20 x 20 picture centred in it
  Label,      // transparent text
};

enum class TLabelAlign { Left, Center, Right };

struct TChartItem {
  TItemKind kind;
  int x, y, width, height;
  std::string text;  // a label's text, or a picture's resource name
  int32_t color = 0;
  // Anchored left, top and right: widens with the page.
  bool stretch = false;
  TLabelAlign align = TLabelAlign::Left;
  bool bold = false;
};

// The whole chart, in painting order (what comes later lies above).
const std::vector<TChartItem>& GuideChart();

// The texts of every label, in chart order.
std::vector<std::string> GuideTexts();

}  // namespace mirelo::guide
