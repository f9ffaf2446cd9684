// TFrmPattern: the modal chooser of a routing pattern. It lists the stored
// patterns; OK (or a double-click) reads the chosen pattern's groups into
// ChosenGroups and closes; Escape and キャンセル close without a choice.
#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;

namespace mirelo {
class TDatabase;
class TOwnerListBox;
class TReplaceStrings;
}  // namespace mirelo

namespace mirelo::routemaker {

class TFrmPattern : public QDialog {
 public:
  using TDrawItem = std::function<void(QPainter&, const std::string& item, const QRect&, bool selected, bool enabled)>;
  TFrmPattern(QWidget* owner, TDatabase& database, const TReplaceStrings& replace, const QPixmap& back,
              TDrawItem drawItem, const std::vector<std::string>& patterns);

  std::vector<std::string> ChosenGroups;

  void BtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDatabase& database_;
  const TReplaceStrings& replace_;
  TOwnerListBox* LBPatterns = nullptr;
  QLabel* LblPatternCount = nullptr;
  QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;
};

// Shows the chooser over `owner` (none while one is open: false); true with
// the chosen pattern's groups in `groups`.
bool ShowPatternChooser(QWidget* owner, QWidget*& openChooser, TDatabase& database, const TReplaceStrings& replace,
                        const QPixmap& back, TFrmPattern::TDrawItem drawItem, const std::vector<std::string>& patterns,
                        std::vector<std::string>& groups);

}  // namespace mirelo::routemaker
