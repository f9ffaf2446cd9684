// The group container, the guide and the version page through the real
// loader (test::TPluginHost): 50mastermenu.qmx beside the container test
// plug-ins of tests/plugins/hostplug (hp51master and hp52master of
// "Masters", the second without TabKeyPressed; hp71graph of "Graphs"),
// 10guide.qmx and 95aboutbox.qmx. Every call a test plug-in gets is in the
// shared value HOSTPLUG_CALLS. Pictures go to t/groups/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "chart/guidechart.h"
#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/modulepath.h"
#include "core/pluginapi.h"
#include "core/replacestrings.h"
#include "logic/versionlines.h"
#include "pluginhost.h"
#include "testsupport.h"

using namespace mirelo;
using mirelo::test::TestBinDir;
using Calls = std::vector<std::string>;

namespace {

// The USER_OPERATION value stored in SetUp; it includes hp71graph.qmx, so when that file stays
// unloaded, the cause is its group and not a missing permission.
const char* const kGroupFiles = "50mastermenu.qmx,hp51master.qmx,hp52master.qmx,hp71graph.qmx";

std::string Text(const QString& s) { return s.toStdString(); }

// Each test gets its own store and plug-in host; SetUp clears the shared values so that calls
// recorded by an earlier test do not show up in CallsSince.
class Groups : public ::testing::Test {
 protected:
  void SetUp() override {
    test::DeleteValues(store, {"HOSTPLUG_CALLS", "REPLACE_STRINGS", "PLUGIN_READING"});
    store.SetValue("USER_OPERATION", kGroupFiles);
    // Something of the host's own to hold the focus before a plug-in takes it.
    outside = new QLineEdit(host.bar);
    outside->setGeometry(700, 8, 80, 24);
    ASSERT_TRUE(host.Show(1000, 720, 57));
    // The focus checks compare QApplication::focusWidget, which follows the active window, so the
    // window must be active before any test runs.
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  }
  // Closing the plug-ins here unmaps their libraries, which the IsMapped checks of the next test
  // depend on.
  void TearDown() override {
    host.loader.ClosePlugins();
    test::DeleteValues(store, {"USER_OPERATION", "REPLACE_STRINGS", "PLUGIN_READING"});
  }

