// The amount graph by order's cells painted alone into images and probed
// pixel by pixel: the budget bar and its over part, the actual parts and
// the under part of a finished order, the bases' bands, the labels' box and
// the order list's lamps. The images are kept in t/ordamtgraph/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "model/orderamount.h"
#include "ordercells.h"
#include "recordingdevice.h"
#include "testsupport.h"
#include "widgets/imagelist.h"

namespace mirelo::ordamtgraph {
namespace {

const QColor kAqua(0, 255, 255), kLime(0, 255, 0), kYellow(255, 255, 0), kRed(255, 0, 0), kBlue(0, 0, 255),
    kGray(128, 128, 128);
const QColor kInfoBk = ColorOf(clInfoBk);
const QRect kCell(0, 0, 500, 60);  // four bands of 15, two of 30

std::string Folder() {
  const std::string folder = test::TestBinDir() + "t/ordamtgraph/";
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}

// Input-value and charge amounts alike unless a test sets them apart.
TAmount Amount(double budget, double planned, double unplanned, double actual) {
  TAmount a;
  a.BudgetInput = a.BudgetCharge = budget;
  a.PlannedWorkInput = a.PlannedWorkCharge = planned;
  a.UnplannedWorkInput = a.UnplannedWorkCharge = unplanned;
  a.ResultInput = a.ResultCharge = actual;
  return a;
}

QFont CellFont() { return FormFont("ＭＳ Ｐゴシック", 12); }

struct TPainted {
  QImage image{520, 80, QImage::Format_RGB32};
  TPainted(const std::string& name, const TAmount& amount, TBasis basis, double maximum, bool finished) {
    image.fill(Qt::white);
    {
      QPainter p(&image);
      p.setFont(CellFont());
      p.setPen(Qt::black);
      DrawAmountBarCell(p, kCell, amount, basis, maximum, finished, TCellLook{});
    }
    EXPECT_TRUE(image.save(QString::fromStdString(Folder() + "cells-" + name + ".png")));
  }
  QColor At(int x, int y) const { return image.pixelColor(x, y); }
  // Whether a colour shows anywhere in the rows [top, bottom).
  bool Shows(const QColor& colour, int top, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kCell.width(); ++x)
        if (At(x, y) == colour) return true;
    return false;
  }
};

TEST(OrderAmountCells, BudgetBarAndItsOverPartEndTruncated) {
  // Maximum 601, axis 1000: half a pixel per yen.
  const TPainted cell("over", Amount(333, 401, 200, 601), TBasis::All, 601, false);
  const int budgetEnd = 166, overEnd = 300;  // trunc(500 / 1000 x v)
  for (int top : {0, 30}) {
    EXPECT_EQ(cell.At(budgetEnd - 2, top + 3), kAqua) << top;
    EXPECT_EQ(cell.At(budgetEnd + 2, top + 3), kRed) << top;
    EXPECT_EQ(cell.At(overEnd - 2, top + 3), kRed) << top;
    // The over amount's box right of the red part, its grey shadow below.
    const int boxRight = overEnd + QFontMetrics(CellFont()).horizontalAdvance("26800") - 1;
    EXPECT_EQ(cell.At(overEnd + 3, top + 3), kInfoBk) << top;
    EXPECT_EQ(cell.At(boxRight + 1, top + 8), kGray) << top;
    EXPECT_EQ(cell.At(boxRight + 6, top + 8), QColor(Qt::white)) << top;
    // The actual: planned work in lime, then unplanned work in yellow.
    EXPECT_EQ(cell.At(198, top + 18), kLime) << top;
    EXPECT_EQ(cell.At(240, top + 18), kYellow) << top;  // right of its label
    EXPECT_EQ(cell.At(298, top + 18), kYellow) << top;
    EXPECT_FALSE(cell.Shows(kBlue, top + 16, top + 29)) << "an order in progress shows no under part";
  }
}

TEST(OrderAmountCells, UnderPartOnlyForAFinishedOrder) {
  const TAmount amount = Amount(800, 300, 100, 400);
  const TPainted finished("under-finished", amount, TBasis::All, 800, true);
  const TPainted running("under-running", amount, TBasis::All, 800, false);
  for (int top : {15, 45}) {
    EXPECT_EQ(finished.At(148, top + 3), kLime);
    EXPECT_EQ(finished.At(198, top + 3), kYellow);
    EXPECT_EQ(finished.At(202, top + 3), kBlue);
    EXPECT_EQ(finished.At(398, top + 3), kBlue);
    EXPECT_NE(finished.At(402, top + 3), kBlue);
    EXPECT_EQ(running.At(198, top + 3), kYellow);
    EXPECT_FALSE(running.Shows(kBlue, top, top + 15));
  }
  EXPECT_FALSE(finished.Shows(kRed, 0, 60));
}

TEST(OrderAmountCells, DifferencesBelowHalfAYenDrawNothing) {
  const TPainted over("tiny-over", Amount(500, 500.4, 0, 500.4), TBasis::All, 500.4, true);
  EXPECT_FALSE(over.Shows(kRed, 0, 60));
  EXPECT_FALSE(over.Shows(kInfoBk, 0, 60));
  const TPainted under("tiny-under", Amount(500.4, 500, 0, 500), TBasis::All, 500.4, true);
  EXPECT_FALSE(under.Shows(kBlue, 0, 60));
}

TEST(OrderAmountCells, LabelWithoutRoomGoesOverTheBarInBlack) {
  // The over part ends 5 pixels before the cell's edge: no box.
  const TPainted cell("no-room", Amount(100, 990, 0, 990), TBasis::All, 990, false);
  EXPECT_EQ(cell.At(493, 3), kRed);
  EXPECT_FALSE(cell.Shows(kInfoBk, 0, 60));
}

// Narrow parts: the planned part's value would run into the unplanned
// part's, the budget's into the over part's box, and in a finished order
// the actuals' into the under part's box. Each later text starts right of
// the one before it.
TEST(OrderAmountCells, ValueTextsOfOneBandNeverOverlap) {
  const struct {
    TAmount amount;
    bool finished;
    size_t budgetTexts, actualTexts;
  } cases[] = {{Amount(30000, 4000, 36000, 40000), false, 2, 2}, {Amount(60000, 1000, 3000, 4000), true, 1, 3}};
  for (const auto& c : cases) {
    test::TRecordingDevice device(QSize(520, 80));
    QPainter p(&device);
    p.setFont(CellFont());
    DrawAmountBarCell(p, kCell, c.amount, TBasis::Budget, 1000000, c.finished, TCellLook{});
    p.end();
    for (int top : {0, 30}) {
      std::vector<test::TRecordedText> texts = device.TextsIn(QRectF(0, top, 500, 30));
      ASSERT_EQ(texts.size(), top == 0 ? c.budgetTexts : c.actualTexts) << top;
      std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
      for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_GT(texts[i].ink.left() - texts[i - 1].ink.right(), 3) << texts[i - 1].text << " " << texts[i].text;
    }
  }
}

TEST(OrderAmountCells, BudgetBasisDrawsTheInputPairInHalfBands) {
  TAmount amount = Amount(600, 200, 0, 200);
  amount.BudgetCharge = 900;
  amount.ResultCharge = amount.PlannedWorkCharge = 100;
  const TPainted budget("basis-budget", amount, TBasis::Budget, 900, false);
  EXPECT_EQ(budget.At(298, 25), kAqua);  // 500 / 1000 x 600, low in the first half
  EXPECT_NE(budget.At(302, 25), kAqua);
  EXPECT_EQ(budget.At(98, 55), kLime);
  EXPECT_NE(budget.At(102, 55), kLime);
  const TPainted charge("basis-charge", amount, TBasis::Charge, 900, false);
  EXPECT_EQ(charge.At(448, 25), kAqua);
  EXPECT_EQ(charge.At(48, 55), kLime);
  EXPECT_NE(charge.At(52, 55), kLime);
}

TEST(OrderAmountCells, NoScaleNoBars) {
  const TPainted cell("zero", Amount(0, 0, 0, 0), TBasis::All, 0, true);
  for (const QColor& c : {kAqua, kLime, kYellow, kRed, kBlue}) EXPECT_FALSE(cell.Shows(c, 0, 60));
}

TEST(OrderAmountCells, LampsOfTheOrderList) {
  const struct {
    int col;
    const char* text;
    bool enabled;
    int index;
  } cases[] = {
      {4, "0", true, 0}, {4, "1", true, 1}, {4, "2", true, 2}, {4, "7", true, 3}, {4, "x", true, 0},
      {4, "2", false, 4}, {5, "0", true, 0}, {5, "1", true, 1}, {5, "2", true, 2}, {5, "1", false, 3},
  };
  // Lamps of one colour each, as the lists hold them: SBULB, YBULB, BBULB,
  // GBULB, FBULB and RBULB, BBULB, GBULB, FBULB.
  const QColor status[] = {Qt::white, Qt::yellow, Qt::blue, Qt::green, Qt::gray};
  const QColor routing[] = {Qt::red, Qt::blue, Qt::green, Qt::gray};
  TImageList statusList(20, 20), routingList(20, 20);
  for (const QColor& c : status) {
    QPixmap p(20, 20);
    p.fill(c);
    statusList.Add(p);
  }
  for (const QColor& c : routing) {
    QPixmap p(20, 20);
    p.fill(c);
    routingList.Add(p);
  }
  QPixmap blank(8, 8);
  blank.fill(QColor(250, 250, 250));
  const TOrderListLook look{blank, blank, blank, &statusList, &routingList};
  for (const auto& c : cases) {
    EXPECT_EQ(LampIndex(c.col, c.text, c.col == 4 ? 5 : 4, c.enabled), c.index) << c.col << c.text;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter p(&image);
      TOrderListCell cell;
      cell.col = c.col;
      cell.row = 1;
      cell.text = c.text;
      cell.enabled = c.enabled;
      DrawOrderListCell(p, QRect(0, 0, 40, 30), cell, look);
    }
    const QColor expected = c.col == 4 ? status[c.index] : routing[c.index];
    EXPECT_EQ(image.pixelColor(20, 15), expected) << c.col << c.text;
    EXPECT_EQ(image.pixelColor(10, 5), expected) << "centred: (40 - 20) / 2, (30 - 20) / 2";
    EXPECT_NE(image.pixelColor(9, 15), expected);
  }
}

}  // namespace
}  // namespace mirelo::ordamtgraph
