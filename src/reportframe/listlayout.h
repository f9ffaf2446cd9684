// The members every report's page layout (its TListLayout) shares: the
// replacement of terms, the page's origin and size, the row cursor that walks
// down the page, and the text cells drawn through the layout's own insets.
// Each report derives its own TListLayout in its own namespace and gives its
// geometry to the constructor; the module holds one object of it, made at
// its first use (ModuleLayout), never by a static initialiser.
#pragma once
#include <memory>
#include <string>

#include "core/replacestrings.h"
#include "reportframe/pagecanvas.h"

namespace mirelo {
class TValStoreCall;
}

namespace mirelo::report {

// A report's page geometry: size, first row, row height and insets.
struct TLayoutGeometry {
  int originX = 0;
  int originY = 0;
  int sizeX = 1123;
  int sizeY = 1587;
  int firstRowLeft = 0;    // FirstRow's RowLeft, RowTop and RowBottom
  int firstRowTop = 0;
  int firstRowBottom = 0;
  int rowHeight = 0;       // how far NextRow moves RowBottom
  TInset textInset{2};     // DrawTextInRect and its wrappers
  TInset captionInset{2};  // the captions
};

class TListLayoutBase {
 public:
  explicit TListLayoutBase(const TLayoutGeometry& geometry);
  virtual ~TListLayoutBase();
  TListLayoutBase(const TListLayoutBase&) = delete;
  TListLayoutBase& operator=(const TListLayoutBase&) = delete;

  // Replacement of terms for the texts the layout draws: made from the
  // module's value-store client when there is one (the form calls this at
  // its creation); without one ReplaceMap stays null and texts are drawn as
  // they are.
  std::unique_ptr<TReplaceStrings> ReplaceMap;
  void CreateReplaceStrings(TValStoreCall* store);
  // The text with the terms replaced, or as it is without a ReplaceMap.
  std::string Replace(const std::string& text) const;

  int OriginX, OriginY;
  int SizeX, SizeY;
  int PageWidth() const { return SizeX - OriginX; }
  int PageHeight() const { return SizeY - OriginY; }

  // The row cursor: FirstRow puts it on the first table row, NextRow one row
  // down, sharing the border line with the row above (RowTop = RowBottom -
  // 1, then RowBottom grows by the row height).
  int RowLeft = 0, RowTop = 0, RowBottom = 0;
  void FirstRow();
  void NextRow();

  TInset TextInset() const { return geometry_.textInset; }
  TInset CaptionInset() const { return geometry_.captionInset; }

  // The text-cell family: single line, no prefix processing, word ellipsis,
  // transparent, through the layout's text inset.
  void DrawTextInRect(TPageCanvas& canvas, const TPageRect& rect, unsigned align, TColor color,
                      const std::string& text) const;
  void DrawTextTopLeft(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextTopCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextTopRight(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextMiddleLeft(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextMiddleCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextMiddleRight(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextBottomLeft(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextBottomCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawTextBottomRight(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  // Captions: centred, no ellipsis, cut at the inset rectangle.
  void DrawCaptionTopCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawCaptionMiddleCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;
  void DrawCaptionBottomCenter(TPageCanvas& c, const TPageRect& r, TColor color, const std::string& text) const;

 private:
  TLayoutGeometry geometry_;
};

// The module's one layout of type T, made at its first use and released
// when the module goes (a function-local object: no static initialiser runs
// at load time, and every module holds its own).
template <class T>
T& ModuleLayout() {
  static T layout;
  return layout;
}

}  // namespace mirelo::report
