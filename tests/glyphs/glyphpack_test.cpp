// Every picture and cursor that the screens ask for by name, loaded from the
// real glyphpack.so through its entry point, the way every screen loads them.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QImage>

#include "core/dynlib.h"
#include "core/glyphmodule.h"
#include "widgets/imagelist.h"
#include "widgets/resourcebitmap.h"
#include "testplug.h"
#include "testsupport.h"

using mirelo::TImageList;
using mirelo::TResourceBitmap;

namespace {

struct Named {
  const char* name;
  QSize size;
};

// The bitmaps the screens load from the picture library, with the size they
// are drawn for: textures tiled as brushes, lamps of the 20 x 20 image lists,
// pins and marks of the 10 x 10 list, tool-button glyphs, the logo.
const Named kBitmaps[] = {
    {"TOP_BACK", {8, 8}},      {"GRID_NORMAL", {8, 8}},    {"GRID_SELECT", {8, 8}},
    {"GRID_FIXED", {8, 8}},    {"GRID_GRAY", {8, 8}},      {"GANTT_PAST", {8, 8}},
    {"GANTT_NOW", {8, 8}},     {"GANTT_FUTURE", {8, 8}},   {"GANTT_OUTRES", {8, 8}},
    {"GANTT_SUNDAY", {8, 8}},  {"GANTT_SATDAY", {8, 8}},   {"ICON_SBULB", {20, 20}},
    {"ICON_YBULB", {20, 20}},  {"ICON_ABULB", {20, 20}},   {"ICON_BBULB", {20, 20}},
    {"ICON_RBULB", {20, 20}},  {"ICON_GBULB", {20, 20}},   {"ICON_FBULB", {20, 20}},
    {"GANTT_PINR", {10, 10}},  {"GANTT_PINB", {10, 10}},   {"GANTT_PINS", {10, 10}},
    {"GANTT_FWD", {10, 10}},   {"GANTT_BWD", {10, 10}},    {"GANTT_CHECK", {10, 10}},
    {"BTN_RELOAD", {20, 20}},  {"BTN_SAVE", {20, 20}},     {"BTN_AUTO", {20, 20}},
    {"BTN_FIX", {20, 20}},     {"BTN_DRAGDROP", {20, 20}}, {"BTN_COUNTDIV", {20, 20}},
    {"BTN_LENGTHDIV", {20, 20}}, {"BTN_MERGE", {20, 20}},  {"BTN_RESFIX", {20, 20}},
    {"BTN_FB", {20, 20}},      {"BTN_TOOLTIP", {20, 20}},  {"BTN_DAYJUMP", {20, 20}},
    {"BTN_UNDO", {20, 20}},    {"BTN_REDO", {20, 20}},     {"BTN_FIND", {20, 20}},
    {"BTN_EDIT", {20, 20}},    {"BTN_ODRDTL", {20, 20}},   {"BTN_COLOR", {20, 20}},
    {"BTN_EXIT", {20, 20}},    {"BTN_RIGHT", {20, 20}},    {"QUORN_LOGO", {184, 52}},
};

// The cursors: the planning board's eight, and the report preview's three
// (which the report plug-ins also carry themselves).
const char* const kCursors[] = {"INDRAG", "FIXEDR", "FIXEDB", "HAND",           "CUTH",        "CUTV",
                                "MERGE",  "FB",     "DEFAULF_CURSOR", "DRAG_CURSOR", "NODROP_CURSOR"};

TResourceBitmap GlyphLoader() {
  TResourceBitmap loader;
  loader.SetModule(mirelo::GetGlyphModule());
  return loader;
}

}  // namespace

// RTLD_NOLOAD makes dlopen return a handle only for a library the process already holds, so a
// non-null result shows that GetGlyphModule loaded glyphpack.so from the test binary folder; the
// dlclose only drops the reference that this dlopen added.
TEST(Glyphpack, EntryPointHandsOutTheLoadedLibrary) {
  void* module = mirelo::GetGlyphModule();
  ASSERT_NE(module, nullptr);
  std::string path = mirelo::test::TestBinDir() + "glyphpack.so";
  void* same = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(same, nullptr) << "glyphpack.so is loaded from the module's own folder";
  dlclose(same);
  EXPECT_EQ(module, same);
  // A second call hands out the same handle and does not load the library again.
  EXPECT_EQ(mirelo::GetGlyphModule(), module);
}

TEST(Glyphpack, EveryBitmapTheScreensAskFor) {
  TResourceBitmap loader = GlyphLoader();
  for (const Named& b : kBitmaps) {
    QPixmap picture;
    // ASSERT stops the test at the first name that fails to load, since the size check after it
    // would read an empty picture.
    ASSERT_TRUE(loader.Get(picture, b.name)) << b.name;
    EXPECT_EQ(picture.size(), b.size) << b.name;
  }
}

