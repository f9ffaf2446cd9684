/*
 * Paints the load graph's cells onto any QPainter from plain values, so the form's callbacks and
 * tests share one drawing path. A bar cell splits into a capacity band over a load band. It draws
 * the scale of the axis maximum, then the bars, whose widths come from minutes turned into hours,
 * then the remaining bar and the ratio box. The name, header and detail cells draw lines and
 * captions, with rectangles built from edges through Bottom and Right.
 */
#include "graphcells.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "components/graphscale.h"
#include "core/textformat.h"

namespace mirelo::loadgraph {

namespace {

// Gap in pixels between a band's lines and the bar drawn inside it.
constexpr int kBarInset = 8;
constexpr int kLegendWidth = 80;
constexpr const char* kRatioFormat = "負荷率 %.2n";

int Bottom(const QRect& r) { return r.top() + r.height(); }
int Right(const QRect& r) { return r.left() + r.width(); }

// Minutes as whole hours for a bar's label, e.g. 480 gives 8.
std::string Hours(int minutes) { return Format("%.0n", {minutes / 60.0}); }

}  // namespace

std::string RatioText(const std::string& caption, double percent) {
  std::string text;
  // The caption comes from a label and may be no format for one number; on FormatError the
  // built-in format is used instead.
  try {
    text = Format(caption, {percent});
  } catch (const FormatError&) {
    text = Format(kRatioFormat, {percent});
  }
  return text + " [%]";
}

void DrawLoadBarCell(QPainter& painter, const QRect& cell, int capacity, int load, double axisMaximum,
                     const TCellLook& look) {
  // An odd cell height gives the extra pixel to the lower band.
  const int half = cell.height() / 2;
  const QRect upper = EdgeRect(cell.left(), cell.top(), Right(cell), cell.top() + half);
  const QRect lower = EdgeRect(cell.left(), cell.top() + half, Right(cell), Bottom(cell));
  DrawCellLines(painter, upper, Qt::DotLine, Qt::SolidLine);
  DrawCellLines(painter, lower, Qt::SolidLine, Qt::SolidLine);
  const TGraphScale scale = ScaleOf(axisMaximum);
  // Without a scale only the band lines are drawn, and the brush is never changed, so there is
  // nothing to restore.
  if (!scale.Shown()) return;
  DrawScaleLines(painter, cell, scale);
  const QBrush savedBrush = painter.brush();
  const int left = cell.left();
  const int width = cell.width();
  const int capTop = upper.top() + kBarInset, capBottom = Bottom(upper) - kBarInset;
  const int loadTop = lower.top() + kBarInset, loadBottom = Bottom(lower) - kBarInset;
  int capRight = left, loadRight = left;
  if (capacity > 0) {
    // Widths are scaled in hours, the unit of the axis maximum. capRight and loadRight stay at the
    // left edge when there is no bar, so the remaining bar can start from them.
    capRight = left + BarWidth(scale, width, capacity / 60.0);
    painter.setBrush(look.Time);
    DrawBar(painter, left, capTop, capRight, capBottom);
    DrawTextMiddleCenter(painter, EdgeRect(left, capTop, capRight, capBottom), clBlack, Hours(capacity));
  }
  if (load > 0) {
    loadRight = left + BarWidth(scale, width, load / 60.0);
    painter.setBrush(look.Load);
    DrawBar(painter, left, loadTop, loadRight, loadBottom);
    DrawTextMiddleCenter(painter, EdgeRect(left, loadTop, loadRight, loadBottom), clBlack, Hours(load));
  }
  // A value of -1 (no entry) draws no remaining bar. With capacity 480 and load 600 it runs from
  // the 10-hour back to the 8-hour mark in the load band, labelled -2. With load 300 it runs from
  // 5 to 8 hours.
  if (capacity >= 0 && load >= 0 && capacity != load) {
    // Past the capacity the bar runs back from the load's end: its value is
    // negative.
    const int from = load == 0 ? left : loadRight;
    const int l = std::min(from, capRight), r = std::max(from, capRight);
    painter.setBrush(look.Remain);
    DrawBar(painter, l, loadTop, r, loadBottom);
    DrawTextMiddleCenter(painter, EdgeRect(l, loadTop, r, loadBottom), clBlack, Hours(capacity - load));
  }
  if (capacity > 0) {
    // Capacity above 0 keeps the division defined, and a load of -1 counts as 0; e.g. load 600 on
    // capacity 480 gives 125.
    const std::string ratio = RatioText(look.Ratio, static_cast<double>(std::max(load, 0)) / capacity * 100);
    // The box grows to the left when the font needs more than its 98 pixels.
    const int textWidth = painter.fontMetrics().horizontalAdvance(QString::fromStdString(ratio)) + 8;
    // The box's right edge sits 22 pixels inside the cell, so the box is 98 pixels wide unless the
    // text plus 8 pixels needs more.
    const int boxLeft = std::min(Right(cell) - 120, Right(cell) - 22 - textWidth);
    const int right = Right(cell), top = cell.top(), bottom = Bottom(cell);
    const QPen savedPen = painter.pen();
    painter.setPen(ColorOf(clGray));
    painter.setBrush(ColorOf(clGray));
    // A gray copy offset 2 pixels right and down is drawn first as a shadow; the pen is then
    // restored for the box.
    DrawBar(painter, boxLeft + 2, top + 24, right - 20, bottom - 20);
    painter.setPen(savedPen);
    painter.setBrush(ColorOf(clInfoBk));
    DrawBar(painter, boxLeft, top + 22, right - 22, bottom - 22);
    DrawTextMiddleCenter(painter, EdgeRect(boxLeft, top + 22, right - 22, bottom - 22), clBlack, ratio);
  }
  painter.setBrush(savedBrush);
}

void DrawLoadNameCell(QPainter& painter, const QRect& cell, const TRowName& name, const TCellLook& look) {
  // The name part ends 80 pixels before the right edge, and the caption strip is halved like the
  // bar cell's bands.
  const int right = Right(cell), split = right - kLegendWidth;
  const int middle = cell.top() + cell.height() / 2;
  const QRect part = EdgeRect(cell.left(), cell.top(), split, Bottom(cell));
  const QRect upper = EdgeRect(split, cell.top(), right, middle);
  const QRect lower = EdgeRect(split, middle, right, Bottom(cell));
  DrawCellLines(painter, part, Qt::SolidLine, Qt::SolidLine);
  DrawCellLines(painter, upper, Qt::DotLine, Qt::SolidLine);
  DrawCellLines(painter, lower, Qt::SolidLine, Qt::SolidLine);
  DrawTextMiddleCenter(painter, upper, clBlack, look.TimeCaption);
  DrawTextMiddleCenter(painter, lower, clBlack, look.LoadCaption);
  // Centre is drawn in black, while Key and Remark use the row's colour; empty strings are
  // skipped.
  if (!name.Centre.empty()) DrawTextMiddleCenter(painter, part, clBlack, name.Centre);
  if (!name.Key.empty()) DrawTextTopLeft(painter, part, name.Color, name.Key);
  if (!name.Remark.empty()) DrawTextBottomRight(painter, part, name.Color, name.Remark);
}

void DrawPeriodHeader(QPainter& painter, const QRect& cell, const std::string& period) {
  if (!period.empty()) DrawTextMiddleCenter(painter, cell, clBlack, period);
  DrawCellLines(painter, cell, Qt::SolidLine, Qt::SolidLine);
}

void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double axisMaximum, const TCellLook& look) {
  DrawScaleHeader(painter, cell, ScaleOf(axisMaximum), {look.Unit, false, 4});
}

