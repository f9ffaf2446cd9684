/*
 * A fixed-size modal dialog built in code: a pixmap background, captions, a count label, an
 * owner-drawn list of pattern texts, and OK and Cancel buttons. OK or a double-click takes the
 * first comma field of the current item as the pattern id. It then reads that pattern's RESGRP_ID
 * values, ordered by MNF_ID, into ChosenGroups and accepts. ShowPatternChooser runs the dialog
 * modally and uses a caller-held pointer to refuse a second chooser while one is open.
 */
#include "frmpattern.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "components/ownerlistbox.h"
#include "core/commatext.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/replacestrings.h"
#include "core/textformat.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/enterkeyrule.h"
#include "widgets/paintbox.h"

namespace mirelo::routemaker {

namespace {
// The right edge shared by the list and the count label.
constexpr int kListRight = 261;

// Places a label at (x, y), sized to its text; the parent owns it.
QLabel* Caption(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}
}  // namespace

TFrmPattern::TFrmPattern(QWidget* owner, TDatabase& database, const TReplaceStrings& replace, const QPixmap& back,
                         TDrawItem drawItem, const std::vector<std::string>& patterns)
    : QDialog(owner), database_(database), replace_(replace) {
  setObjectName("TFrmPattern");
  setWindowTitle(QString::fromUtf8("加工工順パターン選択"));
  setFixedSize(269, 361);
  auto* pb = new TPaintBox(this);
  pb->setObjectName("PBBack");
  pb->setGeometry(rect());
  pb->SetOnPaint([back](QPainter& p, const QRect& clip) { FillRectWithImage(p, clip, back); });
  Caption(this, "工順に追加したいパターンを選択してください。", 8, 8);
  Caption(this, "登録済みの加工順序で工順を作成できます。", 8, 26);
  QLabel* registered = Caption(this, "現在登録されているパターン", 8, 52);
  QLabel* red = Caption(this, "(ダブルクリックで選択できます。)", 8, 70);
  QPalette palette = red->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  red->setPalette(palette);
  // The count ends where the list ends and starts a blank's width after the
  // caption before it, however wide the font makes that caption.
  LblPatternCount = Caption(this, "", 0, 52);
  LblPatternCount->setObjectName("LblPatternCount");
  // For example, a caption ending at 180 with a 4 px blank gives countLeft 185 and a width of 261
  // - 185 = 76.
  const int countLeft = registered->geometry().right() + 1 + registered->fontMetrics().horizontalAdvance(' ');
  LblPatternCount->setGeometry(countLeft, 52, kListRight - countLeft, registered->height());
  LblPatternCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LBPatterns = new TOwnerListBox(this);
  LBPatterns->setObjectName("LBPatterns");
  LBPatterns->SetItemHeight(28);
  LBPatterns->setGeometry(8, 90, kListRight - 8, 224);
  LBPatterns->setToolTip(QString::fromUtf8("この図面番号の工順に含めるパターンをクリックしてください"));
  // Each item is drawn by the caller's drawItem, which receives the item's text.
  LBPatterns->OnDrawItem = [this, drawItem](QPainter& p, int index, const QRect& r, bool selected, bool enabled) {
    drawItem(p, LBPatterns->item(index)->text().toStdString(), r, selected, enabled);
  };
  for (const std::string& item : patterns) LBPatterns->addItem(QString::fromStdString(item));
  connect(LBPatterns, &QListWidget::itemDoubleClicked, this, [this] { BtnOKClick(); });
  BtnOK = new QPushButton("OK", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setToolTip(QString::fromUtf8("選択されているパターンに決定します"));
  BtnOK->setGeometry(96, 324, 80, 28);
  // Auto-default is off on both buttons, so Enter is left to TEnterKeyRule.
  BtnOK->setAutoDefault(false);
  connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  BtnCancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
  BtnCancel->setObjectName("BtnCancel");
  BtnCancel->setToolTip(QString::fromUtf8("パターン選択をキャンセルします"));
  BtnCancel->setGeometry(181, 324, 80, 28);
  BtnCancel->setAutoDefault(false);
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Enter presses the focused button, else moves on; no default button.
  TEnterKeyRule::Install(this);
}

void TFrmPattern::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selects the first pattern each time the dialog is shown, and sets the count to the number of
  // listed patterns.
  if (LBPatterns->count() > 0) LBPatterns->setCurrentRow(0);
  LblPatternCount->setText(QString::fromStdString(Format(replace_.Replace("登録数 %d 件"), {LBPatterns->count()})));
}

void TFrmPattern::BtnOKClick() {
  QListWidgetItem* item = LBPatterns->currentItem();
  // With no selected current item, or no fields in its text, the dialog stays open and unchanged.
  if (item == nullptr || !item->isSelected()) return;
  const std::vector<std::string> fields = FromCommaText(item->text().toStdString());
  if (fields.empty()) return;
  TQuery query(&database_);
  if (!query.OpenRecordSet("SELECT MNFPTN_ID,MNF_ID,RESGRP_ID FROM M_MNFPTNDETAIL WHERE (MNFPTN_ID=" +
                           QuoteSql(fields[0]) + ") ORDER BY MNF_ID")) {
    // On a failed query, the error is shown and the dialog stays open with ChosenGroups as it was.
    ShowDbError(this, query, replace_, "");
    return;
  }
  // ChosenGroups is refilled only after the query opens. A pattern with no rows still accepts,
  // with an empty list.
  ChosenGroups.clear();
  for (; !query.IsEOF(); query.MoveNext()) ChosenGroups.push_back(query.Fetch("RESGRP_ID"));
  accept();
}

bool ShowPatternChooser(QWidget* owner, QWidget*& openChooser, TDatabase& database, const TReplaceStrings& replace,
                        const QPixmap& back, TFrmPattern::TDrawItem drawItem, const std::vector<std::string>& patterns,
                        std::vector<std::string>& groups) {
  // Returns false at once while openChooser is set. The pointer is cleared after exec, also when
  // an exception was caught, and groups changes only on acceptance.
  if (openChooser != nullptr) return false;
  bool chosen = false;
  try {
    TFrmPattern chooser(owner, database, replace, back, std::move(drawItem), patterns);
    openChooser = &chooser;
    chosen = chooser.exec() == QDialog::Accepted;
    if (chosen) groups = chooser.ChosenGroups;
  } catch (...) {
    chosen = false;
  }
  openChooser = nullptr;
  return chosen;
}

}  // namespace mirelo::routemaker