TEST(Glyphpack, EveryCursorTheScreensAskFor) {
  TResourceBitmap loader = GlyphLoader();
  for (const char* name : kCursors) {
    std::optional<QCursor> cursor = loader.Cursor(name);
    ASSERT_TRUE(cursor.has_value()) << name;
    // Every cursor is expected to be 32 x 32, and its hot spot must lie inside that square.
    EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32)) << name;
    QPoint hot = cursor->hotSpot();
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(hot)) << name;
    // The hot spot sits on the drawn shape or right next to it, not in the void.
    QImage image = cursor->pixmap().toImage();
    // Scans the 5 x 5 square around the hot spot, counting only points inside the 32 x 32 pixmap
    // with non-zero alpha; for a hot spot at (0,0) only the 3 x 3 in-bounds corner is looked at.
    bool near = false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        near |= QRect(0, 0, 32, 32).contains(hot + QPoint(dx, dy)) && qAlpha(image.pixel(hot + QPoint(dx, dy))) > 0;
    EXPECT_TRUE(near) << name;
  }
}

TEST(Glyphpack, TexturesAreOpaqueAndIconsHaveATransparentCorner) {
  TResourceBitmap loader = GlyphLoader();
  for (const Named& b : kBitmaps) {
    QPixmap picture;
    ASSERT_TRUE(loader.Get(picture, b.name));
    QImage image = picture.toImage();
    // Only the 8 x 8 size marks a texture; every other size in the table (20 x 20, 10 x 10, 184 x
    // 52) gets the transparent-corner check instead.
    bool texture = b.size == QSize(8, 8);
    if (texture) {
      // ASSERT inside the loop ends the whole test at the first translucent texture pixel, so
      // later bitmaps go unchecked after one failure.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << b.name;
    } else {
      // Image lists take the bottom-left pixel as the transparent colour.
      EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << b.name;
    }
  }
}

TEST(Glyphpack, MissingNamesAreReportedOrIgnoredAsEachCallSays) {
  TResourceBitmap loader = GlyphLoader();
  // The 3 x 3 red picture shows whether a failed Get touched it: any replacement would change its
  // size.
  QPixmap kept(3, 3);
  kept.fill(Qt::red);
  EXPECT_FALSE(loader.Get(kept, "NO_SUCH_PICTURE"));
  EXPECT_EQ(kept.size(), QSize(3, 3)) << "a failed load leaves the picture as it was";
  // "HAND" names a cursor, so asking for it as a bitmap must fail.
  EXPECT_FALSE(loader.Get(kept, "HAND")) << "a cursor is no bitmap";

  // Get into an image list appends a picture, so a count of one shows that the missing name added
  // nothing after ICON_BBULB.
  TImageList list(20, 20);
  loader.Get(list, "ICON_BBULB");
  loader.Get(list, "NO_SUCH_PICTURE");
  EXPECT_EQ(list.Count(), 1) << "a missing picture adds nothing to an image list";

  EXPECT_FALSE(loader.Cursor("NO_SUCH_CURSOR").has_value());
  EXPECT_FALSE(loader.Cursor("TOP_BACK").has_value()) << "a bitmap is no cursor";

  // A loader whose module was never set finds neither bitmaps nor cursors.
  TResourceBitmap unset;
  EXPECT_FALSE(unset.Get(kept, "TOP_BACK"));
  EXPECT_FALSE(unset.Cursor("HAND").has_value());
}

// Builds the expected mask from the plain tile: pixels equal to the bottom-left colour must turn
// fully transparent, and every other pixel must keep its exact value.
TEST(Glyphpack, ImageListLosesTheBottomLeftColour) {
  TResourceBitmap loader = GlyphLoader();
  QPixmap tile;
  ASSERT_TRUE(loader.Get(tile, "TOP_BACK"));  // a ground colour with a grain
  QImage original = tile.toImage();
  // (0,7) is the bottom-left pixel of the 8 x 8 tile, the colour the image list masks away.
  const QRgb ground = original.pixel(0, 7);
  TImageList list(8, 8);
  loader.Get(list, "TOP_BACK");
  ASSERT_EQ(list.Count(), 1);
  QImage masked = list.Image(0).toImage();
  int transparent = 0, kept = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (original.pixel(x, y) == ground) {
        EXPECT_EQ(qAlpha(masked.pixel(x, y)), 0) << x << "," << y;
        ++transparent;
      } else {
        EXPECT_EQ(masked.pixel(x, y), original.pixel(x, y)) << x << "," << y;
        ++kept;
      }
    }
  }
  // Both counts must be positive, or one branch of the loop would have checked nothing.
  EXPECT_GT(transparent, 0);
  EXPECT_GT(kept, 0) << "the grain stays";
}

// The loader reads from whatever module handle it is given: the test plug-in's handle yields its
// own 32 x 32 ICON but none of the picture library's names.
TEST(Glyphpack, APluginsOwnPicturesComeFromItsOwnModule) {
  mirelo::test::TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  TResourceBitmap loader;
  loader.SetModule(plug.Lib().Handle());
  QPixmap icon;
  ASSERT_TRUE(loader.Get(icon, "ICON"));
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_FALSE(loader.Get(icon, "TOP_BACK")) << "the plug-in does not hold the library's pictures";
}
