// TFrmMain: the planning board, the one screen of the planner plug-in: the
// toolbar, the Gantt board CGMain with resources as rows and days as
// columns, the left pane for the side panels and the routing pane under
// the board. It gathers the user's input, calls the board's operations
// (TPlanBoard: reload, save, automatic allocation, undo and redo) and
// repaints from the result; what it paints is worked out by boardpaint.h.
//
// The side panels come as TBoardPanel widgets placed in their slots by
// CreatePanels; the mouse work on the board (frmmainmouse.cpp) hangs on
// CGMain's pointer and drag events.
#pragma once
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/boardgestures.h"
#include "board/boardpaint.h"
#include "board/jobinfotext.h"
#include "board/jobproperties.h"
#include "board/planboard.h"
#include "boardpanel.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "widgets/drawcross.h"
#include "widgets/drawhelpers.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QStackedLayout;
class QToolButton;

namespace mirelo {

class TBoardHint;
class TCustomGantt;

// The places of the side panels: Pnl1 ... Pnl4 of the left pane (one shown
// at a time by the view buttons) and PnlB under the board.
enum class TPanelSlot { Info, List, Colors, Properties, Routing };

class TFrmMain : public TPluginForm {
 public:
  // FormCreate: builds the form, loads its pictures from the glyph library
  // (throws without it: the screen cannot start), reads the settings and
  // makes the private undo folder. The plan is loaded by the first
  // activation. `clock` gives today and must outlive the form.
  TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  TPlanBoard& Board() { return board_; }
  TGanttParams& Params() { return board_.Params; }
  TCustomGantt& Gantt() { return *CGMain; }
  const TReplaceStrings& Replace() const { return replace_; }
  TResourceBitmap& Bitmaps() { return bitmaps_; }
  TDatabase& Database() { return database_; }
  // The hidden pictures, pins and lamps the board and its panels paint with.
  const QPixmap& Image(TBoardImage image) const;
  const TImageList& PinImages() const { return ilPin_; }
  const TImageList& FlagImages() const { return ilFlag_; }
  // The mode whose button is down.
  TBoardMode Mode() const;

  // ---- Operations for the panels and the mouse work

  // Reloads the whole board from the data file. True when every read
  // succeeded; otherwise a stop message showed why and the board is not
  // loaded (割付, 保存, undo and the hand modes are off until a reload
  // succeeds).
  bool ReloadPlan();
  void ReloadPanels();
  void BroadcastSelection(QWidget* sender, TLinkNode* job);
  void RepaintPanels();
  void RepaintBoard();
  void PullJobIntoView(TLinkNode* job);
  // A snapshot of the plan after a change or a refused drop; a failure is
  // warned of once until a snapshot is written again.
  void PushUndo();
  // The plan was changed by a form's own work (not through the board's
  // operations): it counts as changed, and a snapshot is taken.
  void PlanChanged();
  void RefreshUndoButtons();

  // The places of the side panels and the panels placed there. A panel
  // fills its place and is owned by the form.
  QWidget* PanelHost(TPanelSlot slot) const;
  void AddPanel(TPanelSlot slot, QWidget* widget, TBoardPanel* panel);

  // The period-fix dialog: true when it changed jobs. Not set, the button
  // does nothing.
  std::function<bool(TFrmMain&)> ExecuteSpanFix;
  // The engine's move of a placed job, which the properties panel applies
  // (TMoveJob): the board's engine, unless a test puts another in.
  TMoveJob MoveJob;

  // ---- Toolbar handlers

  void SpbReloadClick();
  void SpbSaveClick();
  void SpbAutoClick();
  void SpbUndoClick(bool redo);
  void SpbNowClick();
  void SpbSpanFixClick();
  void SpbDragDropClick();
  void SpbView1Click(TPanelSlot slot);

  // ---- Painting (frmmainpaint.cpp)

  void PaintDayBackground(QPainter& p, const QRect& rect, TDateTimeEx day);
  void DrawHourTicks(QPainter& p, const QRect& rect);
  void DrawHourLabels(QPainter& p, const QRect& rect);
  // The job's bar on the chart; false when it has none.
  bool JobBarRect(const TLinkNode& job, QRect& rect) const;

  // ---- Mouse work (frmmainmouse.cpp); y and t as CGMain reports them

  // The job under the pointer, or null (boardgestures.h).
  TLinkNode* JobAt(int y, TDateTimeEx t, const std::string& resource);
  // The pieces a quantity split of the job at the pointer keeps.
  int SplitCountAt(TLinkNode* job, TDateTimeEx t, int y);
  // The job's information text at level 0 or 1 ("" for none).
  std::string JobInfoText(TLinkNode* job, int level);
  // The hint window with the text below the main-box point; HideHint
  // empties and hides it (also when the pointer leaves the board).
  void ShowHintAt(const std::string& text, int x, int y);
  void HideHint();

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void BeforeActivation() override;
  void Deactivated() override;
  void showEvent(QShowEvent* event) override;

