/*
 * A private delegate hands every item's painting to OnDrawItem and sizes each item at ItemHeight.
 * The key and mouse handlers turn user actions into OnClick calls, and selection made by code
 * passes through neither.
 */
#include "ownerlistbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace mirelo {

namespace {

class TOwnerDelegate : public QStyledItemDelegate {
 public:
  explicit TOwnerDelegate(TOwnerListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Without a handler nothing is drawn, not even the text.
    if (!list_->OnDrawItem) return;
    // Saved and restored so pen, brush or clip changes in the handler never reach the next item.
    painter->save();
    list_->OnDrawItem(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) != 0,
                      (option.state & QStyle::State_Enabled) != 0);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), list_->ItemHeight());
  }

 private:
  TOwnerListBox* list_;
};

}  // namespace

TOwnerListBox::TOwnerListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TOwnerDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TOwnerListBox::SetItemHeight(int height) {
  itemHeight_ = height;
  // Makes the view ask sizeHint again, so existing items take the new height.
  doItemsLayout();
}

void TOwnerListBox::SetToggleMode(bool toggle) {
  toggleMode_ = toggle;
  setSelectionMode(toggle ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void TOwnerListBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  // Only a key that moved the current row counts as a click.
  if (currentRow() != before && OnClick) OnClick();
}

void TOwnerListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  pressedRow_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
}

void TOwnerListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  const int row = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
  // Press and release must both use the left button over the same row, so dragging off an item
  // fires nothing and empty space gives -1.
  const bool click = row >= 0 && row == pressedRow_;
  pressedRow_ = -1;
  if (click && OnClick) OnClick();
}

}  // namespace mirelo
