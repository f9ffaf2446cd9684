/*
 * Implements the layout members shared by every report. The constructor copies the geometry's
 * origin and size into public fields and puts the row cursor on the first row. Term replacement
 * applies only while a ReplaceMap exists. The text and caption drawers all end in
 * TPageCanvas::DrawText with the layout's insets: text cells elide, captions do not.
 */
#include "reportframe/listlayout.h"

#include "core/valstorecall.h"

namespace mirelo::report {

TListLayoutBase::TListLayoutBase(const TLayoutGeometry& geometry)
    : OriginX(geometry.originX),
      OriginY(geometry.originY),
      SizeX(geometry.sizeX),
      SizeY(geometry.sizeY),
      geometry_(geometry) {
  // Called here so that the row fields are valid before the first NextRow.
  FirstRow();
}

TListLayoutBase::~TListLayoutBase() = default;

void TListLayoutBase::CreateReplaceStrings(TValStoreCall* store) {
  // A null store drops any earlier map, and Replace then returns texts unchanged.
  ReplaceMap = store ? std::make_unique<TReplaceStrings>(store) : nullptr;
}

std::string TListLayoutBase::Replace(const std::string& text) const {
  return ReplaceMap ? ReplaceMap->Replace(text) : text;
}

void TListLayoutBase::FirstRow() {
  RowLeft = geometry_.firstRowLeft;
  RowTop = geometry_.firstRowTop;
  RowBottom = geometry_.firstRowBottom;
}

void TListLayoutBase::NextRow() {
  // With a first row from 100 to 120 and a row height of 20, NextRow gives 119 to 140, then 139 to
  // 160.
  RowTop = RowBottom - 1;
  RowBottom += geometry_.rowHeight;
}

void TListLayoutBase::DrawTextInRect(TPageCanvas& canvas, const TPageRect& rect, unsigned align, TColor color,
                                     const std::string& text) const {
  // The last argument asks the canvas to elide a text too wide for the inset box; captions pass
  // false.
  canvas.DrawText(rect, align, color, text, TextInset(), true);
}

void TListLayoutBase::DrawTextTopLeft(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& t) const {
  DrawTextInRect(c, r, kAlignLeft | kAlignTop, color, t);
}
void TListLayoutBase::DrawTextTopCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                        const std::string& t) const {
  // With no vertical flag, TPageCanvas::DrawText places the text at the box's top. It places it at
  // the left when neither right nor centre is set.
  DrawTextInRect(c, r, kAlignCenter, color, t);
}
void TListLayoutBase::DrawTextTopRight(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& t) const {
  DrawTextInRect(c, r, kAlignRight, color, t);
}
void TListLayoutBase::DrawTextMiddleLeft(TPageCanvas& c, const TPageRect& r, TColor color,
                                         const std::string& t) const {
  DrawTextInRect(c, r, kAlignVCenter, color, t);
}
void TListLayoutBase::DrawTextMiddleCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                           const std::string& t) const {
  DrawTextInRect(c, r, kAlignVCenter | kAlignCenter, color, t);
}
void TListLayoutBase::DrawTextMiddleRight(TPageCanvas& c, const TPageRect& r, TColor color,
                                          const std::string& t) const {
  DrawTextInRect(c, r, kAlignVCenter | kAlignRight, color, t);
}
void TListLayoutBase::DrawTextBottomLeft(TPageCanvas& c, const TPageRect& r, TColor color,
                                         const std::string& t) const {
  DrawTextInRect(c, r, kAlignBottom, color, t);
}
void TListLayoutBase::DrawTextBottomCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                           const std::string& t) const {
  DrawTextInRect(c, r, kAlignBottom | kAlignCenter, color, t);
}
void TListLayoutBase::DrawTextBottomRight(TPageCanvas& c, const TPageRect& r, TColor color,
                                          const std::string& t) const {
  DrawTextInRect(c, r, kAlignBottom | kAlignRight, color, t);
}

void TListLayoutBase::DrawCaptionTopCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                           const std::string& t) const {
  c.DrawText(r, kAlignCenter, color, t, CaptionInset(), false);
}
void TListLayoutBase::DrawCaptionMiddleCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                              const std::string& t) const {
  c.DrawText(r, kAlignVCenter | kAlignCenter, color, t, CaptionInset(), false);
}
void TListLayoutBase::DrawCaptionBottomCenter(TPageCanvas& c, const TPageRect& r, TColor color,
                                              const std::string& t) const {
  c.DrawText(r, kAlignBottom | kAlignCenter, color, t, CaptionInset(), false);
}

}  // namespace mirelo::report
