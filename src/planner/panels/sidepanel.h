// TSidePanel: what the board's side panels and its routing pane share: a
// borderless form of its own inside the board (its own terminology
// replacement and Enter rule, Enter moving on in its edits), the board's
// form font, the hidden labels whose captions are the panel's texts, and
// the board's pictures and drawing helpers through the main form.
#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boardpanel.h"
#include "widgets/erasebkkillers.h"

class QLabel;
class QRect;
class QVBoxLayout;
class QPainter;

namespace mirelo {

class TFrmMain;
class TStringGrid;

class TSidePanel : public QWidget, public TBoardPanel {
 public:
  using TTexts = std::vector<std::pair<const char*, const char*>>;

  TSidePanel(TFrmMain& main, const char* name);
  ~TSidePanel() override;

  TFrmMain& Main() const { return main_; }
  // The caption of a hidden label, after the terminology replacement.
  std::string TextOf(const char* labelName) const;

 protected:
  // The hidden labels (name, caption) of the panel's texts.
  void AddTexts(const TTexts& texts);
  // The end of building: the replacement applied to the panel, the erase
  // suppression and the Enter rule put on. Called last by each constructor.
  void FinishForm();
  // A header strip painted with the board's background picture.
  QWidget* BackStrip(QWidget* parent, const char* name, int height);
  // A label placed at `box` in a strip.
  static QLabel* StripLabel(QWidget* strip, const char* name, const char* text, const QRect& box);
  // The column layout of `owner`: no margins, no spacing.
  static QVBoxLayout* TightColumn(QWidget* owner);
  // Runs `fit` whenever the grid's client changes its size: the columns
  // that share the client follow it (a hidden panel gets its sizes late).
  void FitOnResize(TStringGrid* grid, std::function<void()> fit);
  // A message box owned by the panel: a red title, an empty line and black
  // lines, each through the board's terminology replacement unless `plain`
  // (database texts). `warn` shows a warning, else an information.
  void ShowNote(bool warn, const std::string& title, const std::vector<std::string>& lines, bool plain = false);
  // The fixed-cell look of the board's grids: picture, lines, text centred.
  void DrawFixedCell(QPainter& p, const QRect& rect, const std::string& text) const;
  // The picture of a value cell: the selected or the normal one, the lines,
  // and the focus frame on a selected cell of a focused grid.
  void DrawValueBack(QPainter& p, const QRect& rect, bool selected, bool focused, Qt::PenStyle right) const;

  QWidget* PnlDummy = nullptr;

 private:
  TFrmMain& main_;
  TERASEBKKillers killers_;
};

}  // namespace mirelo
