// The cross-hair over a paint box, moved by real mouse events and looked at
// in pictures of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "widgets/drawcross.h"
#include "testsupport.h"

using mirelo::TDrawCross;

namespace {

// The cross inverts what lies under it, so expected pixels are these colours passed through
// Inverted.
const QColor kHost(0xf0, 0xe0, 0xd0);
const QColor kBox(0xc8, 0xdc, 0xf0);

QColor Inverted(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

// A paint box that counts its own mouse moves, as a screen's handler would.
class Box : public QWidget {
 public:
  using QWidget::QWidget;
  // Counts the box's own mouseMoveEvent calls, showing whether the cross still lets events through
  // to the box's handler.
  int moves = 0;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBox); }
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

class Host : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kHost); }
};

class CrossTest : public ::testing::Test {
 protected:
  // The box sits at (40, 30) inside the 300 x 200 host; waiting for exposure ensures grabs show
  // painted content.
  void SetUp() override {
    host.resize(300, 200);
    box = new Box(&host);
    box->setGeometry(40, 30, 200, 120);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  // Sends a move with no buttons held straight to the box, at p in box coordinates.
  void MoveTo(QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(box, &move);
  }

  // The grab covers the host, the box and whatever the cross draws over them.
  QImage Shot() { return host.grab().toImage(); }

  Host host;
  Box* box = nullptr;
};

}  // namespace

TEST_F(CrossTest, FollowsTheMouseOverTheBox) {
  const std::string dir = mirelo::test::FreshFolder("drawcross");
  // Constructing the cross turns mouse tracking on for the box, so moves arrive without a button
  // held.
  TDrawCross cross(box);
  cross.OffsetX = 40;  // the box starts at (40, 30) of its parent
  cross.OffsetY = 30;
  EXPECT_TRUE(box->hasMouseTracking());
  MoveTo({50, 60});
  EXPECT_EQ(box->moves, 1) << "the box's own handler still runs";
  EXPECT_TRUE(cross.Shown());
  EXPECT_EQ(cross.LastPos(), QPoint(50, 60));

  QImage shot = Shot();
  shot.save(QString::fromStdString(dir + "cross.png"));
  // Lines in the parent's coordinates: y = 60 + 30 across the box's width
  // from the parent's left edge, x = 50 + 40 down the box's height.
  EXPECT_EQ(shot.pixelColor(100, 90), Inverted(kBox));
  // Column 10 lies left of the box, which starts at x 40, yet it is inverted there: the horizontal
  // line starts at the parent's left edge.
  EXPECT_EQ(shot.pixelColor(10, 90), Inverted(kHost));
  // Running 200 pixels from x 0, the line covers columns 0..199, so column 205 inside the box is
  // untouched.
  EXPECT_EQ(shot.pixelColor(205, 90), kBox) << "the line is as long as the box is wide";
  EXPECT_EQ(shot.pixelColor(90, 100), Inverted(kBox));
  EXPECT_EQ(shot.pixelColor(90, 10), Inverted(kHost));
  // Row 91 keeps the box colour, so the line is a single row thick.
  EXPECT_EQ(shot.pixelColor(100, 91), kBox) << "one pixel wide";
  // Inverting the crossing pixel twice would restore it; it is inverted once.
  EXPECT_EQ(shot.pixelColor(90, 90), Inverted(kBox)) << "no hole where the lines cross";

  MoveTo({50, 60});  // the same point again: still one cross
  EXPECT_EQ(Shot(), shot);
  box->repaint();  // a repaint leaves no stale line and no second cross
  EXPECT_EQ(Shot(), shot);

  // The new horizontal line lies at parent row 20 + 30 = 50; the old one at row 90 is restored.
  MoveTo({120, 20});
  QImage moved = Shot();
  moved.save(QString::fromStdString(dir + "cross_moved.png"));
  EXPECT_EQ(moved.pixelColor(100, 90), kBox) << "the old cross is gone";
  EXPECT_EQ(moved.pixelColor(100, 50), Inverted(kBox));
}

TEST_F(CrossTest, HidingSwitchingOffAndLeaving) {
  TDrawCross cross(box);
  cross.OffsetX = 40;
  cross.OffsetY = 30;
  const QImage clean = Shot();
  // DoDrawCross takes box coordinates and is offset like the mouse position; CrossOff restores the
  // exact picture.
  cross.DoDrawCross(30, 40);
  cross.CrossOff();
  EXPECT_FALSE(cross.Shown());
  EXPECT_EQ(Shot(), clean);

  cross.DoDrawCross(30, 40);
  cross.HorzLine = false;
  cross.VertLine = false;
  // With both lines off, the call changes nothing and LastPos stays at (30, 40).
  cross.DoDrawCross(70, 70);
  EXPECT_EQ(cross.LastPos(), QPoint(30, 40)) << "with both lines off nothing changes";

  cross.HorzLine = true;
  cross.DoDrawCross(-1, -1);
  cross.VertLine = false;
  cross.PenWidth = 3;
  cross.DoDrawCross(30, 40);
  QImage horizontalOnly = Shot();
  // The horizontal line is at 40 + 30 = 70; a width of 3 covers rows 69..71, leaving row 73
  // untouched.
  EXPECT_EQ(horizontalOnly.pixelColor(100, 69), Inverted(kBox));
  EXPECT_EQ(horizontalOnly.pixelColor(100, 71), Inverted(kBox)) << "three pixels wide";
  EXPECT_EQ(horizontalOnly.pixelColor(100, 73), kBox);
  // Column 70 is where the vertical line would be (30 + 40).
  EXPECT_EQ(horizontalOnly.pixelColor(70, 100), kBox) << "no vertical line";

  // A Leave event on the box takes the cross away, as CrossOff does.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(box, &leave);
  EXPECT_FALSE(cross.Shown());
  EXPECT_EQ(Shot(), clean);
}

TEST_F(CrossTest, GivesTheBoxBackAsItWas) {
  // The cross adds an overlay child to the host; destroying it must bring the count back.
  int children = host.children().size();
  {
    TDrawCross cross(box);
    cross.DoDrawCross(10, 10);
  }
  // Destroying the cross at the end of the block switches mouse tracking back off.
  EXPECT_FALSE(box->hasMouseTracking());
  EXPECT_EQ(host.children().size(), children) << "the overlay goes with the cross";
  // A move with the left button held still reaches the box's own handler exactly once.
  QMouseEvent drag(QEvent::MouseMove, QPointF(20, 20), box->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(box, &drag);
  EXPECT_EQ(box->moves, 1) << "the box's own handling, untouched";
}
