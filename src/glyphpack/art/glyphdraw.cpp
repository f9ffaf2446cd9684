// glyphdraw: the build-time tool that draws every picture of glyphpack into
// a PNG file and writes the module's resource source beside them.
//   glyphdraw version-template.qmxrc output-folder
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>

#include "glyphart.h"

namespace {

QImage Render(const glyphart::TGlyph& g) {
  QImage image(g.size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Textures are drawn without antialiasing, so every pixel of an 8 x 8 tile keeps its exact
  // colour.
  p.setRenderHint(QPainter::Antialiasing, !g.opaque);
  g.draw(p);
  p.end();
  // The hot spot is carried in the PNG as the text keys HotSpotX and HotSpotY.
  if (g.kind == glyphart::TKind::Cursor) {
    image.setText("HotSpotX", QString::number(g.hotSpot.x()));
    image.setText("HotSpotY", QString::number(g.hotSpot.y()));
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // Painting text, as the logo does, needs a QGuiApplication, so it is created before anything is
  // drawn.
  QGuiApplication app(argc, argv);
  // The exit code is 2 for wrong usage and 1 for any file that cannot be read, made or written.
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyphdraw version-template.qmxrc output-folder\n");
    return 2;
  }
  QFile templ(QString::fromLocal8Bit(argv[1]));
  if (!templ.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "glyphdraw: cannot read %s\n", argv[1]);
    return 1;
  }
  QDir out(QString::fromLocal8Bit(argv[2]));
  if (!out.mkpath(".")) {
    std::fprintf(stderr, "glyphdraw: cannot make %s\n", argv[2]);
    return 1;
  }

  // The order of these calls fixes the order of the lines within each section of the resource
  // file.
  glyphart::TGlyphs glyphs;
  glyphart::AddTextures(glyphs);
  glyphart::AddLamps(glyphs);
  glyphart::AddMarks(glyphs);
  glyphart::AddButtons(glyphs);
  glyphart::AddCursors(glyphs);
  glyphart::AddLogo(glyphs);

  QString bitmaps, cursors;
  for (const glyphart::TGlyph& g : glyphs) {
    QString file = QString::fromStdString(g.name) + ".png";
    if (!Render(g).save(out.filePath(file), "PNG")) {
      std::fprintf(stderr, "glyphdraw: cannot write %s\n", qPrintable(out.filePath(file)));
      return 1;
    }
    (g.kind == glyphart::TKind::Cursor ? cursors : bitmaps) += QString::fromStdString(g.name) + "=@" + file + "\n";
  }

  QFile rc(out.filePath("glyphpack.qmxrc"));
  if (!rc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "glyphdraw: cannot write %s\n", qPrintable(rc.fileName()));
    return 1;
  }
  QTextStream s(&rc);
  // The template goes in unchanged, followed by the two sections.
  s << templ.readAll() << "[BITMAP]\n" << bitmaps << "[CURSOR]\n" << cursors;
  return 0;
}
