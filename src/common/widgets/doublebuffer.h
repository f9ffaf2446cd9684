// TDoubleBuffer: an off-screen picture for flicker-free drawing. A caller
// draws texts, lines, frames, buttons and check boxes into it and copies the
// drawn area to the screen in one go. Rectangles are in the target's
// coordinates; with Translate set they are shifted by minus the origin of the
// draw rectangle first (ConvertRect).
#pragma once
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <string>

#include "widgets/propbackup.h"

namespace mirelo {

class TDoubleBuffer {
 public:
  // A picture 1600 pixels wide and as high as the work area of the primary
  // screen (the screen without panels); needs a QApplication.
  TDoubleBuffer();
  ~TDoubleBuffer();
  TDoubleBuffer(const TDoubleBuffer&) = delete;
  TDoubleBuffer& operator=(const TDoubleBuffer&) = delete;

  // The painter on the picture, active for the object's whole life: its pen,
  // brush, font and background mode are the state that drawing calls use.
  QPainter& Canvas() { return canvas_; }
  const QPixmap& Bitmap() const { return bitmap_; }

  bool Translate = false;

  // The origin becomes the rectangle's top-left corner; the draw rectangle
  // becomes (0, 0, its width, its height).
  void SetDrawRect(const QRect& target);
  QRect GetDrawRect() const { return drawRect_; }
  QPoint Origin() const { return origin_; }
  // With Translate set, moves the rectangle by minus the origin.
  void ConvertRect(QRect& rect) const;

  void BeginTrans() { backup_.Backup(canvas_); }  // save pen, brush, font
  void Rollback() { backup_.Recover(canvas_); }    // put them back
  void BeginTransParent();                          // transparent text background
  void EndTransParent();                            // the mode before BeginTransParent

  void Fill(const QColor& color);                      // the draw rectangle
  void Fill(QRect rect, const QColor& color);          // converted rectangle
  void Fill(const QPixmap& pattern);                   // draw rectangle, tiled
  void Fill(const QRect& rect, const QPixmap& pattern);  // not converted, tiled

  // From (x1, y1) towards (x2, y2), the end point itself not drawn.
  void Line(int x1, int y1, int x2, int y2, const QColor& color);
  void Line(const QRect& rect, const QColor& color);  // top-left to bottom-right
  // Edges inside the converted rectangle, each with its own pen style; the
  // pen keeps the last width, colour and style.
  void LineRB(QRect rect, int width, const QColor& color, Qt::PenStyle right, Qt::PenStyle bottom);
  void LineLB(QRect rect, int width, const QColor& color, Qt::PenStyle left, Qt::PenStyle bottom);
  void LineBox(QRect rect, int width, const QColor& color, Qt::PenStyle left, Qt::PenStyle top,
               Qt::PenStyle right, Qt::PenStyle bottom);

  void Button(QRect rect, bool pushed);                     // push-button frame
  void CheckBox(QRect rect, bool checked, bool enabled);  // check-box mark

  // One line of text inside the converted rectangle with the canvas's font and
  // background mode; "&" is drawn as it is, and a text too wide ends in an
  // ellipsis. Letters: horizontal (Left, Centre, Right), vertical (Top,
  // Centre, Bottom).
  void DrawLT(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignLeft | Qt::AlignTop); }
  void DrawLC(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignLeft | Qt::AlignVCenter); }
  void DrawLB(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignLeft | Qt::AlignBottom); }
  void DrawCT(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignHCenter | Qt::AlignTop); }
  void DrawCC(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignCenter); }
  void DrawCB(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignHCenter | Qt::AlignBottom); }
  void DrawRT(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignRight | Qt::AlignTop); }
  void DrawRC(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignRight | Qt::AlignVCenter); }
  void DrawRB(QRect rect, const std::string& text) { DrawText(rect, text, Qt::AlignRight | Qt::AlignBottom); }

  // Copies the draw rectangle to the target with its top-left corner at the
  // rectangle's top-left corner.
  void Blt(QPainter& target, const QRect& rect);
  // Copies the rectangle's area of the buffer to the same place of the target.
  void Blt2(QPainter& target, const QRect& rect);

 private:
  void DrawText(QRect rect, const std::string& text, Qt::Alignment align);
  void DrawEdge(int x1, int y1, int x2, int y2, Qt::PenStyle style);
  void CopyTo(QPainter& target, const QPoint& to, const QRect& from);

  QPixmap bitmap_;
  QPainter canvas_;
  QRect drawRect_;
  QPoint origin_;
  TPropBackup backup_;
  Qt::BGMode savedMode_ = Qt::OpaqueMode;
};

}  // namespace mirelo
