/*
 * Paints the order list and the two bar grids. DrawAmountBarCell cuts a cell into bands through
 * Bands, then draws an odd band with DrawBudgetBar and an even one with DrawResultBar, both
 * scaling amounts to pixel widths against the same rounded axis end. Their labels are queued in a
 * TBandTexts and drawn after the bars. DrawAmountNameCell runs Bands over the right third of its
 * cell, so the captions line up with the bars. DrawOrderListCell paints the list's heading and
 * data rows and picks lamp images through LampIndex.
 */
#include "ordercells.h"

#include <QPainter>
#include <QRegularExpression>

#include "components/graphscale.h"
#include "core/numbertext.h"
#include "model/orderamount.h"
#include "widgets/imagelist.h"

namespace mirelo::ordamtgraph {

namespace {

// One past the last pixel, unlike QRect::right(), which gives left + width - 1.
int Right(const QRect& r) { return r.left() + r.width(); }
int Bottom(const QRect& r) { return r.top() + r.height(); }
// Odd band numbers (1, 3) are budgets, even ones (2, 4) actuals.
bool IsBudgetBand(int number) { return number % 2 == 1; }

// An over or under part of `difference` from `from` to `to`, with its label
// right of it (and right of the band's texts before it) in a pale box with a
// shadow; in black from the part's start when the box does not fit. Nothing
// for a difference that writes as 0.
void DrawPart(QPainter& painter, TBandTexts& texts, const QRect& cell, const QRect& band, int from, int to,
              double difference, const QBrush& brush, TColor color) {
  const std::string text = ScaleText(difference);
  // A zero or negative difference, or one that writes as "0", draws nothing, so an over or under
  // part shows only when the amounts really differ.
  if (!(difference > 0) || text == "0") return;
  painter.setBrush(brush);
  DrawBar(painter, from, band.top(), to, Bottom(band));
  // The text is measured with two zeros appended, which gives the box room beyond the digits.
  const int measured = painter.fontMetrics().horizontalAdvance(QString::fromStdString(text + "00"));
  // From places the box right of the part and right of any text already queued on the band.
  const int boxLeft = texts.From(to + 1);
  // When the box would reach the cell's right edge, the label goes in black at the part's start
  // instead.
  if (measured >= Right(cell) - (boxLeft - 1))
    texts.Text(from, text);
  else
    texts.Box(boxLeft, boxLeft + measured - 2, text, color);
}

}  // namespace

std::vector<TBand> Bands(const QRect& cell, TBasis basis) {
  std::vector<int> numbers = {1, 2, 3, 4};
  if (basis == TBasis::Budget) numbers = {1, 2};
  if (basis == TBasis::Charge) numbers = {3, 4};
  // Integer division: a cell 41 high with all bases gives four bands of 10, leaving its bottom
  // pixel outside every band.
  const int height = cell.height() / static_cast<int>(numbers.size());
  std::vector<TBand> bands;
  int top = cell.top();
  for (int number : numbers) {
    bands.push_back({number, QRect(cell.left(), top, cell.width(), height)});
    top += height;
  }
  return bands;
}

void DrawBudgetBar(QPainter& painter, const QRect& cell, double axisEnd, const QRect& band, double budget,
                   double actual, const TCellLook& look) {
  const TGraphScale scale{axisEnd, axisEnd};
  const int left = band.left();
  const int width = cell.width();
  TBandTexts texts(painter, band, Right(cell));
  int end = left;
  // Without a budget no bar is drawn and the over part starts at the band's left edge, so the
  // whole actual shows as over.
  if (budget > 0) {
    painter.setBrush(look.Budget);
    end = left + BarWidth(scale, width, budget);
    DrawBar(painter, left, band.top(), end, Bottom(band));
    texts.Text(left, ScaleText(budget));
  }
  DrawPart(painter, texts, cell, band, end, left + BarWidth(scale, width, actual), actual - budget, look.Over, clRed);
  texts.DrawTexts();
}

void DrawResultBar(QPainter& painter, const QRect& cell, double axisEnd, const QRect& band, double budget,
                   double planned, double unplanned, double actual, bool finished, const TCellLook& look) {
  const TGraphScale scale{axisEnd, axisEnd};
  const int left = band.left();
  const int width = cell.width();
  TBandTexts texts(painter, band, Right(cell));
  int end = left;
  double sum = 0;
  const struct {
    double part;
    const QBrush& brush;
  } parts[] = {{planned, look.Result}, {unplanned, look.Outer}};
  for (const auto& p : parts) {
    // The widths come from the running sum, so each part starts where the previous one ended; a
    // zero part is skipped but still adds to the sum.
    sum += p.part;
    if (!(p.part > 0)) continue;
    painter.setBrush(p.brush);
    const int next = left + BarWidth(scale, width, sum);
    DrawBar(painter, end, band.top(), next, Bottom(band));
    texts.Text(end, ScaleText(p.part));
    end = next;
  }
  // Only a finished order shows the under part, from the end of its actual bars up to the budget's
  // width.
  if (finished)
    DrawPart(painter, texts, cell, band, end, left + BarWidth(scale, width, budget), budget - actual, look.Under,
             clBlue);
  texts.DrawTexts();
}

void DrawAmountBarCell(QPainter& painter, const QRect& cell, const TAmount& amount, TBasis basis,
                       double gridMaximum, bool finished, const TCellLook& look) {
  const std::vector<TBand> bands = Bands(cell, basis);
  for (const TBand& band : bands)
    DrawCellLines(painter, band.rect, IsBudgetBand(band.number) ? Qt::DotLine : Qt::SolidLine, Qt::SolidLine);
  const TGraphScale scale = ScaleOf(gridMaximum);
  // With a grid maximum of 0 the cell keeps only its band lines, without scale lines or bars.
  if (!scale.Shown()) return;
  DrawScaleLines(painter, cell, scale);
  // The bar helpers set the brush, so it is saved here and restored after all bands.
  const QBrush saved = painter.brush();
  for (const TBand& band : bands) {
    // Bands 1 and 2 read the input values, bands 3 and 4 the charge values.
    const bool input = band.number <= 2;
    const double budget = input ? amount.BudgetInput : amount.BudgetCharge;
    const double actual = input ? amount.ResultInput : amount.ResultCharge;
    if (IsBudgetBand(band.number)) {
      DrawBudgetBar(painter, cell, scale.Max, band.rect, budget, actual, look);
    } else {
      DrawResultBar(painter, cell, scale.Max, band.rect, budget,
                    input ? amount.PlannedWorkInput : amount.PlannedWorkCharge,
                    input ? amount.UnplannedWorkInput : amount.UnplannedWorkCharge, actual, finished, look);
    }
  }
  painter.setBrush(saved);
}

void DrawAmountNameCell(QPainter& painter, const QRect& cell, const TRowName& name, TBasis basis,
                        const TCellLook& look) {
  // Captions take the right third, less 4 pixels: in a cell 300 wide they start 196 pixels from
  // its left.
  const int captionLeft = cell.left() + (cell.width() / 3) * 2 - 4;
  const QRect captions = EdgeRect(captionLeft, cell.top(), Right(cell), Bottom(cell));
  for (const TBand& band : Bands(captions, basis)) {
    DrawCellLines(painter, band.rect, IsBudgetBand(band.number) ? Qt::DotLine : Qt::SolidLine, Qt::SolidLine);
    // Captions are indexed by band number less one; budget captions are blue, actual ones black.
    DrawTextMiddleLeft(painter, band.rect, IsBudgetBand(band.number) ? clBlue : clBlack,
                       look.Captions[band.number - 1]);
  }
  const QRect part = EdgeRect(cell.left(), cell.top(), captionLeft, Bottom(cell));
  DrawCellLines(painter, part, Qt::SolidLine, Qt::SolidLine);
  // Total and group rows fill Centre, resource rows Number and Name; each is drawn only when it is
  // not empty.
  if (!name.Centre.empty()) DrawTextMiddleCenter(painter, part, clBlack, name.Centre);
  if (!name.Number.empty()) DrawTextTopLeft(painter, part, name.Color, name.Number);
  if (!name.Name.empty()) DrawTextBottomRight(painter, part, name.Color, name.Name);
}

void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double gridMaximum, const TCellLook& look) {
  DrawScaleHeader(painter, cell, ScaleOf(gridMaximum), {look.Unit, true, 3});
}

