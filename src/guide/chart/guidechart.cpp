/*
 * Builds the guide page's chart once, as a flat list of TChartItem. TChartBuilder lays out two
 * fixed tables at pixel positions of the designed page: groups of button boxes for the left
 * column, and described steps for the right part. AddLeft and AddRight each walk their table from
 * top to bottom. Each frame is placed below the bottom returned for the one before, and the
 * frames, boxes, pictures and labels are added as they go. BuildChart then reorders the list so
 * that shapes paint first. GuideChart keeps the result in a static that callers may point into.
 */
#include "chart/guidechart.h"

#include <algorithm>
#include <utility>

namespace mirelo::guide {

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kPurple = 0x800080;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kFuchsia = 0xFF00FF;
constexpr int32_t kNavy = 0x800000;
constexpr int32_t kBlack = 0x000000;

// Pixel sizes shared by the whole layout. kPicture is the side of every picture area, and kLine is
// the height of one label line.
constexpr int kBoxWidth = 65;
constexpr int kBoxHeight = 41;
constexpr int kPicture = 25;
constexpr int kLine = 14;

// The left column: boxes at x = 40, the loop column 104 px right of them.
constexpr int kBoxX = 40;
constexpr int kLoopX = kBoxX + 104;
// With kBoxHeight 41, a box starts every 61 px inside a group.
constexpr int kBoxStep = kBoxHeight + 20;  // room for a 20 px arrow
constexpr int kFramePad = 8;
constexpr int kFrameGap = 18;
// 144 + 25 + 6 = 175, so the loop's up arrows (x 144 to 169) never lie under a title.
constexpr int kTitleLeft = kLoopX + kPicture + 6;  // titles stay clear of the loop column
constexpr int kTitleRight = 332;

// The right part's step boxes.
constexpr int kRightWidth = kDesignWidth - kRightLeft - 8;
// At the designed size the right part's frames are kRightWidth = 792 - 368 - 8 = 416 px wide; step
// boxes take 16 px less.
constexpr int kStepHeight = 60;
constexpr int kStepGap = 12;
constexpr int kStepTop = 20;

// A button box: the resource name of its picture and its caption.
struct TButton {
  const char* picture;
  const char* caption;
};

// A left-column frame: its colour, two title lines, and its buttons from top to bottom.
struct TLeftGroup {
  int32_t color;
  const char* title1;
  const char* title2;
  std::vector<TButton> boxes;
};

// A right-part step: its heading, one or two buttons (AddStep draws at most the first two), and
// its description lines.
struct TStep {
  const char* heading;
  std::vector<TButton> buttons;
  std::vector<const char*> lines;
};

// A right-part frame: its colour, title and steps from top to bottom.
struct TRightFrame {
  int32_t color;
  const char* title;
  std::vector<TStep> steps;
};

// Collects the items in the order they are added; every helper only appends.
class TChartBuilder {
 public:
  std::vector<TChartItem> items;

