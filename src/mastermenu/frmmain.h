// TFrmMain of the group containers (masters, graphs, reports): a small host
// inside the host's panel. Its bar PnlTop holds a button for each plug-in of
// its group, PnlBack their panels; it loads them the first time it is shown
// and speaks the host's protocol to them through the module's own loader
// (PluginControl()). The three deliverables differ only in the group name
// they pass and in their resources.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <string>

#include "widgets/erasebkkillers.h"
#include "widgets/paintbox.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

namespace mirelo::mastermenu {

class TFrmMain : public TPluginForm {
 public:
  static constexpr int kTopHeight = 57;

  // FormCreate. Throws std::runtime_error when the picture library is
  // missing (the frame then refuses OpenPlugin).
  TFrmMain(QWidget* parent, std::string group);
  // FormDestroy: the children are closed and their modules released while
  // this form and its panels still live.
  ~TFrmMain() override;

  const std::string& GroupName() const { return group_; }
  // True once FormShow ran (the first showing).
  bool Loaded() const { return loaded_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // The host activated the container: the active child is activated again
  // (its Deactivate, BeforeActive, focus and AfterActive).
  void AfterActivation() override;
  // The focus moves inside the active child's form, whether or not the
  // child exports TabKeyPressed. 1 when it moved.
  int32_t TabKey(bool shift) override;

 private:
  void BuildControls();
  void FormShow();
  void PBTopPaint(QPainter& painter, const QRect& clip);
  void UnloadPlugins();

  std::string group_;
  bool loaded_ = false;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  QPixmap imgTopBack_;

  QFrame* PnlTop = nullptr;
  TPaintBox* PBTop = nullptr;
  QFrame* PnlBack = nullptr;
  QFrame* PnlDummy = nullptr;
  QLabel* ImgTopBack = nullptr;
  QToolButton* SpbDummy = nullptr;
};

// The export IsParent: the focus to the active child (its own IsParent, else
// its form) when the container has one; nothing otherwise. Lets no
// exception out.
void FocusActiveChild();

}  // namespace mirelo::mastermenu
