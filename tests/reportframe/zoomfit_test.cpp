// The preview's zoom arithmetic: each fit made twice, the second time in
// the client area the scroll bars left after the first.
#include <gtest/gtest.h>

#include "reportframe/zoomfit.h"

namespace mirelo::report {
namespace {

constexpr TBoxSize kPortrait{1123, 1587};
constexpr TBoxSize kLandscape{1587, 1123};
constexpr int kBar = 17;

TEST(ZoomFit, EachFitTwiceInTheClientTheBarsLeave) {
  struct Row {
    const char* what;
    int mode;
    TBoxSize page, area, first, second;
  };
  const Row rows[] = {
      // 1587 x 738 / 1123 = 1042.9; then the vertical bar takes 17
      {"fit width, portrait", kFitWidth, kPortrait, {738, 500}, {738, 1042}, {721, 1018}},
      {"fit width, room enough", kFitWidth, kLandscape, {738, 800}, {738, 522}, {738, 522}},
      {"fit height, portrait", kFitHeight, kPortrait, {738, 900}, {636, 900}, {636, 900}},
      {"fit height, too wide", kFitHeight, kLandscape, {500, 700}, {989, 700}, {965, 683}},
      {"actual size", kActualSize, kPortrait, {738, 500}, kPortrait, kPortrait},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto client = [&](TBoxSize box) { return ClientLeft(r.area, box, kBar, kBar); };
    if (r.mode != kActualSize) {
      EXPECT_EQ(FitOnce(r.mode, client({}), r.page), r.first);
    }
    EXPECT_EQ(FitTwice(r.mode, r.page, {}, client), r.second);
  }
}

TEST(ZoomFit, ABarOnOneSideCanCallForTheOther) {
  // Wide enough alone, but not once the vertical bar is there.
  EXPECT_EQ(ClientLeft({500, 400}, {490, 600}, kBar, kBar), (TBoxSize{483, 383}));
  // High enough alone, but not once the horizontal bar is there.
  EXPECT_EQ(ClientLeft({500, 400}, {600, 390}, kBar, kBar), (TBoxSize{483, 383}));
  EXPECT_EQ(ClientLeft({500, 400}, {500, 400}, kBar, kBar), (TBoxSize{500, 400}));
  EXPECT_EQ(FitOnce(kFitWidth, {500, 400}, {0, 0}), (TBoxSize{}));
}

}  // namespace
}  // namespace mirelo::report
