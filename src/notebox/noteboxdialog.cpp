/*
 * Builds and runs the modal message window that Show in notebox.cpp reaches when no test hook is
 * set and a QApplication exists. LinesToHtml turns the parsed lines into HTML with each run's
 * colour, font family (through FamilyFor) and size. ShowNoteboxDialog measures that HTML to fix
 * the label's width, lets TextArea decide whether scrolling is needed, and adds one button per
 * caption. The button's 1-based number comes back from exec.
 */
#include "noteboxdialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "core/noteboxapi.h"

namespace notebox {

namespace {

// Wider messages wrap; database errors with their SQL can be long.
constexpr int kMaxTextWidth = 560;

// Stop, warning and both question kinds get their own standard icon; any other kind value, unknown
// ones included, shows the information icon.
QStyle::StandardPixmap IconFor(int kind) {
  switch (kind) {
    case kNoteboxStop: return QStyle::SP_MessageBoxCritical;
    case kNoteboxWarn: return QStyle::SP_MessageBoxWarning;
    case kNoteboxQuestion2:
    case kNoteboxQuestion3: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

// Colours arrive as 0x00BBGGRR, so the low byte is red: 0x00FF8000 gives red 0x00, green 0x80,
// blue 0xFF and the name "#0080ff".
QString ColorName(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF).name();
}

// Each line becomes one zero-margin paragraph, and pre-wrap keeps runs of spaces and tabs while
// still letting long lines wrap. Run text is HTML-escaped, and the size is half-points over two,
// so the default 24 gives 12pt.
QString LinesToHtml(const std::vector<RtfLine>& lines) {
  QString html;
  for (const RtfLine& line : lines) {
    html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">");
    bool any = false;
    for (const RtfRun& run : line.runs) {
      if (run.text.empty()) continue;
      any = true;
      html += QStringLiteral("<span style=\"color:%1; font-family:'%2'; font-size:%3pt\">%4</span>")
                  .arg(ColorName(run.color), FamilyFor(run.font), QString::number(run.halfPoints / 2.0),
                       QString::fromStdString(run.text).toHtmlEscaped());
    }
    // A line with no text, such as one ended by two \par in a row, needs some content, or its
    // empty paragraph would collapse and the blank line would vanish.
    if (!any) html += QStringLiteral("&nbsp;");
    html += QStringLiteral("</p>");
  }
  return html;
}

}  // namespace

// The text as it stands when it fits in three fifths of the screen's height;
// else in a scroll area of that height, so that a question listing hundreds
// of orders keeps its buttons on the screen.
QWidget* TextArea(QDialog& dialog, QLabel* text) {
  // The height test uses the minimum width that ShowNoteboxDialog set from the measured HTML. With
  // no screen the limit is 600 pixels; otherwise an available height of 1040 gives 624.
  const int width = text->minimumWidth();
  const QScreen* screen = dialog.screen();
  const int limit = screen ? screen->availableGeometry().height() * 3 / 5 : 600;
  if (text->heightForWidth(width) <= limit) return text;
  auto* scroll = new QScrollArea(&dialog);
  scroll->setObjectName(QStringLiteral("NoteboxScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setBackgroundRole(QPalette::Window);
  scroll->setWidgetResizable(true);
  scroll->setWidget(text);
  scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), limit);
  return scroll;
}

QString FamilyFor(const std::string& fontName) {
  QString name = QString::fromStdString(fontName);
  if (name == QStringLiteral("ＭＳ Ｐゴシック")) return QStringLiteral("IPAPGothic");
  if (name == QStringLiteral("ＭＳ 明朝")) return QStringLiteral("IPAMincho");
  if (name == QStringLiteral("ＭＳ Ｐ明朝")) return QStringLiteral("IPAPMincho");
  return QStringLiteral("IPAGothic");
}

int ShowNoteboxDialog(int kind, QWidget* owner, const std::vector<RtfLine>& lines, const std::string& caption,
                      const std::vector<std::string>& buttons) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("Notebox"));
  dialog.setWindowTitle(QString::fromStdString(caption));
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* icon = new QLabel(&dialog);
  int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
  icon->setPixmap(dialog.style()->standardIcon(IconFor(kind), nullptr, &dialog).pixmap(iconSize, iconSize));
  icon->setAlignment(Qt::AlignTop);

  auto* text = new QLabel(&dialog);
  text->setObjectName(QStringLiteral("NoteboxText"));
  text->setFont(QFont(QStringLiteral("IPAGothic"), 9));
  text->setTextFormat(Qt::RichText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QString html = LinesToHtml(lines);
  // A separate QTextDocument with the label's font measures the unwrapped width of the HTML. That
  // width plus two pixels, capped at kMaxTextWidth, becomes the label's minimum width, so a
  // message 300.6 pixels wide gets 302 and a longer one wraps at 560.
  QTextDocument measure;
  measure.setDefaultFont(text->font());
  measure.setHtml(html);
  text->setText(html);
  text->setWordWrap(true);
  text->setMinimumWidth(std::min(static_cast<int>(measure.idealWidth()) + 2, kMaxTextWidth));

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addWidget(TextArea(dialog, text), 1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* button = new QPushButton(QString::fromStdString(buttons[i]), &dialog);
    button->setObjectName(QStringLiteral("NoteboxButton%1").arg(i + 1));
    button->setMinimumWidth(88);
    button->setAutoDefault(true);
    if (i == 0) {
      button->setDefault(true);
      button->setFocus();
    }
    int number = static_cast<int>(i) + 1;
    // Each button ends the dialog with its own 1-based number, and that number is what exec
    // returns.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, number] { dialog.done(number); });
    row->addWidget(button);
  }
  row->addStretch(1);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(row);
  // SetFixedSize holds the window at its layout's size hint, so the measured text width and the
  // scroll height decide the window's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Rejected (Escape, the close box) is 0: closed without a choice.
  return dialog.exec();
}

}  // namespace notebox
