// The terminology replacement on a small real form: captions and hints of
// its own widgets, in the order of the pairs, and nothing inside a child
// panel that is a form of its own or inside a separate window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/commatext.h"
#include "widgets/formcomponents.h"
#include "widgets/formreplace.h"
#include "core/valstorecall.h"

using namespace mirelo;

namespace {

template <class T>
T* Add(QWidget* parent, const QString& text, const QString& tip) {
  auto* w = new T(parent);
  w->setText(text);
  w->setToolTip(tip);
  return w;
}

// REPLACE_STRINGS with the given pairs, as the login publishes them.
void Publish(TValStoreCall& store, const std::vector<std::vector<std::string>>& pairs) {
  std::vector<std::string> items;
  for (const auto& p : pairs) items.push_back(ToCommaText(p));
  store.SetValue("REPLACE_STRINGS", ToCommaText(items));
}

}  // namespace

TEST(FormReplace, CaptionsAndHintsOfTheFormsOwnWidgets) {
  TValStoreCall store;
  // "受注" sorts before "注文番号": the first pair's result feeds the second.
  Publish(store, {{"注文番号", "オーダー番号"}, {"受注", "注文"}});
  TReplaceStrings replace(&store);

  QWidget form;
  form.setWindowTitle("受注番号");
  auto* label = Add<QLabel>(&form, "受注番号", "受注番号を入力");
  auto* button = Add<QPushButton>(&form, "受注登録", "受注を登録");
  auto* check = Add<QCheckBox>(&form, "受注済", "");
  auto* radio = Add<QRadioButton>(&form, "受注", "");
  auto* tool = Add<QToolButton>(&form, "受注", "受注一覧");
  auto* edit = Add<QLineEdit>(&form, "受注番号", "受注番号を入力");
  auto* combo = new QComboBox(&form);
  combo->addItem("受注");
  combo->setToolTip("受注の種類");
  auto* group = new QGroupBox("受注", &form);
  group->setToolTip("受注");
  auto* menu = new QMenu(&form);
  QAction* action = menu->addAction("受注番号");
  auto* panel = new QFrame(&form);
  panel->setToolTip("受注");
  auto* plugin = new QFrame(&form);  // the panel a plug-in's form lives in
  MarkOwnForm(plugin);
  auto* pluginLabel = Add<QLabel>(plugin, "受注番号", "受注番号");
  auto* dialog = new QDialog(&form);
  auto* dialogLabel = Add<QLabel>(dialog, "受注番号", "");

  ApplyToForm(replace, &form);

  EXPECT_EQ(label->text(), "オーダー番号");
  EXPECT_EQ(label->toolTip(), "オーダー番号を入力");
  EXPECT_EQ(button->text(), "注文登録");
  EXPECT_EQ(button->toolTip(), "注文を登録");
  EXPECT_EQ(check->text(), "注文済");
  EXPECT_EQ(radio->text(), "注文");
  EXPECT_EQ(tool->toolTip(), "注文一覧");
  EXPECT_EQ(action->text(), "オーダー番号");
  EXPECT_EQ(panel->toolTip(), "注文");
  // Edits and combo boxes: the hint only, never what they hold.
  EXPECT_EQ(edit->text(), "受注番号");
  EXPECT_EQ(edit->toolTip(), "オーダー番号を入力");
  EXPECT_EQ(combo->itemText(0), "受注");
  EXPECT_EQ(combo->toolTip(), "注文の種類");
  // Not among the replaced classes; and the form's own title.
  EXPECT_EQ(group->title(), "受注");
  EXPECT_EQ(group->toolTip(), "受注");
  EXPECT_EQ(form.windowTitle(), "受注番号");
  // Another form's widgets and another window's stay as they are.
  EXPECT_EQ(pluginLabel->text(), "受注番号");
  EXPECT_EQ(pluginLabel->toolTip(), "受注番号");
  EXPECT_EQ(dialogLabel->text(), "受注番号");
  // The form is now a form of its own for any enclosing one.
  EXPECT_TRUE(IsOwnForm(&form));
  store.DeleteValue("REPLACE_STRINGS");
}

// A text is replaced once: an action's hint follows its text until set, and
// a pair whose result holds its own old text must not act twice.
TEST(FormReplace, EachTextOnce) {
  TValStoreCall store;
  Publish(store, {{"番号", "番号(No)"}});
  TReplaceStrings replace(&store);
  QWidget form;
  auto* label = Add<QLabel>(&form, "番号", "");
  auto* menu = new QMenu(&form);
  QAction* action = menu->addAction("番号");
  auto* pixmapLabel = new QLabel(&form);
  pixmapLabel->setPixmap(QPixmap(4, 4));
  ApplyToForm(replace, &form);
  EXPECT_EQ(label->text(), "番号(No)");
  EXPECT_EQ(action->text(), "番号(No)");
  EXPECT_EQ(action->toolTip(), "番号(No)");
  EXPECT_FALSE(pixmapLabel->pixmap().isNull());  // an unchanged text is not set again
  store.DeleteValue("REPLACE_STRINGS");
}
