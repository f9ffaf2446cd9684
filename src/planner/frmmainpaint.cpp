// The painting of the planning board: each header and main cell is painted
// in its own coordinates, clipped to the cell (as from an off-screen cell
// bitmap: patterns start at the cell's corner, labels stop at its edges);
// the overlay is painted over the whole main area afterwards. What is
// painted where comes from boardpaint.h.
#include <QFontMetrics>
#include <QPainter>

#include "components/gantt.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

// TGanttBox keeps exclusive right and bottom edges, so the box {10, 5, 30, 15} becomes a 20 by 10
// QRect at (10, 5), and ToBox turns it back by adding width and height rather than using QRect's
// inclusive right().
QRect ToQRect(TGanttBox b) { return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top); }
TGanttBox ToBox(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// Paints `paint` with the cell's top left as the origin, clipped to the cell.
template <class Paint>
void InCell(QPainter& p, const QRect& cell, Paint paint) {
  // Save and restore bracket both the clip and the translation; without the restore, each cell's
  // offset would add to the next one's.
  p.save();
  // IntersectClip keeps any clip the caller had set, so a cell can only narrow what may be
  // painted.
  p.setClipRect(cell, Qt::IntersectClip);
  p.translate(cell.topLeft());
  // The callback gets the cell in local coordinates from (0, 0), so fill patterns start at the
  // cell's corner whatever its place on the board.
  paint(QRect(0, 0, cell.width(), cell.height()));
  p.restore();
}

// Picks the drawing helper for the header text's place; a place outside these three cases draws
// nothing.
void DrawPlaced(QPainter& p, const QRect& rect, TTextPlace place, TColor color, const std::string& text) {
  switch (place) {
    case TTextPlace::TopLeft:
      DrawTextTopLeft(p, rect, color, text);
      break;
    case TTextPlace::TopCenter:
      DrawTextTopCenter(p, rect, color, text);
      break;
    case TTextPlace::TopRight:
      DrawTextTopRight(p, rect, color, text);
      break;
  }
}

}  // namespace

// DayLook picks the fill picture for the day; the second line style is solid only when
// look.rightSolid, otherwise dotted.
void TFrmMain::PaintDayBackground(QPainter& p, const QRect& rect, TDateTimeEx day) {
  const TDayLook look = DayLook(board_.Data(), board_.Params, day);
  FillRectWithImage(p, rect, Image(look.image));
  p.setPen(ColorOf(clBlack));
  DrawCellLines(p, rect, Qt::SolidLine, look.rightSolid ? Qt::SolidLine : Qt::DotLine);
}

void TFrmMain::DrawHourTicks(QPainter& p, const QRect& rect) {
  // HourTickXs gives tick offsets for the zoom index and cell width; an empty list means no ticks,
  // and the painter is left untouched.
  const std::vector<int> xs = HourTickXs(CGMain->GetGanttColSizeIndex(), rect.width());
  if (xs.empty()) return;
  p.save();
  p.setPen(ColorOf(clSilver));
  for (int x : xs) p.drawLine(rect.left() + x, rect.top(), rect.left() + x, rect.bottom());
  p.restore();
}

void TFrmMain::DrawHourLabels(QPainter& p, const QRect& rect) {
  const QFontMetrics metrics(p.font());
  const auto measure = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  // Each label is centred on its x, with its measured width plus 4 px on each side: a label 20 px
  // wide at x 50 gets the span 36 to 64.
  for (const THourLabel& label : HourLabels(CGMain->GetGanttColSizeIndex(), rect.width(), measure)) {
    const int half = (label.right - label.left) / 2;
    const int x = rect.left() + label.x;
    DrawTextMiddleCenter(p, QRect(QPoint(x - half - 4, rect.top()), QPoint(x + half + 4, rect.bottom())), clBlack,
                         label.text);
  }
}