  // The bar keeps its 57-pixel height and the back panel takes the rest; 1280 x 780 gives a 1280 x
  // 723 back panel.
  void Resize(int width, int height) {
    host.window.resize(width, height);
    host.bar->resize(width, 57);
    host.back->resize(width, height - 57);
  }
  // The active plug-in's handle, used as its top widget; it is null while no plug-in is active.
  QWidget* Form() { return static_cast<QWidget*>(host.loader.ActiveHandle()); }
  // The buttons of the container's bar, left to right.
  std::vector<QToolButton*> Bar() {
    QWidget* top = Form() ? Form()->findChild<QWidget*>("PnlTop") : nullptr;
    if (top == nullptr) return {};
    auto buttons = top->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    std::vector<QToolButton*> bar(buttons.begin(), buttons.end());
    std::sort(bar.begin(), bar.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    return bar;
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (QToolButton* b : Bar()) captions.push_back(Text(b->text()));
    return captions;
  }
  QWidget* Child(const char* name) { return Form() ? Form()->findChild<QWidget*>(name) : nullptr; }
  // HOSTPLUG_CALLS is comma text, one entry per call; the mark is clamped to the list size, so a
  // list that was cleared since then yields an empty result instead of running out of range.
  Calls CallsSince(size_t mark) {
    Calls all = FromCommaText(store.FindValue("HOSTPLUG_CALLS"));
    return Calls(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
  }
  // Returns the current number of recorded calls, to be passed later to CallsSince.
  size_t Mark() { return FromCommaText(store.FindValue("HOSTPLUG_CALLS")).size(); }
  static int Count(const Calls& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // Looks up an export of module 0, the container, and casts it to the given function-pointer
  // type; the result is null when the symbol is absent.
  template <class F>
  F Entry(const char* name) {
    return reinterpret_cast<F>(dlsym(host.loader.GetModule(0), name));
  }
  // Gives the focus widget's object name when it is the form or lies inside it, and "(outside)"
  // otherwise, including when either pointer is null.
  std::string FocusedIn(QWidget* form) {
    QWidget* f = QApplication::focusWidget();
    if (f == nullptr || form == nullptr || (f != form && !form->isAncestorOf(f))) return "(outside)";
    return Text(f->objectName());
  }
  // Hides the host's own line edit so it does not appear in the saved picture; save returns false
  // on any write failure.
  void Grab(const char* name) {
    outside->hide();
    std::string folder = TestBinDir() + "t/groups/";
    QDir().mkpath(QString::fromStdString(folder));
    ASSERT_TRUE(host.window.grab().save(QString::fromStdString(folder + name)));
  }

  TValStoreCall store;
  test::TPluginHost host;
  QLineEdit* outside = nullptr;
};

// Loaded while the host's own loading has PLUGIN_READING set: the container
// neither sets nor clears it, and its children see it.
TEST_F(Groups, TheContainerLoadsItsGroupInSortedOrder) {
  // Setting PLUGIN_READING imitates the host's own loading; the value being unchanged after
  // AddPlugin shows the container left it alone. Clearing it afterwards lets the later activation
  // calls be recorded without the suffix.
  store.SetValue("PLUGIN_READING", "PLUGIN_READING");
  ASSERT_TRUE(host.loader.AddPlugin(TestBinDir() + "50mastermenu.qmx"));
  host.ResizePanels();
  EXPECT_EQ(store.FindValue("PLUGIN_READING"), "PLUGIN_READING");
  store.SetValue("PLUGIN_READING", "");
  host.Activate(0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"マスタ甲", "マスタ乙"}));
  std::vector<QToolButton*> bar = Bar();
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_TRUE(bar[0]->isChecked());
  EXPECT_FALSE(bar[0]->autoRaise()) << "raised buttons in a group's bar";
  // The buttons sit side by side at top 8, 65 wide and 41 high, so the second starts one width
  // after the first one's x of 7.
  EXPECT_EQ(bar[1]->geometry(), QRect(7 + 65, 8, 65, 41));
  EXPECT_EQ(Text(bar[1]->toolTip()), "マスタ乙のテスト画面");
  EXPECT_TRUE(test::IsMapped("/hp51master.qmx"));
  EXPECT_TRUE(test::IsMapped("/hp52master.qmx")) << "the group written in capitals is the same group";
  EXPECT_FALSE(test::IsMapped("/hp71graph.qmx")) << "another group's file is never loaded";
  ASSERT_NE(Child("hp51master"), nullptr);
  EXPECT_TRUE(Child("hp51master")->isVisible()) << "the first child is shown";
  EXPECT_FALSE(Child("hp52master")->isVisible());
  // Mark 0 means every call since SetUp cleared the list.
  Calls calls = CallsSince(0);
  // The first child activated while loading, and again by the host's
  // activation of the container.
  for (const char* c : {"hp51master.OpenPlugin(PLUGIN_READING)", "hp52master.OpenPlugin(PLUGIN_READING)",
                        "hp51master.BeforeActive(PLUGIN_READING)", "hp51master.BeforeActive"})
    EXPECT_EQ(Count(calls, c), 1) << c << " in " << ToCommaText(calls);
  // AfterActive runs twice: once while loading and once on the host's activation.
  EXPECT_EQ(Count(calls, "hp51master.AfterActive"), 2) << ToCommaText(calls);
  EXPECT_EQ(Count(calls, "hp52master.BeforeActive"), 0) << ToCommaText(calls);
  // Each child sized to the container's panel area below its bar.
  EXPECT_EQ(Child("hp51master")->size(), QSize(1000, 720 - 57 - 57));
}

TEST_F(Groups, ActivatingTheContainerAgainRefreshesTheActiveChild) {
  // An empty result from Open means the file was opened.
  ASSERT_EQ(host.Open("50mastermenu.qmx"), "");
  size_t mark = Mark();
  host.Activate(0);
  // Re-activating the container deactivates its active child and then runs the child's whole
  // activation sequence.
  EXPECT_EQ(CallsSince(mark), (Calls{"hp51master.Deactivate", "hp51master.BeforeActive", "hp51master.GetHandle",
                                     "hp51master.AfterActive"}));
  // Clicking the second button makes hp52master the active child, so each of the next two
  // activations refreshes only that child.
  Bar()[1]->click();
  mark = Mark();
  host.Activate(0);
  host.Activate(0);
  Calls calls = CallsSince(mark);
  EXPECT_EQ(Count(calls, "hp52master.BeforeActive"), 2) << ToCommaText(calls);
  EXPECT_EQ(Count(calls, "hp51master.BeforeActive"), 0) << "the child shown is the one refreshed";
  EXPECT_TRUE(Child("hp52master")->isVisible());
}

TEST_F(Groups, IsParentPutsTheFocusIntoTheActiveChild) {
  ASSERT_EQ(host.Open("50mastermenu.qmx"), "");
  // The container must export IsParent; FocusActive then moves the focus from the host's line edit
  // into the active child.
  ASSERT_NE(Entry<TIsParent>("IsParent"), nullptr) << "the host asks a container for the focus";
  outside->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), outside);
  host.loader.FocusActive();
  EXPECT_EQ(QApplication::focusWidget(), Child("hp51master"));
}

