/*
 * Checks the detail pane's input before a save and decides which job the actual belongs to.
 * CheckInput first runs CheckFields, which copies each field into the record and stops at the
 * first failure. It then runs CheckWork, which resolves a typed work number through
 * CheckForeignWork or CheckUnknownWork, or else marks the record to choose a work or to record
 * unplanned work. When Choose is set, SelectWork's answer fills in the work number and lot. A
 * cancelled question ends the check with no message.
 */
#include "logic/resultentry.h"

#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "logic/fitoperating.h"
#include "model/datetimecomp.h"

namespace mirelo::actuals {

namespace {

constexpr char kNotEntered[] = "の入力が行われていません。";
constexpr char kJobsOfLine[] = "SELECT ODR_ID, DRW_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";

TCheckResult Refuse(const TReplaceStrings& replace, const char* field, const char* problem, TInputField focus) {
  return {false, FieldMessage(replace, field, problem), focus};
}

// A stop without a message, used when the user cancelled a question; only the focus moves.
TCheckResult Quiet(TInputField focus) { return {false, {}, focus}; }

// The message of a question: its title in red, its lines in black.
TMessage Question(const TReplaceStrings& replace, const std::string& title, std::initializer_list<const char*> lines) {
  // The title is wrapped in double quotes before it is replaced.
  TMessage message = {{replace.Replace("\"" + title + "\""), TNoteboxCall::clRed}};
  for (const char* line : lines) message.push_back({replace.Replace(line), TNoteboxCall::clBlack});
  return message;
}

// Whether the order line has jobs; false also when the query fails.
bool LineHasJobs(TDatabase& database, const TJissekiData& record) {
  TQuery q(&database);
  return q.OpenRecordSet(Format(kJobsOfLine, {QuoteSql(record.ODR_ID), QuoteSql(record.DRW_ID)})) && !q.IsEOF();
}

// The checks of the fields, steps 1 to 10.
TCheckResult CheckFields(const TReplaceStrings& replace, const TDateTimeComp& parser, const TInputTexts& input,
                         bool finish, TJissekiData& record) {
  if (input.ODR_ID.empty()) return Refuse(replace, "受注番号", kNotEntered, TInputField::ODR_ID);
  // Each field reaches the record only after its own check passes, so a failure leaves the record
  // partly filled.
  record.ODR_ID = input.ODR_ID;
  if (input.DRW_ID.empty()) return Refuse(replace, "図面番号", kNotEntered, TInputField::DRW_ID);
  record.DRW_ID = input.DRW_ID;
  if (!input.ResourceChosen) return Refuse(replace, "作業リソース", "の選択が行われていません。", TInputField::RES_ID);
  record.RES_ID = input.RES_ID;
  // The date is checked on its own so that a bad date puts the focus on the date field, and a bad
  // time puts it on the time field.
  if (parser.TextToDate(input.STDate, false).IsEmpty())
    return Refuse(replace, "作業開始日時", kNotEntered, TInputField::STDate);
  record.ST_TM = InputInstant(parser, input.STDate, input.ST_TM);
  if (record.ST_TM.IsEmpty()) return Refuse(replace, "作業開始日時", kNotEntered, TInputField::ST_TM);
  // The end is read on a finish, or when either end field holds text; otherwise ED_TM is not
  // touched and the status stays 1.
  const bool endWanted = finish || !input.EDDate.empty() || !input.ED_TM.empty();
  record.ResultStatus = 1;
  if (endWanted) {
    if (parser.TextToDate(input.EDDate, false).IsEmpty())
      return Refuse(replace, "作業終了日時", kNotEntered, TInputField::EDDate);
    record.ED_TM = InputInstant(parser, input.EDDate, input.ED_TM);
    if (record.ED_TM.IsEmpty()) return Refuse(replace, "作業終了日時", kNotEntered, TInputField::ED_TM);
    record.ResultStatus = 2;
  }
  if (input.MNF_CT.empty()) return Refuse(replace, "加工数量", kNotEntered, TInputField::MNF_CT);
  // Text that is not a number reads as 0 and, like a negative count, gets the count's own message.
  const int count = TextToIntDef(input.MNF_CT, 0);
  if (count <= 0) return Refuse(replace, "加工数量", "を正しく入力してください。", TInputField::MNF_CT);
  record.MNF_CT = count;
  const int minutes = WorkedMinutes(record.ST_TM, record.ED_TM);
  // Only a save with an end needs a positive span; the focus goes to the start date.
  if (endWanted && minutes <= 0)
    return Refuse(replace, "作業時間", "がありません。作業開始日時 および 作業終了日時を確認してください",
                  TInputField::STDate);
  record.MNF_SM = minutes;
  // This is the time per piece by integer division: 125 minutes over 4 pieces gives 31.
  record.MNF_TM = endWanted ? minutes / count : 0;
  record.REMARK = input.REMARK;
  return {true, {}, TInputField::None};
}

// A typed work number that belongs to another order line: choose among the
// works of the typed line, or correct the input.
TCheckResult CheckForeignWork(const TReplaceStrings& replace, const std::string& odrId, const std::string& drwId,
                              TEntryQuestions& questions, TJissekiData& record) {
  // Compares the order and line of the job found for the typed number with the ones that were
  // typed.
  const bool otherOrder = odrId != record.ODR_ID, otherLine = drwId != record.DRW_ID;
  if (!otherOrder && !otherLine) return {true, {}, TInputField::None};
  constexpr char kChoose[] = "入力された受注番号、図面番号の作業番号から選択しますか？";
  TMessage message;
  if (otherOrder && otherLine)
    message = Question(replace, "受注番号、図面番号の相違",
                       {"入力された作業番号は、入力された受注番号、図面番号と異なる作業の番号です", kChoose});
  else if (otherOrder)
    message = Question(replace, "受注番号の相違", {"入力された作業番号は、入力された受注番号と異なる作業の番号です", kChoose});
  else
    message = Question(replace, "図面番号の相違", {"入力された作業番号は、入力された図面番号と異なる作業の番号です", kChoose});
  // Any answer but yes keeps the typed work number in the record and sends the focus back to it.
  if (questions.AskYesNo(message) != 6) return Quiet(TInputField::SPC_ID);
  // Yes drops the typed number, and CheckInput then opens the work dialog for the typed line.
  record.SPC_ID.clear();
  record.Choose = true;
  return {true, {}, TInputField::None};
}

// A typed work number that no job has.
TCheckResult CheckUnknownWork(TDatabase& database, const TReplaceStrings& replace, TEntryQuestions& questions,
                              TJissekiData& record) {
  record.SPC_ID.clear();
  // A line with no jobs, or a failed query, leaves nothing to choose from, so the actual becomes
  // unplanned work without a question.
  if (!LineHasJobs(database, record)) {
    record.Unplanned = true;
    return {true, {}, TInputField::None};
  }
  const int answer = questions.AskUnplanned(Question(replace, "作業番号", {"が見つかりません", "この作業は予定外作業ですか？"}),
                                            replace.Replace("はい（予定外作業）"), replace.Replace("いいえ（予定作業）"),
                                            replace.Replace("中止（再入力）"));
  // 2 is the third button: stop quietly with the focus on the work number.
  if (answer == 2) return Quiet(TInputField::SPC_ID);
  // 6 is the first button (unplanned work); any other answer is the second button, which chooses
  // among the line's jobs.
  if (answer == 6)
    record.Unplanned = true;
  else
    record.Choose = true;
  return {true, {}, TInputField::None};
}

TCheckResult CheckWork(TDatabase& database, const TReplaceStrings& replace, const TInputTexts& input,
                       TEntryQuestions& questions, TJissekiData& record) {
  // With no work number typed, the line's jobs decide: choose among them if there are any,
  // otherwise record unplanned work.
  if (input.SPC_ID.empty()) {
    record.SPC_ID.clear();
    if (LineHasJobs(database, record))
      record.Choose = true;
    else
      record.Unplanned = true;
    return {true, {}, TInputField::None};
  }
  TQuery q(&database);
  // Only the first job with the typed number is read. A failed query is handled the same way as a
  // number that no job has.
  if (q.OpenRecordSet(Format("SELECT ODR_ID, DRW_ID FROM T_MNFINFO WHERE (SPC_ID = %s)", {QuoteSql(input.SPC_ID)})) &&
      !q.IsEOF()) {
    record.SPC_ID = input.SPC_ID;
    return CheckForeignWork(replace, q.Fetch("ODR_ID"), q.Fetch("DRW_ID"), questions, record);
  }
  return CheckUnknownWork(database, replace, questions, record);
}

}  // namespace

TDateTimeEx InputInstant(const TDateTimeComp& parser, const std::string& date, const std::string& time) {
  const TDateTimeEx day = parser.TextToDate(date, false);
  int nextDay = 0;
  // The time text holds hours in its first two characters and minutes in its last two: "09:30"
  // puts the instant 570 minutes after the day's start.
  const std::string hhnn = parser.ParseTime(time, nextDay, TDateTimeComp::TimeRange::SameDay);
  if (day.IsEmpty() || hhnn.size() != 5) return TDateTimeEx();
  return day.AddMinutes(TextToIntDef(hhnn.substr(0, 2), 0) * 60 + TextToIntDef(hhnn.substr(3, 2), 0));
}

TCheckResult CheckInput(TDatabase& database, const TReplaceStrings& replace, const TDateTimeComp& parser,
                        const TInputTexts& input, bool finish, TEntryQuestions& questions, TJissekiData& record) {
  TCheckResult result = CheckFields(replace, parser, input, finish, record);
  if (!result.Ok) return result;
  result = CheckWork(database, replace, input, questions, record);
  // The dialog is needed only when the work is to be chosen.
  if (!result.Ok || !record.Choose) return result;
  std::string spcId;
  int cntId = 0;
  // 2 means the dialog was cancelled: stop with no message and leave the focus where it is.
  if (questions.SelectWork(record.ODR_ID, record.DRW_ID, cntId, spcId) == 2) return Quiet(TInputField::None);
  record.SPC_ID = spcId;
  record.CNT_ID = cntId;
  // An empty number from the dialog stands for new unplanned work.
  record.Unplanned = spcId.empty();
  return {true, {}, TInputField::None};
}

}  // namespace mirelo::actuals
