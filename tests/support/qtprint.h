// Printers for Qt values in test failures: a text as its characters, a colour
// as #rrggbb, instead of their bytes.
#pragma once
#include <QColor>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