// Tab goes to the active child's form as the container finds it, with or
// without the child's own TabKeyPressed, which the container never calls.
TEST_F(Groups, TabMovesTheFocusInsideTheActiveChild) {
  ASSERT_EQ(host.Open("50mastermenu.qmx"), "");
  // Starting with the second child and switching back to the first exercises a bar switch in both
  // directions, including hp52master, which has no TabKeyPressed.
  for (int index : {1, 0}) {
    Bar()[static_cast<size_t>(index)]->click();
    const char* name = index == 0 ? "hp51master" : "hp52master";
    QWidget* child = Child(name);
    ASSERT_NE(child, nullptr) << name;
    size_t mark = Mark();
    // Argument 0 moves forward and 1 backward through the child's two fields, so a second
    // Shift+Tab from "first" wraps to "second".
    EXPECT_TRUE(host.loader.ForwardTabKey(0));
    EXPECT_EQ(FocusedIn(child), "first") << name;
    host.loader.ForwardTabKey(0);
    EXPECT_EQ(FocusedIn(child), "second") << name;
    host.loader.ForwardTabKey(1);
    EXPECT_EQ(FocusedIn(child), "first") << name << " (Shift+Tab)";
    host.loader.ForwardTabKey(1);
    EXPECT_EQ(FocusedIn(child), "second") << name << " wraps round within the child";
    // No TabKeyPressed(0) entry for the child shows that the container moved the focus itself.
    EXPECT_EQ(Count(CallsSince(mark), std::string(name) + ".TabKeyPressed(0)"), 0) << name;
  }
}

TEST_F(Groups, ClosingClosesTheChildrenThenTheContainer) {
  ASSERT_EQ(host.Open("50mastermenu.qmx"), "");
  size_t mark = Mark();
  // Closing calls each child's ClosePlugin once and unmaps all three libraries, the container's
  // included.
  host.loader.ClosePlugins();
  Calls calls = CallsSince(mark);
  EXPECT_EQ(Count(calls, "hp51master.ClosePlugin"), 1) << ToCommaText(calls);
  EXPECT_EQ(Count(calls, "hp52master.ClosePlugin"), 1) << ToCommaText(calls);
  for (const char* file : {"/hp51master.qmx", "/hp52master.qmx", "/50mastermenu.qmx"})
    EXPECT_FALSE(test::IsMapped(file)) << file;
}