void DrawOrderHeaderCell(QPainter& painter, const QRect& cell, const std::string& numberPrefix,
                         const std::string& number, const std::string& productPrefix, const std::string& product) {
  DrawTextTopLeft(painter, cell, clBlack, numberPrefix + number);
  DrawTextBottomLeft(painter, cell, clBlack, productPrefix + product);
  DrawCellLines(painter, cell, Qt::SolidLine, Qt::SolidLine);
}

// A disabled grid always gets the last image. Text that is not a number reads as 0. With five
// status images, "2" gives 2, "7" gives 3 and a disabled grid 4.
int LampIndex(int col, const std::string& text, int count, bool enabled) {
  if (!enabled) return count - 1;
  const int v = TextToIntDef(text, 0);
  const int known = col == 4 ? 3 : 2;
  return v >= 0 && v < known ? v : count - 2;
}

void DrawOrderListCell(QPainter& painter, const QRect& rect, const TOrderListCell& cell, const TOrderListLook& look) {
  const QPen pen = painter.pen();
  // Row 0 is the heading; columns 5 and up take a heading of several lines.
  if (cell.row == 0) {
    FillRectWithImage(painter, rect, look.Fixed);
    if (cell.col <= 3) {
      DrawTextMiddleCenter(painter, rect, clBlack, cell.text);
    } else if (cell.col == 4) {
      DrawTextInRect(painter, rect, kAlignCenter | kAlignVCenter, clBlack, cell.text);
    } else {
      // Centred line by line from the top: the heading holds a line break.
      const int step = painter.fontMetrics().lineSpacing();
      int top = rect.top();
      // Splits on CRLF, LF or CR; each line is drawn one line spacing lower than the previous one.
      for (const QString& line : QString::fromStdString(cell.text).split(QRegularExpression("\\r\\n|\\n|\\r"))) {
        DrawTextInRect(painter, EdgeRect(rect.left(), top, Right(rect), Bottom(rect)), kAlignCenter | kAlignTop,
                       clBlack, line.toStdString());
        top += step;
      }
    }
    DrawCellLines(painter, rect, Qt::SolidLine, Qt::SolidLine);
  } else {
    FillRectWithImage(painter, rect, cell.selected ? look.Select : look.Normal);
    // The dotted frame is drawn one pixel in on the right and bottom, inside save and restore so
    // the brush and pen return.
    if (cell.focusFrame) {
      painter.save();
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
      painter.restore();
    }
    if (cell.col >= 1 && cell.col <= 3) {
      DrawTextMiddleLeft(painter, rect, clBlack, cell.text);
    } else if (cell.col >= 4) {
      // Column 4 takes the status images, later columns the routing images; without a list no lamp
      // is drawn.
      const TImageList* list = cell.col == 4 ? look.Status : look.Routing;
      if (list != nullptr) DrawFlagIcon(painter, rect, *list, LampIndex(cell.col, cell.text, list->Count(), cell.enabled));
    }
    // The second line style is solid only in the last column, dotted elsewhere.
    DrawCellLines(painter, rect, Qt::SolidLine, cell.col == cell.lastCol ? Qt::SolidLine : Qt::DotLine);
  }
  // Leaves the pen in the colour it had on entry, but solid and with width 0.
  painter.setPen(QPen(pen.color(), 0, Qt::SolidLine));
}

}  // namespace mirelo::ordamtgraph
