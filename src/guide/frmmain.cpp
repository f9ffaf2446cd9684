/*
 * Turns GuideChart into child widgets of the guide form. Each item becomes a TShape, a picture
 * QLabel or a text QLabel. Items lying within the left 360 px go to PnlLeft, the rest to the form.
 * The constructor builds them, lets the terminology replacement rewrite the labels, then widens
 * any label its text outgrew. placed_ pairs each widget with its chart item so that resizeEvent
 * can widen the stretched ones, while the form itself paints only the tiled background.
 */
#include "frmmain.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <stdexcept>

#include "core/glyphmodule.h"
#include "core/qmxres.h"
#include "core/replacestrings.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/paintbox.h"
#include "widgets/qmxpixmap.h"

namespace mirelo::guide {

namespace {

// A frame, a rounded step box or a button box, as the chart gives it.
class TShape : public QWidget {
 public:
  // Shapes let mouse events through to whatever lies beneath them.
  TShape(QWidget* parent, TItemKind kind, TColor color) : QWidget(parent), kind_(kind), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Frames have a 2-px pen, step boxes and button boxes a 1-px one.
    int pen = kind_ == TItemKind::Frame ? 2 : 1;
    p.setPen(QPen(ColorOf(color_), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kind_ == TItemKind::Frame ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // The rectangle is inset by half the pen so that the whole line lies inside the widget; a 2-px
    // frame is drawn 1 px in on every side.
    QRectF r = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
    if (kind_ == TItemKind::StepBox) {
      p.setRenderHint(QPainter::Antialiasing);
      p.drawRoundedRect(r, 8, 8);
    } else {
      p.drawRect(r);
    }
  }

 private:
  TItemKind kind_;
  TColor color_;
};

// Left, and any value not listed, falls through to left alignment.
Qt::Alignment AlignmentOf(TLabelAlign align) {
  switch (align) {
    case TLabelAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TLabelAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TLabelAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

QLabel* MakeLabel(QWidget* parent, const TChartItem& item) {
  auto* label = new QLabel(QString::fromStdString(item.text), parent);
  // Plain text, so a replaced text containing markup-like characters shows as written.
  label->setTextFormat(Qt::PlainText);
  QFont f = parent->font();
  f.setBold(item.bold);
  label->setFont(f);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ColorOf(item.color));
  label->setPalette(palette);
  label->setAlignment(AlignmentOf(item.align));
  // Width 0: as wide as its text (FitToText).
  label->setGeometry(item.x, item.y, item.width, item.height);
  return label;
}

QLabel* MakePicture(QWidget* parent, const TChartItem& item, const qmxres::Block& pictures) {
  auto* picture = new QLabel(parent);
  picture->setPixmap(ResourcePixmap(pictures, "BITMAP", item.text));
  picture->setAlignment(Qt::AlignCenter);
  picture->setGeometry(item.x, item.y, item.width, item.height);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  return picture;
}

// A replaced text may be longer than its place: the label grows away from
// its alignment edge, so that nothing is cut.
void FitToText(QLabel* label, TLabelAlign align) {
  // Example: a width-0 label whose text needs 120 px lacks 120. A centred label lacking 7 px grows
  // 4 px on each side.
  int missing = label->sizeHint().width() - label->width();
  if (missing <= 0) return;
  QRect r = label->geometry();
  if (align == TLabelAlign::Left) r.setRight(r.right() + missing);
  if (align == TLabelAlign::Right) r.setLeft(r.left() - missing);
  if (align == TLabelAlign::Center) r.adjust(-(missing + 1) / 2, 0, missing / 2 + 1, 0);
  label->setGeometry(r);
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : TPluginForm(parent, {}) {
  setObjectName("FrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(kDesignWidth, kDesignHeight);
  void* glyphs = GetGlyphModule();
  // The form is not built at all without the picture library.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(imgTopBack_, "TOP_BACK");
  // The chart is built before ApplyToForm so the replacement reaches its labels. Labels are fitted
  // only afterwards, once their final texts are known.
  BuildChart();
  ApplyToForm(TReplaceStrings(&Store()), this);
  // The cast holds because MakeItem makes a QLabel for every Label item.
  for (const TPlaced& p : placed_)
    if (p.item->kind == TItemKind::Label) FitToText(static_cast<QLabel*>(p.widget), p.item->align);
  killers_.SetKill(this);
}

TFrmMain::~TFrmMain() { killers_.ResetKill(); }

void TFrmMain::BuildChart() {
  PnlLeft = new QWidget(this);
  PnlLeft->setObjectName("PnlLeft");
  PnlLeft->setGeometry(0, 0, kLeftWidth, kDesignHeight);
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->hide();
  // The chart's pictures are the module's own.
  qmxres::Block pictures = qmxres::OwnModule();
  // &item points into GuideChart's static vector, which outlives the form.
  for (const TChartItem& item : GuideChart()) placed_.push_back({MakeItem(item, pictures), &item});
}

QWidget* TFrmMain::MakeItem(const TChartItem& item, const qmxres::Block& pictures) {
  // The left part's items belong to PnlLeft, which stays 360 px wide.
  QWidget* parent = item.x < kLeftWidth ? PnlLeft : this;
  switch (item.kind) {
    case TItemKind::Label: return MakeLabel(parent, item);
    case TItemKind::Picture: return MakePicture(parent, item, pictures);
    default: break;
  }
  auto* shape = new TShape(parent, item.kind, item.color);
  shape->setGeometry(item.x, item.y, item.width, item.height);
  return shape;
}

void TFrmMain::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the rectangle to be repainted is tiled.
  TileBitmap(painter, event->rect(), imgTopBack_);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  // The left panel follows the form's height but keeps its width.
  PnlLeft->resize(kLeftWidth, height());
  // Example: at a width of 900, grow is 108 and a 416-px right frame becomes 524. Narrower than
  // 792 shrinks stretched items, never below 0.
  int grow = width() - kDesignWidth;
  for (const TPlaced& p : placed_)
    if (p.item->stretch) p.widget->resize(std::max(0, p.item->width + grow), p.item->height);
}

}  // namespace mirelo::guide
