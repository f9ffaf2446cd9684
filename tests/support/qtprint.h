// Printers for Qt values in test failures: a text as its characters, a colour
// as #rrggbb, a rectangle as its corner and size, instead of their bytes.
#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
inline void PrintTo(const QRectF& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
