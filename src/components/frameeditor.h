// TFrameEditor: the operating-frame editor of the resource screen and of the
// operating-hours screen, over controls that the form builds and lays out:
// the kind, the two times with their day labels, the length, the frame grid
// and the five buttons. Frames are typed as a kind and two times (24:00 and
// later mean the next day); frames of one kind that meet are merged, a
// frame that overlaps one of the other kind is refused with the list of
// conflicts, and "停止" leaves the single empty frame. Where the two screens
// differ, the options say how.
#pragma once
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <string>

#include "core/replacestrings.h"
#include "model/framelist.h"
#include "model/messagelines.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

namespace mirelo {

class TActiveEdit;
class TDatabase;
class TStringGrid;
class TTransCheck;

struct TFrameEditorControls {
  QComboBox* CBKbn = nullptr;  // "基本" (DN_FG 0), "夜間" (1)
  TActiveEdit* EdtST_TM = nullptr;
  TActiveEdit* EdtED_TM = nullptr;
  QLabel* LblSTKbn = nullptr;  // "当日", "翌日" or nothing
  QLabel* LblEDKbn = nullptr;
  QLabel* LblOpeHour = nullptr;
  QLabel* LblHourFormat = nullptr;  // hidden; its caption formats hours
  TStringGrid* SGTime = nullptr;
  QPushButton* BtnTimeStop = nullptr;
  QPushButton* BtnTimeAdd = nullptr;
  QPushButton* BtnTimeMod = nullptr;
  QPushButton* BtnTimeDel = nullptr;
  QPushButton* BtnTimeCan = nullptr;
  QLabel* LblNight = nullptr;  // the night note; may be missing
};

struct TFrameEditorOptions {
  // The date the length is worked out on while typing (today's date).
  QLineEdit* TypingDate = nullptr;
  // The date new frames belong to: the application date of the history
  // row, or again today's date where frames only carry their day offsets.
  QLineEdit* FrameDate = nullptr;
  // The outsourced box: while it is ticked the kind is "基本" and locked, the
  // night note hidden. Without it frames keep any kind.
  TTransCheck* OutSide = nullptr;
  // Sets the five buttons; without it UpdateEditorButtons. Called already
  // while the editor is being made.
  std::function<void()> SetButtonStates;
  // After every change of the frames (added, changed, deleted, stopped).
  std::function<void()> FramesChanged;
  // The stop question; without it "稼動時間" then "をすべて削除し、停止にします。".
  std::function<TMessage()> StopQuestion;
  // The colours of the kind while it has the focus and otherwise.
  QColor ActiveColor;
  QColor NormalColor;
  // The grid's cell pictures: header, selected row, other rows.
  QPixmap ImgFixed, ImgSelect, ImgNormal;
};

class TFrameEditor : public QObject {
  Q_OBJECT
 public:
  // The controls, the unit, the replacement and the frame list must outlive
  // the editor. Fills the kind's items, the grid's shape and titles and the
  // hints, and starts empty in add mode.
  TFrameEditor(const TFrameEditorControls& controls, TFrameEditorOptions options, const TFrameUnit& unit,
               const TReplaceStrings& replace, TFrameList& frames, QObject* parent = nullptr);
  ~TFrameEditor() override;

  TFrameList& FrameList() { return frames_; }
  const TFrameEditorControls& Controls() const { return c_; }
  // The next-day tags of the two times and the length under input.
  int StartTag() const { return startTag_; }
  int EndTag() const { return endTag_; }
  int OpeMinutes() const { return opeMinutes_; }
  bool ModifyMode() const;

  void ShowOpeHour(int minutes);
  // Sorted when more than one, shown; the row of the key becomes current.
  void RefreshTimeGrid(const std::string& key);
  // The grid and the list emptied, the input cancelled, then the frames of a
  // history row in their stored order. A failure leaves both empty.
  bool LoadFrames(TDatabase& database, const std::string& resId, const std::string& dateText, std::string& error);
  // Replaces the stored frames of the history row; a failure shows the
  // database's text with the subject "指定された適用日".
  bool SaveFrames(TDatabase& database, const std::string& resId, const std::string& dateText);
  // The grid and the list emptied.
  void ClearFrames();
  void SetColWidthsTime();
  // The five buttons by mode: stop and add while browsing, modify and delete
  // while a row is chosen, cancel always.
  void UpdateEditorButtons();

  void EdtST_TMExit(TActiveEdit* edit);
  bool CheckFrameInput(TOpeFrame& frame);
  bool MergeFrame(int& index, TOpeFrame& frame);
  void BtnTimeAddClick();
  void BtnTimeModClick();
  void BtnTimeDelClick();
  void BtnTimeCanClick();
  void BtnTimeStopClick();
  void CBKbnEnter(QWidget* sender);
  void CBKbnExit();
  void SGTimeClick();
  void SGTimeDblClick();
  void SGTimeDrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state);
  void CBOutSideClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Outsourced() const;
  std::string HourFormat() const;
  void ShowMessage(const TMessage& message, QWidget* focus);
  bool Ask(const TMessage& message);
  void FocusKind();
  void SetButtons();
  void AfterChange(const std::string& key);
  void SetDayLabel(QLabel* label, const QString& text, int tag);

  TFrameEditorControls c_;
  TFrameEditorOptions options_;
  const TFrameUnit& unit_;
  const TReplaceStrings& replace_;
  TFrameList& frames_;
  QPointer<TStringGrid> grid_;
  int startTag_ = 0;
  int endTag_ = 0;
  int opeMinutes_ = 0;
};

}  // namespace mirelo