void DrawDetailHeader(QPainter& painter, const QRect& cell, int col, const TDetailCaptions& captions) {
  DrawCellLines(painter, cell, Qt::SolidLine, Qt::SolidLine);
  // Columns 0 and 1 each hold two captions; any other column shows the load-time caption centred.
  if (col == 0) {
    DrawTextTopLeft(painter, cell, clBlack, captions.ODR_ID);
    DrawTextBottomRight(painter, cell, clBlack, captions.PR_NM);
  } else if (col == 1) {
    DrawTextTopLeft(painter, cell, clBlack, captions.DRW_ID);
    DrawTextBottomRight(painter, cell, clBlack, captions.PT_NM);
  } else {
    DrawTextMiddleCenter(painter, cell, clBlack, captions.LoadTime);
  }
}

void DrawDetailCell(QPainter& painter, const QRect& cell, int col, bool lastCol, const std::string& text,
                    const std::string& name) {
  // The right edge is dotted between columns and solid on the last one.
  DrawCellLines(painter, cell, Qt::SolidLine, lastCol ? Qt::SolidLine : Qt::DotLine);
  if (text.empty()) return;
  if (col == 2) {
    // Minutes as hours with two decimals: "90" gives 1.50, and text atoi cannot read gives 0.
    DrawTextMiddleRight(painter, cell, clBlack, Format("%.2n", {std::atoi(text.c_str()) / 60.0}));
    return;
  }
  DrawTextTopLeft(painter, cell, clBlack, text);
  if (!name.empty()) DrawTextBottomRight(painter, cell, clBlack, name);
}

}  // namespace mirelo::loadgraph