void TFrmMain::CGMainGanttCornerPaint(QPainter& p, const QRect& rect) {
  InCell(p, rect, [&](const QRect& r) {
    FillRectWithImage(p, r, Image(TBoardImage::Fixed));
    p.setPen(ColorOf(clBlack));
    DrawCellLines(p, r, Qt::SolidLine, Qt::SolidLine);
    DrawTextTopRight(p, r, clBlack, TextOf("LblGanttDate"));
    DrawTextBottomLeft(p, r, clBlack, TextOf("LblGanttResource"));
    // The text height of the form's font is its pixel size, and lines follow
    // each other at that step, as the three lines of the hint were laid out
    // to fit between the two captions.
    const int step = p.font().pixelSize() > 0 ? p.font().pixelSize() : QFontMetrics(p.font()).height();
    const std::string middle = TextOf("LblCaption02");
    // The middle caption is centred, and all three lines start at its left: a cell 100 px wide
    // with a 40 px caption gives left 30. The lines sit at one, two and three steps from the top,
    // each step + 4 high.
    const int left = (r.width() - QFontMetrics(p.font()).horizontalAdvance(QString::fromStdString(middle))) / 2;
    const std::string lines[] = {TextOf("LblCaption01"), middle, TextOf("LblCaption03")};
    for (int i = 0; i < 3; ++i)
      DrawTextTopLeft(p, QRect(left, step + i * step, r.width() - left, step + 4), clBlack, lines[i]);
  });
}

void TFrmMain::CGMainGanttColPaint(QPainter& p, TDateTimeEx day, const QRect& rect) {
  InCell(p, rect, [&](const QRect& r) {
    // Columns past the dates get only the background picture.
    if (day.IsEmpty()) {
      FillRectWithImage(p, r, Image(TBoardImage::Back));
      return;
    }
    PaintDayBackground(p, r, day);
    const int zoom = CGMain->GetGanttColSizeIndex();
    // Zoom index 0 has no hour ticks or labels; otherwise ticks fill the bottom 8 px and labels
    // the bottom 18 px.
    if (zoom != 0) {
      DrawHourTicks(p, QRect(0, r.height() - 8, r.width(), 8));
      DrawHourLabels(p, QRect(0, r.height() - 18, r.width(), 18));
    }
    const TColor color = DayTextColor(day);
    for (const THeaderText& text : DayHeaderTexts(zoom, day))
      DrawPlaced(p, QRect(0, text.top, r.width(), r.height() - text.top), text.place, color, text.text);
    // The company remark starts 24 px down and the resource calendar remark 36 px down, each only
    // when not empty.
    const std::string company = CompanyRemark(board_.Data(), day);
    if (!company.empty()) DrawTextTopLeft(p, QRect(QPoint(2, 24), QPoint(r.width() - 3, r.height() - 1)), color, company);
    const std::string resource = ResourceCalendarRemark(board_.Data(), day);
    if (!resource.empty())
      DrawTextTopLeft(p, QRect(QPoint(2, 36), QPoint(r.width() - 3, r.height() - 1)), color, resource);
  });
}

void TFrmMain::CGMainGanttRowPaint(QPainter& p, const std::string& resource, const QRect& rect) {
  InCell(p, rect, [&](const QRect& r) {
    // Rows past the resources get only the background picture.
    if (resource.empty()) {
      FillRectWithImage(p, r, Image(TBoardImage::Back));
      return;
    }
    const TRowLook look = RowLook(board_.Data(), board_.Params, resource);
    FillRectWithImage(p, r, Image(look.image));
    DrawTextTopLeft(p, r, look.textColor, resource);
    const QFontMetrics metrics(p.font());
    const int nameWidth = metrics.horizontalAdvance(QString::fromStdString(resource));
    // The remark's box is worked out from the text height, the name's width and the screen inset,
    // and it is drawn at the bottom right of that box.
    const QRect remark = ToQRect(RowRemarkBox(ToBox(r), metrics.height(), nameWidth, kScreenInset.x));
    DrawTextBottomRight(p, remark, look.textColor, look.remark);
    p.setPen(ColorOf(clBlack));
    DrawCellLines(p, r, Qt::SolidLine, Qt::SolidLine);
  });
}

void TFrmMain::CGMainGanttPaint(QPainter& p, const std::string& resource, TDateTimeEx day, const QRect& rect) {
  InCell(p, rect, [&](const QRect& r) {
    // A cell missing either its resource or its day gets only the background picture.
    if (resource.empty() || day.IsEmpty()) {
      FillRectWithImage(p, r, Image(TBoardImage::Back));
      return;
    }
    PaintMainCell(p, resource, day, r);
  });
}

