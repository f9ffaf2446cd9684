// The plug-in frame from the host's side: frameplug.qmx, a screen built on
// the frame (tests/plugins/frameplug), loaded through the real loader beside
// a host test plug-in and switched to and fro as the host's bar does. Every
// hook its form gets is in the shared value FRAMEPLUG_CALLS, in order.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/commatext.h"
#include "core/pluginapi.h"
#include "core/valstorecall.h"
#include "pluginhost.h"
#include "testsupport.h"
#include "widgets/plugincontrol.h"

using namespace mirelo;
using mirelo::test::TestBinDir;
using Calls = std::vector<std::string>;

namespace {

// The two stamps the frame's form watches, in the order StampsMoved names them when both have
// moved.
const char* const kWatched = "T_ORDER_CHANGED,T_MNFINFO_CHANGED";

bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// Each test starts with the shared values cleared and the host window shown and active, so the
// focus checks see the form's controls; TearDown unloads every plug-in so the next test loads
// afresh.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value store outlives a test, so calls, failure switches and stamps left by an earlier
    // test are removed first.
    test::DeleteValues(store, {"FRAMEPLUG_CALLS", "FRAMEPLUG_FAIL", "PLUGIN_READING", "T_ORDER_CHANGED",
                               "T_MNFINFO_CHANGED", "M_RESOURCE_CHANGED", "HOSTPLUG_CALLS"});
    ASSERT_TRUE(host.Show(400, 300, 60));
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  }
  void TearDown() override { host.loader.ClosePlugins(); }

  // The frame's screen and a second one to switch to, sized as the host does.
  bool Load() {
    // The frame's module must be loaded first: Form and Entry look only at index 0, and index 1 is
    // the screen switched to.
    if (!host.loader.AddPlugin(TestBinDir() + "frameplug.qmx")) return false;
    if (!host.loader.AddPlugin(TestBinDir() + "hp10first.qmx")) return false;
    host.ResizePanels();
    return true;
  }
  void Show(int index) { host.Activate(index); }
  // The hooks called since the last look, without the size changes.
  Calls Hooks() {
    // Each look empties FRAMEPLUG_CALLS, so it returns only the hooks since the one before;
    // ResizeTo entries are dropped as they come with any sizing.
    Calls all = FromCommaText(store.FindValue("FRAMEPLUG_CALLS"));
    store.SetValue("FRAMEPLUG_CALLS", "");
    Calls hooks;
    std::copy_if(all.begin(), all.end(), std::back_inserter(hooks),
                 [](const std::string& c) { return !StartsWith(c, "ResizeTo"); });
    return hooks;
  }
  // Null once the panel is gone or holds no form of that name.
  QWidget* Form() { return host.loader.GetPanel(0) ? host.loader.GetPanel(0)->findChild<QWidget*>("TFrmFrame") : nullptr; }
  QWidget* Focused() { return QApplication::focusWidget(); }
  std::string FocusedName() { return Focused() ? Focused()->objectName().toStdString() : "(none)"; }
  template <class F>
  F Entry(const char* name) {
    // The export of module 0 of that name, cast to the given function type; a missing export gives
    // null.
    return reinterpret_cast<F>(dlsym(host.loader.GetModule(0), name));
  }

  TValStoreCall store;
  test::TPluginHost host;
};

}  // namespace

TEST_F(Frame, TheHostsCallsReachTheHooksInItsOrder) {
  // While PLUGIN_READING is set, loading reaches the form only through its sizing, and it records
  // no radio click as the form sets itself up.
  store.SetValue("PLUGIN_READING", "PLUGIN_READING");
  ASSERT_TRUE(Load());
  Calls sizes = FromCommaText(store.FindValue("FRAMEPLUG_CALLS"));
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), "ResizeTo(400x240)");
  EXPECT_EQ(Hooks(), Calls{}) << "the form's radios were quiet while it was built";
  // Cleared before the first activation, so that activation reports both stamps.
  store.SetValue("PLUGIN_READING", "");

  Show(0);
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(host.loader.ActiveHandle(), Form());
  EXPECT_EQ(Form()->geometry(), QRect(0, 0, 400, 240));
  EXPECT_EQ(FocusedName(), "EdtSecond") << "its active control";
  // A first activation has seen no stamp yet, so both watched stamps count as moved, then the two
  // activation hooks follow in order.
  EXPECT_EQ(Hooks(), (Calls{"StampsMoved(" + std::string(kWatched) + ")", "BeforeActivation", "AfterActivation"}));

  Show(1);
  Show(0);
  // Switching away deactivates; coming back with no stamp changed reloads nothing.
  EXPECT_EQ(Hooks(), (Calls{"Deactivated", "BeforeActivation", "AfterActivation"}));

  QTest::mouseClick(Form()->findChild<QWidget*>("RBtnB"), Qt::LeftButton);
  // A click on the radio already checked is reported again.
  QTest::mouseClick(Form()->findChild<QWidget*>("RBtnB"), Qt::LeftButton);
  EXPECT_EQ(Hooks(), (Calls{"RadioClick(RBtnB)", "RadioClick(RBtnB)"}));

  host.loader.ClosePlugins();
  EXPECT_EQ(Hooks(), Calls{"Destroyed"});
  // Closing the plug-ins destroys the form and unmaps its module.
  EXPECT_FALSE(test::IsMapped("/frameplug.qmx"));
}