 private:
  // Construction, step by step.
  void BuildToolbar(QWidget* top);
  QWidget* BuildLeftPane(QWidget* parent);
  QWidget* BuildMainPane(QWidget* parent);
  void BuildTemplates();
  void LoadPictures();
  void SetupGantt();
  QToolButton* SpeedButton(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                           const char* hint, const char* glyph);
  void FormShow();
  // The five panels in their places (panels/createpanels.cpp).
  void CreatePanels();

  // What may be used while the board is (not) loaded.
  void RefreshCommands();
  std::string TextOf(const char* labelName) const;

  // Messages; each stops the wait indicator first.
  struct TLine {
    std::string text;
    int32_t color;
    bool replace = true;  // through the terminology replacement
  };
  enum class TBox { Info, Stop, Warn, Question };
  int32_t ShowMessage(TBox box, const std::vector<TLine>& lines);

  // Paint events of CGMain (frmmainpaint.cpp).
  void CGMainGanttCornerPaint(QPainter& p, const QRect& rect);
  void CGMainGanttColPaint(QPainter& p, TDateTimeEx day, const QRect& rect);
  void CGMainGanttRowPaint(QPainter& p, const std::string& resource, const QRect& rect);
  void CGMainGanttPaint(QPainter& p, const std::string& resource, TDateTimeEx day, const QRect& rect);
  void CGMainGanttAfterPaint(QPainter& p, TDateTimeEx first, TDateTimeEx last, const QRect& rect);
  void PaintMainCell(QPainter& p, const std::string& resource, TDateTimeEx day, const QRect& local);

  // Pointer and drag events of CGMain (frmmainmouse.cpp).
  void SetupMouse();
  void CGMainGanttMouseDown(Qt::MouseButton button, int x, int y, const std::string& resource, TDateTimeEx t);
  void CGMainGanttMouseMove(Qt::MouseButtons buttons, int x, int y, const std::string& resource, TDateTimeEx t);
  void CGMainGanttMouseUp();
  void CGMainGanttOutRangeMouseMove(Qt::MouseButtons buttons, int x, int y);
  void CGMainGanttOtherMouseMove();
  void CGMainGanttMouseWheel();
  void CGMainGanttStartDrag();
  void CGMainGanttDragOver(int x, int y, bool& accept, const std::string& resource, TDateTimeEx t, const QRect& rect);
  void CGMainGanttDragDrop(int x, int y, const std::string& resource, TDateTimeEx t);
  void CGMainGanttEndDrag();
  bool Pan(Qt::MouseButtons buttons, int x, int y);
  void ScrollBy(const TScrollStep& step);
  void CrossOff();
  const THintLabels& HintLabels();
  void ShowHandError(TBoardMode mode, const std::string& error);
  void WarnNoSnapshot(const std::string& error);

  TPlanBoard board_;
  TDatabase database_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  THoldon holdon_;
  std::string undoFolderError_;
  bool snapshotWarned_ = false;  // the failing snapshots were warned of
  bool shown_ = false;
  bool reloadedNow_ = false;  // this activation reloaded already

  std::array<QPixmap, 9> images_;
  TImageList ilPin_{10, 10};
  TImageList ilFlag_{20, 20};
  std::array<QCursor, 9> cursors_;  // 1 to 8 as registered; 0 the default

  TCustomGantt* CGMain = nullptr;
  std::unique_ptr<TDrawCross> cross_;
  QWidget* PnlDummy = nullptr;
  QStackedLayout* leftStack_ = nullptr;
  std::array<QWidget*, 5> hosts_{};
  std::array<QPointer<QWidget>, 5> panelWidgets_{};
  std::array<TBoardPanel*, 5> panels_{};

  QToolButton *SpbReload = nullptr, *SpbSave = nullptr, *SpbAuto = nullptr, *SpbSpanFix = nullptr;
  QToolButton *SpbDragDrop = nullptr, *SpbAfterResource = nullptr, *SpbAfterFixed = nullptr;
  QToolButton *SpbCountDiv = nullptr, *SpbLengthDiv = nullptr, *SpbMerge = nullptr, *SpbResourceFix = nullptr;
  QToolButton *SpbFix = nullptr, *SpbFB = nullptr, *SpbToolTip = nullptr, *SpbNow = nullptr;
  QToolButton *SpbUndo = nullptr, *SpbRedo = nullptr;
  QToolButton *SpbView1 = nullptr, *SpbView2 = nullptr, *SpbView3 = nullptr, *SpbView4 = nullptr;
  QButtonGroup* modeGroup_ = nullptr;
  TCellLook cellLook_;  // the look of the cell being painted, its memory kept
  TTextCache labels_;   // the bars' labels as laid out

  TPanning panning_;
  TEdgeScroll edgeScroll_;
  TBoardHint* hint_ = nullptr;
  std::unique_ptr<THintLabels> hintLabels_;  // read at the first hint, after the replacement
};

}  // namespace mirelo
