// TFrmMain: the data-retirement screen, the one form of the retirer
// plug-in. At the top the criterion (due date or a range of order numbers)
// and 再読込; the order grid SGT_ORDER below with every listed order marked
// for deletion, a click on a row clearing or setting its mark and a click on
// a header sorting by that column; at the bottom the legends and 削除. The
// form gathers the criterion and the marks, calls the list and the deletion
// of logic/ and redraws from their results. Every column is found by its
// title, so that the user may move columns.
//
// Construction is in frmmain.cpp, the list and the grid's events in
// frmmainlist.cpp, the deletion in frmmaindelete.cpp. The orders are listed
// by the first activation (the frame finds every watched stamp moved).
#pragma once
#include <QPixmap>
#include <string>
#include <vector>

#include "components/stringgrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "model/logcontrol.h"
#include "model/messagelines.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace mirelo {
class TActiveEdit;
class TFlashLabel;
class TTransRadio;
}  // namespace mirelo

namespace mirelo::retirer {

class TFrmMain : public TPluginForm {
 public:
  // FormCreate and FormShow: builds the form, loads its pictures from the
  // glyph library (throws without it), sets up the grid's titles and the
  // limit date a year before `clock`'s today. The data file is the host's
  // connection. `clock` must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // LoadOrders without keeping marks, then the widths and the count.
  void Refresh(bool showWait);
  // Lists the orders of the criterion; keepMarks leaves the orders whose
  // mark the user cleared unmarked. False, with the grid untouched and the
  // focus on the empty field, when the criterion is missing; false after a
  // failed list statement (its box shown, the grid empty).
  bool LoadOrders(bool showWait, bool keepMarks);
  void SetColumnWidths();
  void ShowCount();

  // Event handlers.
  void BtnSearchClick();
  void BtnDeleteClick();
  void RbtnPAY_DTClick();
  void EdtODR_ID2Change();
  void EdtLimitDateExit();
  void DtpLimitDateChange();
  void DtpLimitDateCloseUp();
  void DtpLimitDateEnter();

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  // Enter in EdtLimitDate and EdtODR_ID2 goes to BtnSearch; the picker's
  // focus fills it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildTop();
  void BuildBottom();
  void SetupGrid();
  void ConnectEvents();
  void Arrange();

  // The grid's column of a column of logic/orderlist.h, by its title.
  int GridColumn(int column) const;
  // The column of logic/orderlist.h shown in a grid column; -1 for none.
  int ColumnAt(int gridCol) const;
  void FillRows(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& unmarked);
  std::vector<std::string> MarkedOrders() const;
  void ShowMessage(const TMessage& message, bool question = false);
  int AskMessage(const TMessage& message);

  void SGT_ORDERDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  void SGT_ORDERMouseDown(int x, int y);
  void SGT_ORDERMouseUp(int x, int y);
  void PBBackPaint(QPainter& p, const QRect& clip);

  const TClock& clock_;
  TERASEBKKillers killers_;
  TResourceBitmap bitmaps_;
  TDatabase database_;
  TReplaceStrings replace_;
  TLogControl log_;
  THoldon holdon_;
  std::vector<std::string> titles_;  // the title record: replaced titles of the columns
  int marked_ = 0;
  int downCol_ = -1, downRow_ = -1;
  std::string sortField_, sortTitle_;
  bool ascending_ = true;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed, ImgGray;
  TImageList ILSTS_FG{20, 20}, ILIND_FG{20, 20};

  QWidget *PnlTop = nullptr, *PnlRamp = nullptr;
  QLabel *Label3 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *LblCount = nullptr;
  TTransRadio *RbtnPAY_DT = nullptr, *RbtnODR_ID = nullptr;
  TFlashLabel *LblLimitDate = nullptr, *LblODR_ID1 = nullptr, *LblODR_ID2 = nullptr;
  TActiveEdit *EdtLimitDate = nullptr, *EdtODR_ID1 = nullptr, *EdtODR_ID2 = nullptr;
  QDateEdit* DtpLimitDate = nullptr;
  QPushButton *BtnSearch = nullptr, *BtnDelete = nullptr;
  TStringGrid* SGT_ORDER = nullptr;
};

}  // namespace mirelo::retirer