  // A shape carries an empty text; its colour is the pen colour.
  void Shape(TItemKind kind, int x, int y, int w, int h, int32_t color, bool stretch) {
    items.push_back({kind, x, y, w, h, "", color, stretch});
  }
  // Labels are always kLine high; a width of 0 leaves the label to be widened to its text on the
  // page.
  void Label(int x, int y, int w, const std::string& text, int32_t color, TLabelAlign align = TLabelAlign::Left,
             bool bold = false) {
    items.push_back({TItemKind::Label, x, y, w, kLine, text, color, false, align, bold});
  }
  // A picture centred in the area; a stretched area keeps it centred as the
  // page widens.
  void Picture(int x, int y, const char* name, int w = kPicture, bool stretch = false) {
    items.push_back({TItemKind::Picture, x, y, w, kPicture, name, 0, stretch});
  }
  // A button box with its icon and the caption under it.
  void Button(int x, int y, const TButton& button) {
    // The picture starts 1 px below the box top and is centred at x + 20. The caption takes the 14
    // px from y + 26, so both stay inside the 41-px box.
    Shape(TItemKind::ButtonBox, x, y, kBoxWidth, kBoxHeight, kBlack, false);
    Picture(x + (kBoxWidth - kPicture) / 2, y + 1, button.picture);
    Label(x, y + kPicture + 1, kBoxWidth, button.caption, kBlack, TLabelAlign::Center);
  }
};

const std::vector<TLeftGroup>& LeftGroups() {
  // The flattened order of these boxes matters: AddLoop is called with fixed indexes into it.
  static const std::vector<TLeftGroup> groups = {
      {kPurple, "基本的な登録業務", "(一番最初に登録します)",
       {{"RESOURCE", "リソース"}, {"GROUP", "グループ"}, {"CALENDAR", "カレンダ"}}},
      {kBlue, "日々の業務", "(日常的に行う作業です)",
       {{"ORDER", "受注情報"},
        {"ROUTING", "工順作成"},
        {"HOURS", "稼働時間"},
        {"PLANNER", "計画立案"},
        {"REPORTS", "各種帳票"},
        {"ACTUALS", "実績入力"}}},
      {kFuchsia, "数ヶ月～一年に一度の業務", "(システムの動作が遅くなってきた時に行う作業です)",
       {{"RETIRE", "データ退役"}}},
  };
  return groups;
}

// One group frame of the left column from `top`; its boxes' tops go to
// `boxTops`. The bottom of the frame comes back. A one-box frame has no
// room beside its box for the long second title line: it goes below.
int AddLeftGroup(TChartBuilder& b, const TLeftGroup& group, int top, std::vector<int>& boxTops) {
  int boxes = static_cast<int>(group.boxes.size());
  // Example for the first group at top 32: the three boxes end at 32 + 8 + 2 * 61 + 41 = 203. The
  // second title line lies at 52, so the frame bottom is 203 + 8 = 211.
  int boxesBottom = top + kFramePad + (boxes - 1) * kBoxStep + kBoxHeight;
  // With one box, the second line goes 4 px under the box. For that box at top t, the line starts
  // at t + 53 and the frame bottom is t + 75.
  int line2 = boxes > 1 ? top + 6 + kLine : boxesBottom + 4;
  int bottom = std::max(boxesBottom, line2 + kLine) + kFramePad;
  // Every group frame spans x 24 to 340, inside the left part's 360 px.
  b.Shape(TItemKind::Frame, 24, top, 316, bottom - top, group.color, false);
  // Below a single box the second line may start at x 28, the full frame width.
  int line2Left = boxes > 1 ? kTitleLeft : 28;
  b.Label(kTitleLeft, top + 6, kTitleRight - kTitleLeft, group.title1, group.color, TLabelAlign::Right, true);
  b.Label(line2Left, line2, kTitleRight - line2Left, group.title2, group.color, TLabelAlign::Right);
  for (int i = 0; i < boxes; ++i) {
    int y = top + kFramePad + i * kBoxStep;
    b.Button(kBoxX, y, group.boxes[static_cast<size_t>(i)]);
    // boxTops keeps growing across groups, so indexes run over all the left column's boxes.
    boxTops.push_back(y);
  }
  return bottom;
}

// From 実績入力 to the right, up the loop column and back left into 受注情報.
void AddLoop(TChartBuilder& b, int fromBoxTop, int toBoxTop) {
  // The picture tops are centred on the boxes: (41 - 25) / 2 = 8 px down.
  int from = fromBoxTop + (kBoxHeight - kPicture) / 2;
  int to = toBoxTop + (kBoxHeight - kPicture) / 2;
  int arrowX = kBoxX + kBoxWidth + 4;
  b.Picture(arrowX, from, "ARROW_RIGHT");
  // The count of 25-px steps is rounded to nearest. ACTUALS lies five boxes below ORDER, 305 px:
  // (305 + 12) / 25 = 12, so 13 up arrows run from `from` to `to` inclusive, about 25.4 px apart.
  int steps = (from - to + kPicture / 2) / kPicture;
  for (int i = 0; i <= steps; ++i) b.Picture(kLoopX, from - (from - to) * i / steps, "ARROW_UP");
  b.Picture(arrowX, to, "ARROW_LEFT");
}

void AddLeft(TChartBuilder& b) {
  // The frame's height is 0 at first and is set once the groups' bottom is known. Its index is
  // kept because more items follow.
  b.Shape(TItemKind::Frame, 2, 2, kLeftWidth - 4, 0, kRed, false);
  size_t leftFrame = b.items.size() - 1;
  b.Label(12, 10, 200, "システムの流れ", kRed, TLabelAlign::Left, true);
  std::vector<int> boxTops;
  int top = 32;
  for (const TLeftGroup& group : LeftGroups()) top = AddLeftGroup(b, group, top, boxTops) + kFrameGap;
  // `top` already holds the trailing 18-px gap, so the red frame ends 18 px below the last group
  // frame.
  b.items[leftFrame].height = top - 2;
  // Down arrows from each box to the next, across the frames too.
  for (size_t i = 0; i + 1 < boxTops.size(); ++i) {
    // Inside a group the gap is 20 px, so the 25-px arrow starts at (20 - 25) / 2 = -2 and
    // overlaps the boxes above and below. Between frames the gap is wider and the arrow centres in
    // it.
    int gapTop = boxTops[i] + kBoxHeight;
    b.Picture(kBoxX + (kBoxWidth - kPicture) / 2, gapTop + (boxTops[i + 1] - gapTop - kPicture) / 2, "ARROW_DOWN");
  }
  // Index 8 is the sixth box of the second group and index 3 its first, since the first group's
  // three boxes come first.
  AddLoop(b, boxTops[8], boxTops[3]);
}

const std::vector<TRightFrame>& RightFrames() {
  // Static table of the right part; only the first two buttons of each step are drawn.
  static const std::vector<TRightFrame> frames = {
      {kPurple,
       "基本的な登録業務",
       {{"1. リソースを登録します。",
         {{"MASTERS", "基本情報"}, {"RESOURCE", "リソース"}},
         {"貴社でご使用されているリソースを登録します。",
          "一度登録しておくと、リソースの新規購入や廃棄が行われないかぎり、", "何度も登録する必要はありません。"}},
        {"2. グループを登録します。",
         {{"MASTERS", "基本情報"}, {"GROUP", "グループ"}},
         {"登録したリソースを、マシニングセンタ、旋盤といったようにグループ化します。",
          "計画立案時にグループ内で条件が良いリソースに自動配置されるようになります。",
          "同じような性能を持つリソースをグループ化しておくことをお勧めします。"}},
        {"3. カレンダを登録します。",
         {{"MASTERS", "基本情報"}, {"CALENDAR", "カレンダ"}},
         {"貴社の休業日を登録します。", "行事予定や覚え書きなども登録することができます。",
          "登録した内容は計画立案画面に反映されます。"}}}},
      {kBlue,
       "日々の業務",
       {{"1. 受注情報を登録します。",
         {{"ORDER", "受注情報"}},
         {"受注を受けるたびに製品情報と部品情報を登録します。", "名称や数量などの簡単な情報を登録します。"}},
        {"2. 工順作成を行います。",
         {{"ROUTING", "工順作成"}},
         {"受注入力を行った後、その受注に含まれる部品の工程の順序(工順)を登録します。",
          "旋盤(1時間)→マシニングセンタ(2時間)→ボール盤(15分)といった工程の渡り歩きを登録します。"}},
        {"3. 特別な稼働時間を設定します。",
         {{"MASTERS", "基本情報"}, {"HOURS", "稼働時間"}},
         {"通常はカレンダに登録された休業日と、リソース単位で設定された稼働時間から",
          "リソースの稼働時間が自動設定されますが、リソースの定期修理による停止など、",
          "一定期間だけ稼働時間を変更する必要がある場合のみ稼働時間を登録します。"}},
        {"4. 工程計画を立案します。",
         {{"PLANNER", "計画立案"}},
         {"工程計画を立てる画面です。",
          "割付ボタンで自動割付を行った後、ドラッグ＆ドロップなどを行って、工程計画を立てます。"}},
        {"5. 必要な帳票を出力します。",
         {{"REPORTS", "各種帳票"}},
         {"受注一覧、山積表、工程表、指示書、リソース別金額表、受注番号別金額表",
          "といった、現場への作業指示や、会議資料用の帳票を出力することができます。"}},
        {"6. 作業実績を入力します。",
         {{"ACTUALS", "実績入力"}},
         {"現場の加工実績を入力します。",
          "作業実績を入力すると、リソース別金額グラフ(表)、受注番号別金額グラフ(表)が変化していきます。",
          "また、完了した工程の予定計画からの削除も行うことができます。"}}}},
  };
  return frames;
}

void AddStep(TChartBuilder& b, const TStep& step, int32_t color, int y) {
  // Step boxes start 8 px into the right part (x 376) and, being stretched, widen with the page.
  int x = kRightLeft + 8;
  b.Shape(TItemKind::StepBox, x, y, kRightWidth - 16, kStepHeight, color, true);
  b.Label(x + 8, y + 3, 300, step.heading, kBlack, TLabelAlign::Left, true);
  int buttonY = y + 17;
  // The first button sits at x 392. A second one follows a 25-px arrow at x 482.
  b.Button(x + 16, buttonY, step.buttons[0]);
  if (step.buttons.size() > 1) {
    b.Picture(x + 16 + kBoxWidth, buttonY + (kBoxHeight - kPicture) / 2, "ARROW_RIGHT");
    b.Button(x + 16 + kBoxWidth + kPicture, buttonY, step.buttons[1]);
  }
  // 392 + 130 + 25 + 16 = 563 whether a step has one button or two, so the description columns
  // line up.
  int textX = x + 16 + 2 * kBoxWidth + kPicture + 16;
  // Lines are 14 px apart from the buttons' top; three lines end 17 + 42 = 59 px into the 60-px
  // box.
  for (size_t i = 0; i < step.lines.size(); ++i)
    b.Label(textX, buttonY + static_cast<int>(i) * kLine, 0, step.lines[i], kNavy);
}

// A down arrow centred across the right part, in the gap below `gapTop`.
void AddDownArrow(TChartBuilder& b, int gapTop, int gap) {
  // The picture area spans the whole right part and stretches, so the centred arrow stays in the
  // middle as the page widens.
  b.Picture(kRightLeft, gapTop + (gap - kPicture) / 2, "ARROW_DOWN", kRightWidth, true);
}

int AddRightFrame(TChartBuilder& b, const TRightFrame& frame, int top) {
  int steps = static_cast<int>(frame.steps.size());
  // Example: three steps at top 8 give 8 + 20 + 180 + 24 + 6 = 238.
  int bottom = top + kStepTop + steps * kStepHeight + (steps - 1) * kStepGap + 6;
  b.Shape(TItemKind::Frame, kRightLeft, top, kRightWidth, bottom - top, frame.color, true);
  b.Label(kRightLeft + 8, top + 4, 300, frame.title, frame.color, TLabelAlign::Left, true);
  for (int i = 0; i < steps; ++i) {
    // Steps start every 72 px, each step height plus one gap.
    int y = top + kStepTop + i * (kStepHeight + kStepGap);
    AddStep(b, frame.steps[static_cast<size_t>(i)], frame.color, y);
    // Arrows go only between steps, centred in the 12-px gap.
    if (i + 1 < steps) AddDownArrow(b, y + kStepHeight, kStepGap);
  }
  return bottom;
}

void AddRight(TChartBuilder& b) {
  int top = 8;
  const auto& frames = RightFrames();
  for (size_t i = 0; i < frames.size(); ++i) {
    int bottom = AddRightFrame(b, frames[i], top);
    // A down arrow joins each frame to the next, in the 18-px gap; none follows the last.
    if (i + 1 < frames.size()) AddDownArrow(b, bottom, kFrameGap);
    top = bottom + kFrameGap;
  }
}

std::vector<TChartItem> BuildChart() {
  TChartBuilder b;
  AddLeft(b);
  AddRight(b);
  // Arrows lie above the shapes they cross: pictures after every shape,
  // in the order they were added.
  std::stable_partition(b.items.begin(), b.items.end(),
                        [](const TChartItem& item) { return item.kind != TItemKind::Picture && item.kind != TItemKind::Label; });
  // Labels move with the pictures. Both end up after every frame, step box and button box, so a
  // white-filled frame never covers text or icons.
  return b.items;
}

}  // namespace

const std::vector<TChartItem>& GuideChart() {
  // Built on the first call and kept for the program's life, so pointers to its items stay valid.
  static const std::vector<TChartItem> chart = BuildChart();
  return chart;
}

std::vector<std::string> GuideTexts() {
  // The texts come in the reordered chart order, not in the order they were built.
  std::vector<std::string> texts;
  for (const TChartItem& item : GuideChart())
    if (item.kind == TItemKind::Label) texts.push_back(item.text);
  return texts;
}

}  // namespace mirelo::guide