// A user who may use none of the group's files: the bar stays empty, and
// activation and the focus request do nothing.
TEST_F(Groups, WithoutPermittedFilesTheBarStaysEmpty) {
  // None of these permission sets names hp51master.qmx or hp52master.qmx, so no child may load,
  // whatever the case of the container's name.
  for (const char* allowed : {"", "50MASTERMENU.QMX", "50mastermenu.qmx,hp71graph.qmx"}) {
    store.SetValue("USER_OPERATION", allowed);
    // Cleared for each pass so that the empty check below sees only this pass's calls.
    store.SetValue("HOSTPLUG_CALLS", "");
    ASSERT_EQ(host.Open("50mastermenu.qmx"), "") << allowed;
    EXPECT_TRUE(Bar().empty()) << allowed;
    outside->setFocus();
    // The container's exports are called directly with no children: they must record no calls,
    // leave the focus where it was, and TabKeyPressed must return 0.
    Entry<TAfterActive>("AfterActive")();
    Entry<TIsParent>("IsParent")();
    EXPECT_EQ(Entry<TTabKeyPressed>("TabKeyPressed")(0), 0) << allowed;
    host.Activate(0);
    EXPECT_EQ(QApplication::focusWidget(), outside) << allowed;
    EXPECT_EQ(store.FindValue("HOSTPLUG_CALLS"), "") << allowed;
    EXPECT_FALSE(test::IsMapped("/hp71graph.qmx")) << allowed;
    // Closing before the next pass makes Open load the container afresh under the new permissions.
    host.loader.ClosePlugins();
  }
}

TEST_F(Groups, PictureOfTheMastersContainer) {
  // REPLACE_STRINGS is comma text whose items are themselves (from, to) comma-text pairs; here
  // there is a single pair.
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"マスタ", "基本"})}));
  ASSERT_EQ(host.Open("50mastermenu.qmx"), "");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"基本甲", "基本乙"})) << "the children's buttons are replaced too";
  Grab("masters.png");
}

// Every label of the guide as the chart gives it, with the terminology
// replaced; nothing clipped.
TEST_F(Groups, TheGuideReplacesEveryLabelHoldingTheWord) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  // One row without any replacement checks the plain texts, and one renames the word in every
  // label holding it.
  const std::vector<Row> rows = {{"no replacement", {}}, {"リソース renamed", {{"リソース", "設備機械"}}}};
  for (const Row& r : rows) {
    std::vector<std::string> items;
    for (const auto& [from, to] : r.pairs) items.push_back(ToCommaText({from, to}));
    store.SetValue("REPLACE_STRINGS", ToCommaText(items));
    ASSERT_EQ(host.Open("10guide.qmx"), "") << r.what;
    TReplaceStrings replace(&store);
    std::vector<std::string> expected, shown;
    // The expected texts pass through a TReplaceStrings reading the same store, so they follow
    // whatever pairs the row stored.
    for (const std::string& t : guide::GuideTexts()) expected.push_back(replace.Replace(t));
    for (QLabel* label : Form()->findChildren<QLabel*>()) {
      // Labels without text are skipped.
      if (label->text().isEmpty()) continue;  // a picture
      shown.push_back(Text(label->text()));
      // A size hint no wider than the label means its text is not clipped.
      EXPECT_LE(label->sizeHint().width(), label->width()) << Text(label->text()) << " is cut";
      // The left part keeps its width; the page may end above the chart.
      if (label->parentWidget()->objectName() == "PnlLeft") {
        EXPECT_GE(label->x(), 0) << Text(label->text());
        // geometry().right() is x + width - 1, so the label must end within the left part's width.
        EXPECT_LE(label->geometry().right(), guide::kLeftWidth - 1) << Text(label->text());
      }
    }
    // Both lists are sorted so that the comparison ignores the order of labels on the page.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected) << r.what;
    if (!r.pairs.empty()) {
      EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                               [](const std::string& s) { return s.find("リソース") != std::string::npos; }));
      // At least ten shown labels must carry the replacement word.
      EXPECT_GE(std::count_if(shown.begin(), shown.end(),
                              [](const std::string& s) { return s.find("設備機械") != std::string::npos; }),
                10);
    }
    // Closed so that the next row reopens the guide under its own replacement pairs.
    host.loader.ClosePlugins();
  }
}

TEST_F(Groups, PictureOfTheGuide) {
  Resize(1280, 780);
  ASSERT_EQ(host.Open("10guide.qmx"), "");
  host.Activate(0);
  // Lets pending layout and paint events run before the window is grabbed.
  QTest::qWait(50);
  Grab("guide.png");
}

