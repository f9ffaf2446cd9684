// One actual as the detail pane gives it, and the check of the pane's input
// before a save: the fields read again from their texts, the first failing
// check as a message with the field that takes the focus, then the work the
// actual belongs to (the typed work number, a work chosen among those of
// the order line, or new unplanned work), asking the user through the
// questions the screen supplies.
#pragma once
#include <string>

#include "core/datetimeex.h"
#include "logic/messages.h"

namespace mirelo {
class TDatabase;
class TDateTimeComp;
}  // namespace mirelo

namespace mirelo::actuals {

// One actual being saved or deleted.
struct TJissekiData {
  std::string SPC_ID;
  TDateTimeEx ST_TM;
  std::string ODR_ID, DRW_ID, RES_ID;
  TDateTimeEx ED_TM;  // zero: no end
  int MNF_SM = 0;
  int MNF_CT = 1;
  int MNF_TM = 0;
  int ResultStatus = 2;  // STS_FG of the T_MNFDATA row: 1 without an end, 2 with one
  std::string REMARK;
  int CNT_ID = 0, MNF_ID = 0, DTL_ID = 0;  // lot, step and part of a new unplanned job
  std::string LNK_ID;
  bool Unplanned = false;    // the actual needs a new job of its own
  bool Choose = false;       // the work is to be chosen among the jobs of the order line
  bool Correction = false;   // the pane corrects the stored actual that started at PreviousStart
  TDateTimeEx PreviousStart;
  int JobStatus = 1;  // STS_FG given to the job: 1 in progress, 2 finished
  bool JobRowChanged = false, LineRowChanged = false, OrderRowChanged = false;
};

// The fields of the input pane as the user left them.
struct TInputTexts {
  std::string SPC_ID, ODR_ID, DRW_ID;
  bool ResourceChosen = false;  // an item of the resource box is selected
  std::string RES_ID;           // the chosen resource
  std::string STDate, ST_TM, EDDate, ED_TM;
  std::string MNF_CT;
  std::string REMARK;
};

// The fields a failed check sends the focus to.
enum class TInputField { None, SPC_ID, ODR_ID, DRW_ID, RES_ID, STDate, ST_TM, EDDate, ED_TM, MNF_CT };

// How the check ended: go on, or stop with a message (none when the user
// cancelled) and the field to focus (None: leave the focus).
struct TCheckResult {
  bool Ok = false;
  TMessage Message;
  TInputField Focus = TInputField::None;
};

// What the check asks the user; the screen answers with its message boxes
// and its work-number dialog.
class TEntryQuestions {
 public:
  virtual ~TEntryQuestions() = default;
  // A yes-or-no question: 6 when answered yes.
  virtual int AskYesNo(const TMessage& message) = 0;
  // The three-button question of unplanned work: 6 for the first button,
  // 2 for the third (or no message library), another value for the second.
  virtual int AskUnplanned(const TMessage& message, const std::string& caption1, const std::string& caption2,
                           const std::string& caption3) = 0;
  // The work-number dialog for the order line: 2 when cancelled, else the
  // chosen work number (empty for new unplanned work) and its lot.
  virtual int SelectWork(const std::string& odrId, const std::string& drwId, int& cntId, std::string& spcId) = 0;
};

// The instant of a date field and a time field typed in the pane's short
// forms; zero when either is empty or does not read as a date or a time of
// 00:00 to 23:59.
TDateTimeEx InputInstant(const TDateTimeComp& parser, const std::string& date, const std::string& time);

// The checks of a save by "仕掛登録" (finish false) or "完了登録" (finish
// true), in order, stopping at the first failure; fills the record on the
// way. Then the work: the typed work number when it belongs to the typed
// order line; otherwise the user is asked whether to choose among the
// line's works or to record unplanned work, as the answers lead.
TCheckResult CheckInput(TDatabase& database, const TReplaceStrings& replace, const TDateTimeComp& parser,
                        const TInputTexts& input, bool finish, TEntryQuestions& questions, TJissekiData& record);

}  // namespace mirelo::actuals
