// The frame editor over a small form of its own, driven with QTest as a user
// would: typed times and their day labels, merging and refusals, the stop
// frame, the outsourced box, modify and delete; the questions and messages
// answered through the message hook. A picture of the editor is kept as
// t/frames/editor.png.
#include "components/frameeditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "components/activeedit.h"
#include "components/gridhelpers.h"
#include "components/stringgrid.h"
#include "components/transcheck.h"
#include "core/database.h"
#include "core/glyphmodule.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "datafile.h"
#include "noteboxhook.h"
#include "testsupport.h"
#include "widgets/resourcebitmap.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;

// The editor's part of a screen: the controls the form owns, laid out.
class TTestForm : public QWidget {
 public:
  // The resource screen's editor, or with stopQuestion the operating-hours
  // screen's: frames on today's date, its own button rule and question.
  explicit TTestForm(bool outsourcing, std::function<TMessage()> stopQuestion = nullptr) {
    // The controls are built and placed first and the editor last, so every pointer in c and in
    // options is already set when TFrameEditor receives them. CBOutSide, EdtAppDate and EdtAPP_DT
    // stay outside c and reach the editor only through options.
    setWindowTitle("frames");
    auto* grid = new QGridLayout(this);
    auto* title = new QLabel("稼働時間(一日あたり)", this);
    CBOutSide = new TTransCheck(this);
    CBOutSide->SetCaption("外注");
    CBOutSide->setMinimumSize(64, 20);
    EdtAppDate = new TActiveEdit(this);
    EdtAppDate->setText("2006/01/01");
    EdtAPP_DT = new TActiveEdit(this);
    EdtAPP_DT->setText("2026/12/14");
    // EdtAPP_DT is never typed into. It serves as the typing date and, when a stop question is
    // given, as the frame date too.
    EdtAPP_DT->hide();
    c.CBKbn = new QComboBox(this);
    c.EdtST_TM = new TActiveEdit(this);
    c.EdtED_TM = new TActiveEdit(this);
    c.LblSTKbn = new QLabel(this);
    c.LblEDKbn = new QLabel(this);
    c.LblOpeHour = new QLabel(this);
    c.LblOpeHour->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.LblHourFormat = new QLabel("%.2f[H]", this);
    c.SGTime = new TStringGrid(this);
    c.BtnTimeStop = new QPushButton("停止", this);
    c.BtnTimeAdd = new QPushButton("追加", this);
    c.BtnTimeMod = new QPushButton("修正", this);
    c.BtnTimeDel = new QPushButton("削除", this);
    c.BtnTimeCan = new QPushButton("取消", this);
    c.LblNight =
        new QLabel("夜間はパレットチェンジャーなどで夜間専用の加工を行うことがある場合に設定してください。", this);
    c.LblNight->setStyleSheet("color: red");
    c.LblNight->setWordWrap(true);
    for (QLabel* l : {c.LblSTKbn, c.LblEDKbn}) l->setMinimumWidth(36);
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(CBOutSide, 0, 3);
    grid->addWidget(EdtAppDate, 0, 4, 1, 2);
    grid->addWidget(c.CBKbn, 1, 0);
    grid->addWidget(c.EdtST_TM, 1, 1);
    grid->addWidget(c.LblSTKbn, 1, 2);
    grid->addWidget(new QLabel("～", this), 1, 3);
    grid->addWidget(c.EdtED_TM, 1, 4);
    grid->addWidget(c.LblEDKbn, 1, 5);
    grid->addWidget(c.LblOpeHour, 1, 6);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {c.BtnTimeStop, c.BtnTimeAdd, c.BtnTimeMod, c.BtnTimeDel, c.BtnTimeCan})
      buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 7);
    grid->addWidget(c.SGTime, 3, 0, 1, 7);
    grid->addWidget(c.LblNight, 4, 0, 1, 7);
    resize(520, 330);

    TFrameEditorOptions options;
    options.TypingDate = EdtAPP_DT;
    // With a stop question, frames take the hidden edit's date; otherwise they take the visible
    // one. MergesRefusesAndAcceptsAtTheEdge and AsTheOperatingHoursScreenUsesIt read the
    // difference back through BaseDateText.
    options.FrameDate = stopQuestion ? EdtAPP_DT : EdtAppDate;
    if (stopQuestion)
      options.SetButtonStates = [this] {
        ++buttonStates;
        if (editor) editor->UpdateEditorButtons();
      };
    // With nullptr the box is not connected at all. That is why clicking it in
    // AsTheOperatingHoursScreenUsesIt leaves the kind combo enabled.
    options.OutSide = outsourcing ? CBOutSide : nullptr;
    // changes counts accepted edits only. Tests compare it before and after a refused add or a
    // declined stop to prove nothing was applied.
    options.FramesChanged = [this] { ++changes; };
    options.StopQuestion = std::move(stopQuestion);
    // The three grid images are fetched by resource name into options before the editor is
    // constructed from options.
    TResourceBitmap glyphs;
    glyphs.SetModule(GetGlyphModule());
    glyphs.Get(options.ImgFixed, "GRID_FIXED");
    glyphs.Get(options.ImgNormal, "GRID_NORMAL");
    glyphs.Get(options.ImgSelect, "GRID_SELECT");
    // clock, unit, replace and frames are declared before editor. So they are constructed before
    // this line runs and destroyed after editor.
    editor = std::make_unique<TFrameEditor>(c, options, unit, replace, frames);
  }

  // Types into a time edit and leaves it.
  void Type(TActiveEdit* edit, const char* text) {
    // The edit's whole text is selected so that the typed keys replace any previous value instead
    // of appending to it.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // Full-width characters come as the input of keys without a code.
    for (const QChar ch : QString::fromUtf8(text)) {
      // The full-width "８：３０" in NextDayAndTheLength takes the second branch one character at a
      // time. Plain digits and colons take the first.
      if (ch.unicode() < 128)
        QTest::keyClick(edit, ch.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Moving focus away is what leaves the time edit. processEvents delivers the queued focus and
    // key events, so the day labels and hours reflect the text before the caller reads them.
    EdtAppDate->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  // The kind is chosen by combo index, and 0 and 1 appear as the first grid column. Start is typed
  // before end, so the end is interpreted with the start already in place.
  void Enter(int kind, const char* start, const char* end) {
    c.CBKbn->setCurrentIndex(kind);
    Type(c.EdtST_TM, start);
    Type(c.EdtED_TM, end);
  }
  void ClickRow(int row, bool twice = false) {
    // The click lands in the centre of column 2 of a data row, with row 1 the first data row.
    // twice adds a double-click, which ModifyAndDelete uses to enter modify mode.
    const QRect cell = c.SGTime->CellRect(2, row);
    QTest::mouseClick(c.SGTime->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice) QTest::mouseDClick(c.SGTime->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The grid's rows as kind, range and minutes.
  Strings GridRows() const {
    Strings out;
    for (int row = 1; row <= GetGridDataRows(*c.SGTime); ++row)
      out.push_back(c.SGTime->Cell(1, row) + " " + c.SGTime->Cell(2, row) + " " + c.SGTime->Cell(3, row));
    return out;
  }
  std::string Label(QLabel* l) const { return l->text().toStdString(); }

  // unit and frames are given this fixed clock, so what they produce does not depend on when the
  // test runs.
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  TFrameUnit unit{clock};
  TReplaceStrings replace{nullptr};
  TFrameList frames{clock};
  TFrameEditorControls c;
  TTransCheck* CBOutSide;
  TActiveEdit* EdtAppDate;
  TActiveEdit* EdtAPP_DT;
  std::unique_ptr<TFrameEditor> editor;
  int changes = 0;
  int buttonStates = 0;
};

// hook records every message box the editor raises, in order, and answers with the preset button.
// Show waits for the window to be active so that the focus moves in Type take effect.
class FrameEditor : public ::testing::Test {
 protected:
  void Show(TTestForm& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  Strings Texts(const test::NoteMessage& m) {
    Strings out;
    for (const auto& line : m.lines) out.push_back(line.text);
    return out;
  }
  test::NoteboxHook hook;
};

TEST_F(FrameEditor, MergesRefusesAndAcceptsAtTheEdge) {
  ASSERT_TRUE(hook.Installed());
  TTestForm form(true);
  Show(form);
  // 08:00–12:00 and then 12:00–"13" share a kind and touch, so they merge into one 300-minute
  // frame. changes still reaches 2, one per accepted add, and "13" is read as 13:00.
  form.Enter(0, "0800", "1200");
  form.c.BtnTimeAdd->click();
  form.Enter(0, "12:00", "13");
  form.c.BtnTimeAdd->click();
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 08:00 ～ 　 13:00 300"}));
  EXPECT_EQ(form.frames.GetFrame(0).BaseDateText(), "20060101");
  EXPECT_EQ(form.changes, 2);
  EXPECT_TRUE(hook.Messages().empty());
  // The inputs are empty again, the kind focused.
  EXPECT_EQ(form.c.EdtST_TM->text(), "");
  EXPECT_EQ(form.Label(form.c.LblOpeHour), "0.00[H]");
  EXPECT_TRUE(form.c.CBKbn->hasFocus());

  // Kind 1 from 12:30 overlaps the merged basic frame. The add is refused with an info message
  // listing the clashing frame as No. 1 with 5.00[H], and frames, changes and the grid keep their
  // values.
  form.Enter(1, "12:30", "14:00");
  form.c.BtnTimeAdd->click();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxInfo);
  EXPECT_EQ(
      Texts(hook.Messages()[0]),
      (Strings{"\"稼働時間帯の重複\"", "稼働時間区分の違う、以下の稼動時間帯と重複しています。",
               "    No. 1   基本   　 08:00 ～ 　 13:00   5.00[H]", "稼働時間帯が重複しないように入力して下さい。"}));
  EXPECT_EQ(hook.Messages()[0].lines[0].color, TNoteboxCall::clRed);
  EXPECT_EQ(form.GridRows().size(), 1u);
  EXPECT_EQ(form.changes, 2);
  EXPECT_TRUE(form.c.EdtST_TM->hasFocus());

  // Kinds that differ may touch.
  form.Enter(1, "13:00", "14:00");
  form.c.BtnTimeAdd->click();
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 08:00 ～ 　 13:00 300", "1 　 13:00 ～ 　 14:00 60"}));
  EXPECT_EQ(hook.Messages().size(), 1u);

  // The checks, one message each, in order.
  hook.Clear();
  // Each refusal is entered after a cancel that clears the inputs. The messages must arrive in
  // table order: empty start, empty end, zero length, and unparsable start.
  const struct {
    const char *start, *end;
    const char* title;
  } refusals[] = {{"", "10:00", "\"稼働開始時刻\""},
                  {"10:00", "", "\"稼働終了時刻\""},
                  {"10:00", "10:00", "\"稼働時間\""},
                  {"ab", "10:00", "\"稼働開始時刻\""}};
  for (const auto& r : refusals) {
    form.c.BtnTimeCan->click();
    form.Enter(0, r.start, r.end);
    form.c.BtnTimeAdd->click();
  }
  ASSERT_EQ(hook.Messages().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hook.Messages()[i].lines[0].text, refusals[i].title) << i;
  EXPECT_EQ(Texts(hook.Messages()[2]),
            (Strings{"\"稼働時間\"", "入力された稼動時間は 0.00[H]です。", "0.00[H]の稼働時間は入力できません。"}));
  // None of the four refused entries was added; the two earlier frames remain.
  EXPECT_EQ(form.frames.Count(), 2);
}

TEST_F(FrameEditor, NextDayAndTheLength) {
  TTestForm form(true);
  Show(form);
  // Parts of an hour past 24 move the time to the next day. "2930"–"3000" becomes next-day 05:30
  // to 06:00, which is 0.50[H] with both labels on the next day. "0800"–"3200" is exactly
  // 24.00[H]. "3300" instead shows 1.00[H] with EndTag 0.
  const struct {
    const char *start, *end;
    const char *startLabel, *endLabel, *hours;
    int endTag;
  } cases[] = {
      {"22:00", "06:00", "当日", "翌日", "8.00[H]", 1},   {"0800", "3200", "当日", "翌日", "24.00[H]", 1},
      {"0800", "3300", "当日", "当日", "1.00[H]", 0},     {"2930", "3000", "翌日", "翌日", "0.50[H]", 1},
      {"８：３０", "1030", "当日", "当日", "2.00[H]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    form.c.BtnTimeCan->click();
    form.Enter(0, c.start, c.end);
    EXPECT_EQ(form.Label(form.c.LblSTKbn), c.startLabel);
    EXPECT_EQ(form.Label(form.c.LblEDKbn), c.endLabel);
    EXPECT_EQ(form.Label(form.c.LblOpeHour), c.hours);
    EXPECT_EQ(form.editor->EndTag(), c.endTag);
  }
  // The full-width start was rewritten as "08:30" in the edit.
  EXPECT_EQ(form.c.EdtST_TM->text(), "08:30");

  // 24 hours are accepted; passing through the end again keeps its day.
  form.c.BtnTimeCan->click();
  form.Enter(0, "0800", "3200");
  // Entering and leaving the end edit a second time must not push its next-day end further. The
  // hours still read 24.00[H].
  form.c.EdtED_TM->setFocus(Qt::OtherFocusReason);
  form.EdtAppDate->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(form.Label(form.c.LblOpeHour), "24.00[H]");
  form.c.BtnTimeAdd->click();
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 08:00 ～ 翌 08:00 1440"}));

  // A night across midnight, copied back into the inputs by a click.
  form.Enter(1, "22:00", "06:00");
  EXPECT_EQ(hook.Messages().size(), 0u);
  // Emptying the list directly means the night is added against nothing. After the add, row 1
  // holds the night, and clicking it copies kind, end, end label and hours back into the inputs.
  form.frames.Clear();
  form.c.BtnTimeAdd->click();
  form.ClickRow(1);
  EXPECT_EQ(form.c.CBKbn->currentIndex(), 1);
  EXPECT_EQ(form.c.EdtED_TM->text(), "06:00");
  EXPECT_EQ(form.Label(form.c.LblEDKbn), "翌日");
  EXPECT_EQ(form.Label(form.c.LblOpeHour), "8.00[H]");
}

TEST_F(FrameEditor, StopThenAddRemovesTheStopRow) {
  TTestForm form(true);
  Show(form);
  form.Enter(0, "08:00", "12:00");
  form.c.BtnTimeAdd->click();

  // Pressing the second button declines the stop question, so the frame count and changes stay at
  // 1.
  hook.Press(2);  // no: nothing changes
  form.c.BtnTimeStop->click();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Texts(hook.Messages()[0]), (Strings{"稼動時間", "をすべて削除し、停止にします。", "よろしいですか？"}));
  EXPECT_EQ(form.frames.Count(), 1);
  EXPECT_EQ(form.changes, 1);

  hook.Press(1);
  form.c.BtnTimeStop->click();
  // After acceptance the list holds only the stop frame, 00:00 to 00:00 with 0 minutes, and it is
  // selected in row 1.
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 00:00 ～ 　 00:00 0"}));
  EXPECT_EQ(form.c.SGTime->Row(), 1);
  EXPECT_EQ(form.changes, 2);

  // From midnight: no frame without a date is left behind.
  form.Enter(0, "00:00", "08:00");
  form.c.BtnTimeAdd->click();
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 00:00 ～ 　 08:00 480"}));
  EXPECT_EQ(form.frames.GetFrame(0).BaseDateText(), "20060101");
}

TEST_F(FrameEditor, ModifyAndDelete) {
  TTestForm form(true);
  Show(form);
  form.Enter(0, "08:00", "10:00");
  form.c.BtnTimeAdd->click();
  form.Enter(0, "13:00", "15:00");
  form.c.BtnTimeAdd->click();
  EXPECT_TRUE(form.c.BtnTimeAdd->isEnabled());
  EXPECT_FALSE(form.c.BtnTimeMod->isEnabled());

  // Modify the second to touch the first: the two become one.
  form.ClickRow(2, true);
  EXPECT_FALSE(form.c.SGTime->isEnabled());
  EXPECT_TRUE(form.c.BtnTimeMod->isEnabled());
  EXPECT_FALSE(form.c.BtnTimeAdd->isEnabled());
  EXPECT_EQ(form.c.EdtST_TM->text(), "13:00");
  form.Type(form.c.EdtST_TM, "10:00");
  form.c.BtnTimeMod->click();
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 08:00 ～ 　 15:00 420"}));
  EXPECT_TRUE(form.c.SGTime->isEnabled());

  form.ClickRow(1, true);
  // The answer is preset because the question opens inside click(). changes ends at 4: two adds,
  // one modify and one delete.
  hook.Press(1);
  form.c.BtnTimeDel->click();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Texts(hook.Messages()[0]), (Strings{"稼働時間 : 　 08:00 ～ 　 15:00", "を削除します。よろしいですか？"}));
  EXPECT_TRUE(form.GridRows().empty());
  EXPECT_EQ(form.frames.Count(), 0);
  EXPECT_EQ(form.changes, 4);
  // A click on the empty grid copies nothing.
  form.ClickRow(1, true);
  EXPECT_TRUE(form.c.SGTime->isEnabled());
}

TEST_F(FrameEditor, TheOutsourcedBoxLocksTheKind) {
  TTestForm form(true);
  Show(form);
  form.c.CBKbn->setCurrentIndex(1);
  // A click at (8, 8) on the paint box toggles the box. Checking it forces kind 0, disables the
  // combo and hides the night note, and unchecking restores both.
  QTest::mouseClick(form.CBOutSide->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  ASSERT_TRUE(form.CBOutSide->Checked());
  EXPECT_EQ(form.c.CBKbn->currentIndex(), 0);
  EXPECT_FALSE(form.c.CBKbn->isEnabled());
  EXPECT_FALSE(form.c.LblNight->isVisible());
  QTest::mouseClick(form.CBOutSide->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(form.c.CBKbn->isEnabled());
  EXPECT_TRUE(form.c.LblNight->isVisible());
}

// The operating-hours screen's way: frames on today's date, no outsourced
// box, its own stop question.
TEST_F(FrameEditor, AsTheOperatingHoursScreenUsesIt) {
  TTestForm form(false, [] {
    return TMessage{{"選択日付：2006/01/10", TNoteboxCall::clRed},
                    {"の稼動時間をすべて削除し、停止にします。", TNoteboxCall::clBlack},
                    {"よろしいですか？", TNoteboxCall::clBlack}};
  });
  Show(form);
  QTest::mouseClick(form.CBOutSide->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(form.c.CBKbn->isEnabled());
  form.Enter(1, "22:00", "06:00");
  form.c.BtnTimeAdd->click();
  EXPECT_EQ(form.GridRows(), (Strings{"1 　 22:00 ～ 翌 06:00 480"}));
  // The base date comes from the hidden EdtAPP_DT, not from the visible application date.
  EXPECT_EQ(form.frames.GetFrame(0).BaseDateText(), "20261214");
  EXPECT_GT(form.buttonStates, 0);
  form.c.BtnTimeStop->click();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "選択日付：2006/01/10");
  EXPECT_EQ(form.GridRows(), (Strings{"0 　 00:00 ～ 　 00:00 0"}));
}

// A history row's frames in their stored order (basic first), written back
// with a new one; a save that fails shows the database's text.
TEST_F(FrameEditor, LoadsAndSavesAHistoryRow) {
  // The rows are stored out of order. They load with the basic frames first by start time, and the
  // night's 22:00+120 and next-day 00:00+360 rows join into one 480-minute frame.
  std::string error;
  const std::string file = test::MakeDataFile("frames-editor", {R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES ('R1', 0, 1);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG) VALUES ('R1', '20060101', 1000);
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20060101', '200601012200', 1, 120), ('R1', '20060101', '200601020000', 1, 360),
  ('R1', '20060101', '200601011300', 0, 240), ('R1', '20060101', '200601010800', 0, 240);
)"},
                                              &error);
  ASSERT_FALSE(file.empty()) << error;
  TDatabase db;
  ASSERT_EQ(db.OpenDatabase(file), "");
  TTestForm form(true);
  Show(form);
  form.Enter(0, "09:00", "10:00");
  ASSERT_TRUE(form.editor->LoadFrames(db, "R1", "2006/01/01", error)) << error;
  EXPECT_EQ(form.GridRows(),
            (Strings{"0 　 08:00 ～ 　 12:00 240", "0 　 13:00 ～ 　 17:00 240", "1 　 22:00 ～ 翌 06:00 480"}));
  EXPECT_EQ(form.c.EdtST_TM->text(), "");

  // Kind 1 from 20:00 to 22:00 touches the loaded night and merges with it into one 600-minute
  // frame.
  form.Enter(1, "20:00", "22:00");
  form.c.BtnTimeAdd->click();
  EXPECT_EQ(form.GridRows().back(), "1 　 20:00 ～ 翌 06:00 600");
  ASSERT_TRUE(form.editor->SaveFrames(db, "R1", "2006/01/01"));
  // A separate list reads the saved rows back, so the check covers what was written rather than
  // the editor's own list.
  TFrameList back;
  ASSERT_TRUE(back.LoadFromDb(db, "R1", "20060101", error));
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(back.GetFrame(2).RangeText(), "　 20:00 ～ 翌 06:00");

  TQuery query(&db);
  // Without the table, the save fails with a warning whose text names the table. The following
  // load fails too and leaves both the grid and the list empty.
  ASSERT_TRUE(query.ExecuteSQL("DROP TABLE M_RESFRAME"));
  EXPECT_FALSE(form.editor->SaveFrames(db, "R1", "2006/01/01"));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxWarn);
  EXPECT_NE(hook.Messages()[0].lines[0].text.find("M_RESFRAME"), std::string::npos);
  EXPECT_FALSE(form.editor->LoadFrames(db, "R1", "2006/01/01", error));
  EXPECT_TRUE(form.GridRows().empty());
  EXPECT_EQ(form.frames.Count(), 0);
  db.ForceCloseDatabase();
}

TEST_F(FrameEditor, APictureWithBasicAndNightFrames) {
  TTestForm form(true);
  Show(form);
  form.Enter(0, "08:00", "12:00");
  form.c.BtnTimeAdd->click();
  form.Enter(0, "13:00", "17:00");
  form.c.BtnTimeAdd->click();
  form.Enter(1, "22:00", "06:00");
  form.c.BtnTimeAdd->click();
  // The fourth frame is only typed, not added, so the picture shows filled inputs while the grid
  // keeps three rows.
  form.Enter(1, "17:00", "21:00");
  QApplication::processEvents();
  // The picture goes to a fresh folder as editor.png, grabbed from the whole form.
  const std::string folder = test::FreshFolder("frames");
  ASSERT_TRUE(form.grab().save(QString::fromStdString(folder + "/editor.png")));
  EXPECT_EQ(form.GridRows().size(), 3u);
}

}  // namespace
}  // namespace mirelo