// Each list's brackets stand one under the other on the page, each file
// name followed by a blank: the test folder's names run to 20 bytes.
TEST_F(Groups, TheVersionPageListsEveryModuleOnceByName) {
  ASSERT_EQ(host.Open("95aboutbox.qmx"), "");
  auto label = [this](const char* name) { return Form()->findChild<QLabel*>(name); };
  // The label texts are checked against ProgramTexts for the same loaded program file.
  TVersionInfo program;
  program.Load(ProgramFile());
  EXPECT_EQ(Text(label("LblSystem")->text()), aboutbox::ProgramTexts(program).system);
  EXPECT_EQ(Text(label("LblMainExe")->text()), aboutbox::ProgramTexts(program).mainExe);
  size_t nameColumn = 0;
  // The names from the folder listing are matched to the label's lines by index, so the listing
  // order must match the page's order.
  for (const char* kind : {".so", ".qmx"}) {
    std::vector<std::string> names;
    for (const std::string& f : test::ListFolder(TestBinDir()))
      if (f.size() > strlen(kind) && f.compare(f.size() - strlen(kind), strlen(kind), kind) == 0) names.push_back(f);
    QLabel* list = label(std::string(kind) == ".so" ? "LblDlls" : "LblPlugins");
    const std::string text = Text(list->text());
    std::vector<std::string> lines;
    // Only text ended by a newline becomes a line, so every entry of the list must end with '\n'.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), names.size()) << kind;
    // The bracket column is 16, or the longest name plus one blank; a 20-byte name gives 21.
    nameColumn = 16;
    for (const std::string& n : names) nameColumn = std::max(nameColumn, n.size() + 1);
    const QFontMetrics metrics(list->font());
    // Each line's text up to the bracket column must measure as wide as that many blanks, which
    // holds only when the names' characters advance as far as blanks.
    const int bracketX = metrics.horizontalAdvance(QString(static_cast<int>(nameColumn), QChar(' ')));
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(lines[i].find(names[i] + " "), 0u) << lines[i];
      EXPECT_EQ(lines[i].find("( "), nameColumn) << lines[i];
      EXPECT_EQ(metrics.horizontalAdvance(QString::fromStdString(lines[i].substr(0, nameColumn))), bracketX)
          << "drawn where the others' are: " << lines[i];
    }
  }
  const std::string plugins = Text(label("LblPlugins")->text());
  // Pads a name with blanks up to the bracket column left by the last kind checked, the .qmx list.
  auto padded = [&](std::string name) { return name + std::string(nameColumn - name.size(), ' '); };
  EXPECT_NE(plugins.find(padded("hp51master.qmx") + "( 9.99.2.0    ) / Group test plug-in\n"), std::string::npos);
  EXPECT_NE(plugins.find(padded("95aboutbox.qmx") + "( 1.06.10.19  ) / バージョン\n"), std::string::npos);
}

TEST_F(Groups, TheLogoKeepsItsMarginAndTheNotesGrow) {
  ASSERT_EQ(host.Open("95aboutbox.qmx"), "");
  QWidget* logo = Form()->findChild<QWidget*>("ImgLogo");
  QWidget* memo = Form()->findChild<QPlainTextEdit*>("MemReason");
  ASSERT_TRUE(logo && memo);
  EXPECT_FALSE(logo->size().isEmpty()) << "the logo is there";
  // Taller than the program's page needs: the test folder holds a dozen
  // test plug-ins more than the program folder, each a line of the list.
  for (int width : {800, 1200}) {
    Resize(width, 900);
    EXPECT_EQ(logo->x() + logo->width(), Form()->width() - 24) << width;
    EXPECT_EQ(memo->width(), Form()->width() - 32) << width;
    EXPECT_GT(memo->height(), 100) << width;
    int lists = std::max(Form()->findChild<QWidget*>("LblDlls")->geometry().bottom(),
                         Form()->findChild<QWidget*>("LblPlugins")->geometry().bottom());
    EXPECT_GT(memo->y(), lists) << "the notes lie below the lists";
  }
  // Restores the fixture's size before the picture is taken.
  Resize(1000, 720);
  Grab("about.png");
}

}  // namespace
