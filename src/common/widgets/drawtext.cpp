// The formatted text of the owner-drawn cells (DrawTextVCentered) and the
// fitting of a text to a width, apart from the cell helpers of
// drawhelpers.cpp: they lay text out line by line as the platform's text
// formatting does.
#include <QStringList>

#include "core/cp932.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

// "&&" shows one "&"; a single "&" marks a mnemonic and is not shown.
QString WithoutPrefixes(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
      out += QLatin1Char('&');
      ++i;
    }
  }
  return out;
}

QStringList SplitLines(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// One line cut into the lines that fit the width: after its last blank
// that fits, or, where no blank does (Japanese text has none), between
// characters. Every line takes at least one character.
QStringList Wrapped(const QFontMetrics& metrics, const QString& line, int width) {
  if (line.isEmpty() || metrics.horizontalAdvance(line) <= width) return {line};
  QStringList out;
  qsizetype start = 0;
  while (start < line.size()) {
    qsizetype end = start + 1;
    qsizetype afterBlank = -1;
    while (end < line.size() && metrics.horizontalAdvance(line.mid(start, end + 1 - start)) <= width) {
      if (line[end].isSpace()) afterBlank = end + 1;
      ++end;
    }
    if (end < line.size() && afterBlank > start && afterBlank < end) end = afterBlank;
    out << line.mid(start, end - start);
    start = end;
  }
  return out;
}

// The lines of the text as the format lays them out in `width`.
QStringList LayOut(const QFontMetrics& metrics, const std::string& text, int width, unsigned format) {
  QString t = QString::fromStdString(text);
  if (!(format & DT_NOPREFIX)) t = WithoutPrefixes(t);
  QStringList lines;
  if (format & DT_SINGLELINE) {
    lines << SplitLines(t).join(QLatin1Char(' '));
  } else {
    for (const QString& line : SplitLines(t))
      lines << ((format & DT_WORDBREAK) ? Wrapped(metrics, line, width) : QStringList{line});
  }
  if (format & DT_WORD_ELLIPSIS) {
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
  }
  return lines;
}

int InnerWidth(const QRect& rect, const TDrawTextParams& params) {
  return rect.width() - params.LeftMargin - params.RightMargin;
}

}  // namespace

int DrawTextHeight(const QFontMetrics& metrics, const QRect& rect, const std::string& text,
                   const TDrawTextParams& params, unsigned format) {
  return int(LayOut(metrics, text, InnerWidth(rect, params), format).size()) * metrics.height();
}

QRect VCenteredRect(const QRect& rect, int textHeight) {
  // An arithmetic shift: an odd negative difference rounds toward minus infinity.
  const int offset = (rect.height() - textHeight) >> 1;
  QRect moved = rect;
  moved.setTop(rect.top() + offset);
  return moved;
}

void DrawTextVCentered(QPainter& painter, const QRect& rect, const std::string& text, const TDrawTextParams& params,
                       unsigned format) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int width = InnerWidth(rect, params);
  const QStringList lines = LayOut(metrics, text, width, format);
  const QRect box = VCenteredRect(rect, int(lines.size()) * metrics.height());
  if (format & DT_CALCRECT) return;
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  if (!(format & DT_NOCLIP)) painter.setClipRect(box, Qt::IntersectClip);
  const int left = box.left() + params.LeftMargin;
  int top = box.top();
  for (const QString& line : lines) {
    const int advance = metrics.horizontalAdvance(line);
    int x = left;
    if (format & DT_RIGHT)
      x = left + width - advance;
    else if (format & DT_CENTER)
      x = left + (width - advance) / 2;
    painter.drawText(x, top + metrics.ascent(), line);
    top += metrics.height();
  }
  painter.restore();
}

std::string FitTextToWidth(const std::string& text, const QFontMetrics& metrics, int width) {
  std::string fitted = text;
  bool cut = false;
  while (!fitted.empty() && metrics.horizontalAdvance(QString::fromStdString(fitted)) > width) {
    fitted = CutTextBytes(fitted, int(Cp932Length(fitted)) - 1);
    cut = true;
  }
  if (!cut) return fitted;
  return CutTextBytes(fitted, int(Cp932Length(fitted)) - 3) + "...";
}

std::string FitTextToWidth(const std::string& text, const QPainter& painter, int width) {
  return FitTextToWidth(text, painter.fontMetrics(), width);
}

}  // namespace mirelo