// One activation per row, after the row's action: the stamps the form was
// told had moved ("-": it skipped the watch and BeforeActivation).
TEST_F(Frame, ActivationReloadsOnceForEachForeignChange) {
  ASSERT_TRUE(Load());
  // Gives a closure, so the store is written when the row's action runs, not while the table is
  // built.
  auto set = [this](const char* key, const char* value) { return [=, this] { store.SetValue(key, value); }; };
  auto save = [this] { QTest::mouseClick(Form()->findChild<QPushButton*>("BtnSave"), Qt::LeftButton); };
  struct Row {
    const char* what;
    std::function<void()> action;
    std::string moved;
  };
  // Own saves, changes to stamps the form does not watch, and a stamp seen already give no reload;
  // any other change of a watched stamp does, even to an earlier time; changes made while the host
  // loads wait until loading ends.
  const std::vector<Row> rows = {
      {"while the host loads", set("PLUGIN_READING", "PLUGIN_READING"), "-"},
      {"first look after loading", set("PLUGIN_READING", ""), kWatched},
      {"nothing moved", [] {}, ""},
      {"another module stamped the orders", set("T_ORDER_CHANGED", "20261214093000"), "T_ORDER_CHANGED"},
      {"seen already", [] {}, ""},
      {"the screen's own save", save, ""},
      {"its own save again", save, ""},
      {"a stamp set back", set("T_ORDER_CHANGED", "20261201000000"), "T_ORDER_CHANGED"},
      {"foreign job stamp, then own save", [&] { set("T_MNFINFO_CHANGED", "20261214093000")(); save(); },
       "T_MNFINFO_CHANGED"},
      {"a table it does not show", set("M_RESOURCE_CHANGED", "20261214110000"), ""},
      {"moved while the host loads", [&] { set("PLUGIN_READING", "1")(); set("T_ORDER_CHANGED", "20261215080000")(); },
       "-"},
      {"after loading", set("PLUGIN_READING", ""), "T_ORDER_CHANGED"},
  };
  for (const Row& row : rows) {
    row.action();
    Show(1);
    // Drops the Deactivated hook of the switch away, so only the return to the form is judged.
    Hooks();
    Show(0);
    Calls hooks = Hooks();
    Calls reloads;
    for (const std::string& c : hooks)
      if (StartsWith(c, "StampsMoved")) reloads.push_back(c);
    const bool activated = std::find(hooks.begin(), hooks.end(), "BeforeActivation") != hooks.end();
    // While loading, the activation is skipped as a whole: no watch, no BeforeActivation.
    if (row.moved == "-") {
      EXPECT_TRUE(reloads.empty() && !activated) << row.what << ": " << ToCommaText(hooks);
    } else {
      EXPECT_TRUE(activated) << row.what;
      EXPECT_EQ(reloads, row.moved.empty() ? Calls{} : Calls{"StampsMoved(" + row.moved + ")"}) << row.what;
    }
  }
  // The stamp left by the last of the screen's three saves in the rows above.
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED"), "20261214100200") << "the third save of the screen";
}

TEST_F(Frame, TabMovesWithinTheFormBothWays) {
  ASSERT_TRUE(Load());
  Show(0);
  ASSERT_EQ(FocusedName(), "EdtSecond");
  struct Step {
    int shift;
    const char* focused;
  };
  // Forward runs EdtSecond, BtnSave, RBtnA, RBtnB, EdtFirst; shift 1 walks back the same way.
  for (const Step& step : {Step{0, "BtnSave"}, Step{0, "RBtnA"}, Step{0, "RBtnB"}, Step{0, "EdtFirst"},
                           Step{1, "RBtnB"}, Step{1, "RBtnA"}}) {
    // True when the form took the key.
    EXPECT_TRUE(host.loader.ForwardTabKey(step.shift));
    EXPECT_EQ(FocusedName(), step.focused) << "after Tab with shift " << step.shift;
  }
  Hooks();
  host.loader.ForwardTabKey(1);
  // The form's hook is told of each Tab the host forwards, with its shift.
  EXPECT_EQ(Hooks(), Calls{"TabKey(1)"});
  // The host gives the form back its focus where it was.
  Show(1);
  Show(0);
  // The last Tab above went back from RBtnA to BtnSave, and activation puts the focus there again,
  // not on the first control EdtSecond.
  EXPECT_EQ(FocusedName(), "BtnSave");
}

