/*
 * Paints the graph's cells with any QPainter, from what the caller passes in. Bands cuts a cell
 * into horizontal bands for the basis, and DrawNameCell uses the same cut for its legend, so its
 * captions line up with the bars beside them. DrawBarCell draws the band lines and, when the scale
 * is shown, the scale lines and one DrawBasis per pair of blocks (input value, charge). Amounts
 * arrive at 60 x yen and are divided by 60 before they are scaled or written. DrawBasis gathers
 * its texts in two TBandTexts and draws them only after every bar.
 */
#include "graphcells.h"

#include <QPainter>

#include "core/textformat.h"

namespace mirelo::resamtgraph {

namespace {

// Odd numbers (1, 3) are the budget bands, drawn dotted and captioned in blue; even ones are solid
// and black.
bool IsBudgetBand(int number) { return number % 2 == 1; }

int TextWidth(const QPainter& painter, const std::string& text) {
  return painter.fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

// One basis: the budget bar in the first band, the actual bars (planned,
// then unplanned work continuing it) in the second, then the overrun.
struct TBasisBars {
  const TPriceBlock& budget;
  const TPriceBlock& result;
  QRect budgetBand;
  QRect resultBand;
};

// All bars start at the cell's left edge. The budget bar ends at budgetRight, the planned actual
// bar at barRight, and the unplanned bar continues from there. For example, p=6000, a=4800 and
// au=2400 give bars of 100, 80 and 40 yen; 7200 > 6000, so an overrun of 20 is drawn in the budget
// band from budgetRight to barRight.
void DrawBasis(QPainter& painter, const QRect& cell, const TGraphScale& scale, const TBasisBars& b,
               const TCellLook& look) {
  const int left = cell.left();
  const int width = cell.width();
  const int right = left + width;
  auto edgeBottom = [](const QRect& r) { return r.top() + r.height(); };
  const double p = b.budget.InPeriod;
  const double a = b.result.InPeriod;
  const double au = b.result.UnplannedInPeriod;
  TBandTexts budgetTexts(painter, b.budgetBand, right);
  TBandTexts resultTexts(painter, b.resultBand, right);
  // With no budget, budgetRight stays at the left edge, so an overrun then starts at the cell's
  // left edge.
  int budgetRight = left;
  if (p > 0) {
    painter.setBrush(look.Budget);
    budgetRight = left + BarWidth(scale, width, p / 60);
    DrawBar(painter, left, b.budgetBand.top(), budgetRight, edgeBottom(b.budgetBand));
    budgetTexts.Text(left, ScaleText(p / 60));
  }
  // Both start at the left edge, so with no planned actual the unplanned bar begins at the left
  // edge.
  int barLeft = left, barRight = left;
  if (a > 0) {
    painter.setBrush(look.Result);
    barRight = left + BarWidth(scale, width, a / 60);
    DrawBar(painter, barLeft, b.resultBand.top(), barRight, edgeBottom(b.resultBand));
    resultTexts.Text(left, ScaleText(a / 60));
  }
  if (au > 0) {
    barLeft = barRight;
    barRight = barLeft + BarWidth(scale, width, au / 60);
    painter.setBrush(look.OutSide);
    DrawBar(painter, barLeft, b.resultBand.top(), barRight, edgeBottom(b.resultBand));
    resultTexts.Text(barLeft, ScaleText(au / 60));
  }
  // This compares the raw 60 x values; an actual equal to the budget draws no overrun.
  if (a + au > p) {
    painter.setBrush(look.Over);
    DrawBar(painter, budgetRight, b.budgetBand.top(), barRight, edgeBottom(b.budgetBand));
    const std::string text = ScaleText((a + au - p) / 60);
    // The box is measured on the text plus two extra characters, which leaves a margin around the
    // text.
    const int measured = TextWidth(painter, text + "00");
    // Right of the overrun, or right of the budget's text where that is longer.
    const int boxLeft = budgetTexts.From(barRight + 1);
    // If the box starting at boxLeft would not fit before the cell's right edge, the overrun
    // becomes a plain band text at budgetRight; otherwise it goes in a red box.
    if (measured > right - (boxLeft - 1))
      budgetTexts.Text(budgetRight, text);
    else
      budgetTexts.Box(boxLeft, boxLeft + measured - 2, text, clRed);
  }
  // The texts come last so that no bar is painted over them.
  budgetTexts.DrawTexts();
  resultTexts.DrawTexts();
}

}  // namespace

// With a cell height of 101 on All, each band gets 25 pixels, with tops at +0, +25, +50 and +75,
// and 1 pixel stays empty at the bottom. On Budget or Charge, each of the two bands gets 50
// pixels.
std::vector<TBand> Bands(const QRect& cell, TBasis basis) {
  std::vector<int> numbers;
  switch (basis) {
    case TBasis::All:
      numbers = {1, 2, 3, 4};
      break;
    case TBasis::Budget:
      numbers = {1, 2};
      break;
    case TBasis::Charge:
      numbers = {3, 4};
      break;
  }
  const int height = cell.height() / static_cast<int>(numbers.size());
  std::vector<TBand> bands;
  int top = cell.top();
  for (int number : numbers) {
    bands.push_back({number, QRect(cell.left(), top, cell.width(), height)});
    top += height;
  }
  return bands;
}

void DrawBarCell(QPainter& painter, const QRect& cell, const TPriceData& record, TBasis basis, double axisMaximum,
                 const TCellLook& look) {
  const std::vector<TBand> bands = Bands(cell, basis);
  // The band lines are drawn before the scale check, so an axis maximum with no shown scale still
  // leaves the empty bands.
  for (const TBand& band : bands)
    DrawCellLines(painter, band.rect, IsBudgetBand(band.number) ? Qt::DotLine : Qt::SolidLine, Qt::SolidLine);
  const TGraphScale scale = ScaleOf(axisMaximum);
  if (!scale.Shown()) return;
  DrawScaleLines(painter, cell, scale);
  // DrawBasis changes the brush, so the caller's brush is restored at the end.
  const QBrush saved = painter.brush();
  // This returns an empty rect for a number the basis lacks; it is only asked for numbers that the
  // basis in force has.
  auto band = [&](int number) {
    for (const TBand& b : bands)
      if (b.number == number) return b.rect;
    return QRect();
  };
  // Charge skips the input-value pair, Budget skips the charge pair, and All draws both.
  if (basis != TBasis::Charge)
    DrawBasis(painter, cell, scale, {record.InputBudget, record.InputResult, band(1), band(2)}, look);
  if (basis != TBasis::Budget)
    DrawBasis(painter, cell, scale, {record.ChargeBudget, record.ChargeResult, band(3), band(4)}, look);
  painter.setBrush(saved);
}

void DrawNameCell(QPainter& painter, const QRect& cell, const TRowName& name, TBasis basis, const TCellLook& look) {
  const int right = cell.left() + cell.width();
  // The legend starts two-thirds across, less 4 pixels; for a width of 300 that is left + 196.
  const int legendLeft = cell.left() + (cell.width() / 3) * 2 - 4;
  const QRect legend = EdgeRect(legendLeft, cell.top(), right, cell.top() + cell.height());
  for (const TBand& band : Bands(legend, basis)) {
    DrawCellLines(painter, band.rect, IsBudgetBand(band.number) ? Qt::DotLine : Qt::SolidLine, Qt::SolidLine);
    // Captions are indexed by band number minus 1, so Captions[0] labels band 1.
    DrawTextMiddleLeft(painter, band.rect, IsBudgetBand(band.number) ? clBlue : clBlack,
                       look.Captions[band.number - 1]);
  }
  const QRect part = EdgeRect(cell.left(), cell.top(), legendLeft, cell.top() + cell.height());
  DrawCellLines(painter, part, Qt::SolidLine, Qt::SolidLine);
  // Each text is drawn only when it is non-empty. Centre is always black, while Key and Remark
  // take the row's colour.
  if (!name.Centre.empty()) DrawTextMiddleCenter(painter, part, clBlack, name.Centre);
  if (!name.Key.empty()) DrawTextTopLeft(painter, part, name.Color, name.Key);
  if (!name.Remark.empty()) DrawTextBottomRight(painter, part, name.Color, name.Remark);
}

void DrawPeriodHeader(QPainter& painter, const QRect& cell, const std::string& period) {
  if (!period.empty()) DrawTextMiddleCenter(painter, cell, clBlack, period);
  DrawCellLines(painter, cell, Qt::SolidLine, Qt::SolidLine);
}

void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double axisMaximum, const TCellLook& look) {
  DrawScaleHeader(painter, cell, ScaleOf(axisMaximum), {look.Unit, true, 4});
}

void DrawGroupItem(QPainter& painter, const QRect& rect, const std::string& text, bool enabled,
                   const QPixmap& background) {
  FillRectWithImage(painter, rect, background);
  DrawTextInRect(painter, rect.adjusted(2, 0, -2, 0), kAlignLeft | kAlignVCenter, enabled ? clBlack : clGray, text,
                 TInset(0, 0));
  // Saving and restoring keeps the one-pixel pen of the bottom line from reaching the caller's
  // painter.
  painter.save();
  painter.setPen(QPen(ColorOf(enabled ? clBlack : clGray), 0));
  painter.drawLine(rect.left(), rect.bottom(), rect.right() - 1, rect.bottom());
  painter.restore();
}

}  // namespace mirelo::resamtgraph