void TFrmMain::PaintMainCell(QPainter& p, const std::string& resource, TDateTimeEx day, const QRect& r) {
  PaintDayBackground(p, r, day);
  DrawHourTicks(p, r);
  const TPinSize pin{ilPin_.Width(), ilPin_.Height()};
  // The member cellLook_ is filled again for every cell, so its lists keep their memory from one
  // cell to the next.
  TCellLook& look = cellLook_;
  CellLook(board_.Data(), board_.Params, Mode(), resource, day, ToBox(r), pin, look);
  // A negative dividerY means the cell has no lane divider.
  if (look.lanes.dividerY >= 0) {
    p.setPen(QPen(ColorOf(clBlack), 0, Qt::DotLine));
    p.drawLine(r.left(), look.lanes.dividerY, r.right(), look.lanes.dividerY);
  }
  p.setPen(ColorOf(clBlack));
  for (const TFrameBox& frame : look.frames) {
    p.setBrush(ColorOf(board_.Params.Color(frame.night ? kColorNFrame : kColorDFrame)));
    const QRect box = ToQRect(frame.box);
    // The rectangle is shrunk by one pixel because the pen's outline reaches one pixel past width
    // and height; this keeps the frame inside its box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
  }
  for (const TBarLook& bar : look.bars) {
    const QColor color = ColorOf(bar.color);
    for (const TGanttBox& piece : bar.pieces) p.fillRect(ToQRect(piece), color);
    for (const TGanttBox& piece : bar.startPieces) p.fillRect(ToQRect(piece), ColorOf(clBlack));
    // Bars without marks show only their coloured pieces. The pin picture goes one pin width right
    // of the direction picture, and only when pinImage is 0 or more.
    if (!bar.marks) continue;
    ilPin_.Draw(p, bar.bar.left, bar.bar.top, bar.directionImage);
    if (bar.pinImage >= 0) ilPin_.Draw(p, bar.bar.left + ilPin_.Width(), bar.bar.top, bar.pinImage);
    DrawTextMultiLine(p, ToQRect(bar.labelBox), clBlack, bar.label, labels_);
  }
}

bool TFrmMain::JobBarRect(const TLinkNode& job, QRect& rect) const {
  // GanttRect returns a null rectangle when the job's resource or times are not on the chart; the
  // job then has no bar.
  const QRect row = CGMain->GanttRect(job.RES_ID, job.ST_TM, job.ED_TM);
  TGanttBox box;
  if (row.isNull() || !JobBarBox(board_.Data(), job, ToBox(row), box)) return false;
  rect = ToQRect(box);
  return true;
}

void TFrmMain::CGMainGanttAfterPaint(QPainter& p, TDateTimeEx first, TDateTimeEx last, const QRect&) {
  // BuildOverlay finds each job's bar through JobBarRect, so jobs outside the chart are skipped by
  // its callback returning false.
  const TOverlay overlay =
      BuildOverlay(board_.Data(), board_.Params, CGMain->GanttResources(), first, last,
                   [this](const TLinkNode& job, TGanttBox& box) {
                     QRect rect;
                     if (!JobBarRect(job, rect)) return false;
                     box = ToBox(rect);
                     return true;
                   });
  // No brush, so the outlines frame the bars without covering them. Lot outlines are drawn after
  // the marks and stay on top where they overlap.
  p.setBrush(Qt::NoBrush);
  auto outline = [&p](const TOutline& o) {
    p.setPen(QPen(ColorOf(o.color), 2));
    p.drawRect(ToQRect(o.box).adjusted(0, 0, -1, -1));
  };
  for (const TOutline& o : overlay.marks) outline(o);
  for (const TOutline& o : overlay.lot) outline(o);
  p.setPen(QPen(ColorOf(overlay.lineColor), 2));
  for (const TLotLine& line : overlay.lines) p.drawLine(line.x1, line.y1, line.x2, line.y2);
}

}  // namespace mirelo
