// TFrmMain of the version page: the running program's name and version, a
// line per library and per plug-in of the program folder, and the latest
// change notes, filled once when the form is made. Reads no data file and
// writes nothing.
#pragma once
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

#include "widgets/erasebkkillers.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

namespace mirelo::aboutbox {

class TFrmMain : public TPluginForm {
 public:
  static constexpr int kLogoRightMargin = 24;

  // FormCreate. Throws std::runtime_error when the picture library is
  // missing (the frame then refuses OpenPlugin).
  explicit TFrmMain(QWidget* parent);
  // FormDestroy.
  ~TFrmMain() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* NewLabel(const char* name, int x, int y, const QString& text, bool bold, bool underline);
  void BuildControls();
  void FillTexts();
  // FormResize: the logo keeps its margin to the right edge; the notes take
  // the room below the lists.
  void FormResize();

  TResourceBitmap bitmaps_;
  TERASEBKKiller killer_;
  QPixmap imgTopBack_;

  QLabel* Label1 = nullptr;
  QLabel* LblSystem = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LblMainExe = nullptr;
  QLabel* ImgLogo = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LblDlls = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LblPlugins = nullptr;
  QLabel* Label6 = nullptr;
  QPlainTextEdit* MemReason = nullptr;
  QWidget* PnlDummy = nullptr;
};

}  // namespace mirelo::aboutbox