// Every screen gets the shared Enter rule from the frame: Enter moves on in
// an edit and presses a focused button.
TEST_F(Frame, EnterMovesOnAndPressesTheFocusedButton) {
  ASSERT_TRUE(Load());
  Show(0);
  ASSERT_EQ(FocusedName(), "EdtSecond");
  Hooks();
  // Enter in an edit moves focus on without calling any hook.
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(FocusedName(), "BtnSave");
  EXPECT_EQ(Hooks(), Calls{});
  // Enter on the focused button presses it; the rest of the Saved entry varies, so only its start
  // is checked.
  QTest::keyClick(Focused(), Qt::Key_Return);
  const Calls hooks = Hooks();
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_TRUE(StartsWith(hooks[0], "Saved")) << hooks[0];
}

TEST_F(Frame, HostDeletingThePanelFirstLeavesNothingDangling) {
  ASSERT_TRUE(Load());
  Show(0);
  Hooks();
  delete host.loader.GetPanel(0);
  // Deleting the panel destroys the form with it, and the form's Destroyed hook still runs.
  EXPECT_EQ(Hooks(), Calls{"Destroyed"});
  // With the form gone, every entry point does nothing and calls no hook; GetHandle gives null and
  // TabKeyPressed 0.
  EXPECT_EQ(Entry<TGetHandle>("GetHandle")(), nullptr);
  Entry<TBeforeActive>("BeforeActive")();
  Entry<TAfterActive>("AfterActive")();
  Entry<TDeactivate>("Deactivate")();
  Entry<TResizePlugin>("ResizePlugin")(10, 10);
  EXPECT_EQ(Entry<TTabKeyPressed>("TabKeyPressed")(1), 0);
  Show(1);
  Show(0);
  // The host's later activation finds no form to hand over.
  EXPECT_EQ(host.loader.ActiveHandle(), nullptr);
  EXPECT_EQ(Hooks(), Calls{});
  host.loader.ClosePlugins();
  EXPECT_FALSE(test::IsMapped("/frameplug.qmx"));
}

TEST_F(Frame, ClosedFormsGoAndAReopenedOneLoadsAgain) {
  ASSERT_TRUE(Load());
  Show(0);
  Hooks();
  // ClosePlugin destroys the form; a second call has nothing to destroy and logs nothing.
  Entry<TClosePlugin>("ClosePlugin")();
  EXPECT_EQ(Hooks(), Calls{"Destroyed"});
  EXPECT_EQ(Entry<TGetHandle>("GetHandle")(), nullptr);
  Entry<TClosePlugin>("ClosePlugin")();
  EXPECT_EQ(Hooks(), Calls{});

  auto* panel = new QWidget(host.back);
  panel->resize(300, 200);
  panel->show();
  auto open = Entry<TOpenPlugin>("OpenPlugin");
  // OpenPlugin builds a form in the given panel and returns 1; while one exists it returns 0.
  ASSERT_EQ(open(&host.window, panel), 1);
  EXPECT_EQ(open(&host.window, panel), 0) << "one form at a time";
  EXPECT_EQ(Entry<TGetHandle>("GetHandle")(), panel->findChild<QWidget*>("TFrmFrame"));
  Entry<TBeforeActive>("BeforeActive")();
  EXPECT_EQ(Hooks(), (Calls{"StampsMoved(" + std::string(kWatched) + ")", "BeforeActivation"}))
      << "a new form has seen no stamp yet";
  host.loader.ClosePlugins();
  EXPECT_EQ(Hooks(), Calls{"Destroyed"});
  // Closing the plug-ins removes the reopened form from the host's panel as well.
  EXPECT_EQ(panel->findChild<QWidget*>("TFrmFrame"), nullptr);
  EXPECT_FALSE(test::IsMapped("/frameplug.qmx"));
}

TEST_F(Frame, FailuresStayInsideTheModule) {
  // With "reload", activation loses BeforeActivation but AfterActivation still comes, and Tab is
  // still handled.
  store.SetValue("FRAMEPLUG_FAIL", "reload");
  ASSERT_TRUE(Load());
  Show(0);
  EXPECT_EQ(Hooks(), (Calls{"StampsMoved(" + std::string(kWatched) + ")", "AfterActivation"}));
  EXPECT_TRUE(host.loader.ForwardTabKey(0));
  host.loader.ClosePlugins();
  EXPECT_EQ(Hooks(), (Calls{"TabKey(0)", "Destroyed"}));

  // With "form", OpenPlugin returns 0, so AddPlugin fails and keeps that reason in its records; no
  // form was built, so no hook ran.
  store.SetValue("FRAMEPLUG_FAIL", "form");
  TPluginControl second;
  second.SetButtonParent(host.bar);
  second.SetPanelParent(host.back);
  EXPECT_FALSE(second.AddPlugin(TestBinDir() + "frameplug.qmx"));
  ASSERT_FALSE(second.Records().empty());
  EXPECT_EQ(second.Records().back().reason, "OpenPlugin returned 0");
  EXPECT_EQ(Hooks(), Calls{});
  // Cleared so the failure switch reaches no later load.
  store.SetValue("FRAMEPLUG_FAIL", "");
}
