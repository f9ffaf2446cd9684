// TFrmMain of the operating-procedure guide: a static chart of the flow of
// work (guidechart.h) made into shapes, pictures and labels on a tiled
// background. Reads no data, changes nothing; only the terminology
// replacement touches its texts.
#pragma once
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "chart/guidechart.h"
#include "widgets/erasebkkillers.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

namespace mirelo::guide {

class TFrmMain : public TPluginForm {
 public:
  // FormCreate. Throws std::runtime_error when the picture library is
  // missing (the frame then refuses OpenPlugin).
  explicit TFrmMain(QWidget* parent);
  // FormDestroy.
  ~TFrmMain() override;

 protected:
  // FormPaint: the tiled background.
  void paintEvent(QPaintEvent* event) override;
  // Frames and step boxes anchored on the right widen with the page.
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TPlaced {
    QWidget* widget;
    const TChartItem* item;
  };
  void BuildChart();
  QWidget* MakeItem(const TChartItem& item, const qmxres::Block& pictures);

  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  QPixmap imgTopBack_;
  QWidget* PnlLeft = nullptr;
  QWidget* PnlDummy = nullptr;
  std::vector<TPlaced> placed_;
};

}  // namespace mirelo::guide
