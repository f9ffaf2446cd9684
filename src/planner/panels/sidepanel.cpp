/*
 * Gives the board's side panels and routing pane a common base. Each panel is a parentless widget
 * with the board's font and button-face background, and it holds a hidden PnlDummy whose child
 * labels carry the panel's texts. A derived constructor adds its texts with AddTexts, builds its
 * controls with the strip and layout helpers, and calls FinishForm last, so that the terminology
 * replacement reaches every control and label created before it. TextOf then reads the replaced
 * captions back by label name, and the drawing helpers paint grid cells with the main form's board
 * pictures.
 */
#include "panels/sidepanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "boardwidgets.h"
#include "components/stringgrid.h"
#include "core/noteboxcall.h"
#include "frmmain.h"
#include "widgets/drawhelpers.h"
#include "widgets/enterkeyrule.h"
#include "widgets/formcomponents.h"
#include "widgets/formreplace.h"

namespace mirelo {

namespace {

// Runs a callback on each resize of the watched widget. It is parented to that widget and is
// destroyed with it, so callers never delete it.
class TResizeWatch : public QObject {
 public:
  TResizeWatch(QWidget* watched, std::function<void()> onResize)
      : QObject(watched), onResize_(std::move(onResize)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) onResize_();
    // Returning false lets the resize go on to the watched widget as usual.
    return false;
  }

 private:
  std::function<void()> onResize_;
};

}  // namespace

TSidePanel::TSidePanel(TFrmMain& main, const char* name) : QWidget(nullptr), main_(main) {
  setObjectName(name);
  MarkOwnForm(this);
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  // Kept hidden: its labels only store captions for TextOf and are never shown.
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->hide();
}

// Undoes the erase suppression that FinishForm put on with SetKill.
TSidePanel::~TSidePanel() { killers_.ResetKill(); }

void TSidePanel::AddTexts(const TTexts& texts) {
  for (const auto& [labelName, caption] : texts) {
    auto* label = new QLabel(QString::fromUtf8(caption), PnlDummy);
    label->setObjectName(labelName);
  }
}

std::string TSidePanel::TextOf(const char* labelName) const {
  const auto* label = PnlDummy->findChild<QLabel*>(labelName);
  // A name with no matching label gives an empty string rather than an error.
  return label != nullptr ? label->text().toStdString() : std::string();
}

void TSidePanel::FinishForm() {
  ApplyToForm(main_.Replace(), this);
  killers_.SetKill(this);
  TEnterKeyRule::Install(this);
}

QWidget* TSidePanel::BackStrip(QWidget* parent, const char* name, int height) {
  auto* strip = new TBackPanel(parent, &main_.Image(TBoardImage::Back));
  strip->setObjectName(name);
  strip->setFixedHeight(height);
  return strip;
}

QLabel* TSidePanel::StripLabel(QWidget* strip, const char* name, const char* text, const QRect& box) {
  auto* label = new QLabel(text, strip);
  label->setObjectName(name);
  label->setGeometry(box);
  return label;
}

QVBoxLayout* TSidePanel::TightColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

void TSidePanel::FitOnResize(TStringGrid* grid, std::function<void()> fit) {
  // Each call adds one more watcher, so calling twice for one grid runs both fits on every resize.
  new TResizeWatch(grid->viewport(), std::move(fit));
}

void TSidePanel::ShowNote(bool warn, const std::string& title, const std::vector<std::string>& lines,
                          bool plain) {
  const TReplaceStrings& replace = main_.Replace();
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  note.AddLine(replace.Replace(title), TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  for (const std::string& line : lines) note.AddLine(plain ? line : replace.Replace(line), TNoteboxCall::clBlack);
  const std::string text = note.GetText();
  if (warn)
    note.WarnMessage(this, text);
  else
    note.InfoMessage(this, text);
}

void TSidePanel::DrawFixedCell(QPainter& p, const QRect& rect, const std::string& text) const {
  FillRectWithImage(p, rect, main_.Image(TBoardImage::Fixed));
  p.setPen(ColorOf(clBlack));
  DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
  DrawTextMiddleCenter(p, rect, clBlack, text);
}

void TSidePanel::DrawValueBack(QPainter& p, const QRect& rect, bool selected, bool focused,
                               Qt::PenStyle right) const {
  FillRectWithImage(p, rect, main_.Image(selected ? TBoardImage::Select : TBoardImage::Normal));
  p.setPen(ColorOf(clBlack));
  DrawCellLines(p, rect, Qt::SolidLine, right);
  if (selected && focused) {
    p.save();
    p.setPen(QPen(ColorOf(clBlack), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The frame is inset one unit at the top and left and two at the bottom and right, so it stays
    // inside the cell lines; save and restore keep the caller's pen and brush.
    p.drawRect(rect.adjusted(1, 1, -2, -2));
    p.restore();
  }
}

}  // namespace mirelo
