// TBackSplitter: a splitter whose handles show the screens' background
// picture with two grey lines along their long edges, as the planning board
// and the order screen paint their splitters.
#pragma once
#include <QSplitter>

namespace mirelo {

class TBackSplitter : public QSplitter {
 public:
  // The picture must outlive the splitter.
  TBackSplitter(Qt::Orientation orientation, QWidget* parent, const QPixmap* background);

 protected:
  QSplitterHandle* createHandle() override;

 private:
  const QPixmap* background_;
};

}  // namespace mirelo
