// The host's main window over the test plug-ins of tests/plugins/hostplug,
// through the real loader: what the login would have made (the value-store
// client, the bitmap loader, USER_OPERATION) is made here first. Every call
// a test plug-in gets is in the shared value HOSTPLUG_CALLS, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/commatext.h"
#include "frmroot.h"
#include "core/glyphmodule.h"
#include "hostobjects.h"
#include "core/noteboxcall.h"
#include "noteboxhook.h"
#include "widgets/plugincontrol.h"
#include "widgets/qmxpixmap.h"
#include "testsupport.h"

using namespace mirelo;
using mirelo::test::TestBinDir;
using Calls = std::vector<std::string>;

namespace {

// The value given to USER_OPERATION. The tests expect upper-case entries to match lower-case
// files, and expect only hp10first, hp30second and hp60minimal to end with buttons. A plug-in file
// not named here, such as testplug.qmx, gets no record at all.
const char* const kAllowed =
    "HP10FIRST.QMX,hp20refuse.qmx,HP30SECOND.QMX,hp40noicon.qmx,"
    "hp50other.qmx,hp60minimal.qmx,hp70single.qmx";

// QImage equality also fails on differing formats, so both sides of a picture comparison are
// brought to ARGB32 first.
QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The picture ICON of a plug-in file, read from the file.
QImage IconOf(const std::string& file) {
  // When the file cannot be read, the empty image returned never equals a button's picture, so the
  // check fails instead of dereferencing nothing.
  auto block = qmxres::ReadFromFile(TestBinDir() + file);
  return block ? Argb(ResourcePixmap(*block, "BITMAP", "ICON").toImage()) : QImage();
}

// Position of the first call equal to `call` at or after `from`; -1 when none.
int Find(const Calls& calls, const std::string& call, int from = 0) {
  // The start is clamped to the end, so a search from past the last call finds nothing and returns
  // -1 rather than forming an iterator beyond the end.
  auto it = std::find(calls.begin() + std::min<size_t>(from, calls.size()), calls.end(), call);
  return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

// True when the calls hold `wanted` in this order (others may lie between).
bool InOrder(const Calls& calls, const Calls& wanted, int from = 0) {
  for (const std::string& w : wanted) {
    // Each wanted call is looked for after the previous match. Example: wanted {A, B} in calls {B,
    // A, B} finds A at 1, then B at 2, so this is true.
    from = Find(calls, w, from);
    if (from < 0) return false;
    // Stepping past the match keeps one entry from satisfying two equal wanted calls.
    ++from;
  }
  return true;
}

// Joins the calls into one comma text for failure messages.
std::string Dump(const Calls& calls) { return ToCommaText(calls); }

class HostWindow : public ::testing::Test {
 protected:
  // A fresh folder per test means the ini file does not yet exist. That lets the close test see it
  // created.
  void SetUp() override {
    folder_ = test::FreshFolder("root");
    places_ = THostPlaces::OfProgram();
    places_.iniFile = folder_ + "root.ini";
    places_.backupFolder = folder_ + "backup/";
    // These two globals are made here in place of the login. Closing the window clears them again.
    HostValStore = std::make_unique<TValStoreCall>();
    HostValStore->SetValue("USER_OPERATION", kAllowed);
    // REPLACE_STRINGS is a comma text of pairs, each pair itself a comma text. Here it holds one
    // pair.
    HostValStore->SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"テスト", "試験"})}));
    HostBitmaps = std::make_unique<TResourceBitmap>();
    HostBitmaps->SetModule(GetGlyphModule());
    // Emptying the recorded calls makes each test's calls start at position 0.
    store_.SetValue("HOSTPLUG_CALLS", "");
  }
  void TearDown() override {
    // The window goes first. The later resets leave already-cleared globals null.
    frm_.reset();
    HostValStore.reset();
    HostBitmaps.reset();
    // The replacement list is removed from the shared store so it does not reach other tests.
    // HOSTPLUG_CALLS is emptied again by the next SetUp.
    store_.DeleteValue("REPLACE_STRINGS");
  }

  TFrmRoot& Open() {
    // The hook answers the next question with the first button. The close test shows 1 letting a
    // close go through and 2 refusing it.
    hook_.Press(1);
    frm_ = std::make_unique<TFrmRoot>(places_, clock_);
    frm_->show();
    return *frm_;
  }
  // Combined with Mark, this gives only the calls made since. Example: Mark() returns 7, a click
  // adds 4, and CallsFrom(7) returns those 4. A mark beyond the end yields an empty list.
  Calls CallsFrom(size_t mark) {
    Calls all = FromCommaText(store_.FindValue("HOSTPLUG_CALLS"));
    return Calls(all.begin() + std::min(mark, all.size()), all.end());
  }
  size_t Mark() { return FromCommaText(store_.FindValue("HOSTPLUG_CALLS")).size(); }
  // The form a plug-in made in its panel.
  QWidget* FormOf(int index) {
    QWidget* panel = PluginControl().GetPanel(index);
    // The empty name matches any child, so the panel's first direct child widget is taken as the
    // form. The result is null when the index has no panel.
    return panel ? panel->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  }

  std::string folder_;
  THostPlaces places_;
  // The fixed clock sets the day that the window title in the first test shows.
  TFixedClock clock_{TDateTimeEx::FromParts(2019, 5, 1, 9, 30)};
  TValStoreCall store_;
  // Message boxes are recorded and answered here instead of being shown.
  test::NoteboxHook hook_;
  std::unique_ptr<TFrmRoot> frm_;
};

TEST_F(HostWindow, ButtonsStandInFileOrderWithTheirTextsAndPictures) {
  TFrmRoot& frm = Open();
  EXPECT_EQ(frm.windowTitle().toStdString(), "Mirelo ( 1.06.10.19 ) 【 2019(令和1)年5月1日 】");
  TPluginControl& loader = PluginControl();
  ASSERT_EQ(loader.Count(), 3);
  // The refused plug-in leaves no gap; the lower-case group joins the bar.
  const char* captions[] = {"第一", "第二", "最小"};
  const char* hints[] = {"第一の試験画面", "第二の試験画面", ""};
  const char* files[] = {"hp10first.qmx", "hp30second.qmx", "hp60minimal.qmx"};
  for (int i = 0; i < 3; ++i) {
    QToolButton* b = loader.GetButton(i);
    EXPECT_EQ(b->text().toStdString(), captions[i]);
    EXPECT_EQ(b->toolTip().toStdString(), hints[i]) << "hints pass through the terminology replacement";
    // Buttons are 65 wide and placed 65 apart, so they abut. Example: i = 2 gives x = 7 + 130 =
    // 137.
    EXPECT_EQ(b->geometry(), QRect(7 + 65 * i, 8, 65, 41));
    EXPECT_TRUE(b->autoRaise());
    EXPECT_TRUE(b->isVisible());
    // The 20 by 20 picture a button shows must equal the ICON resource read straight from its
    // file.
    EXPECT_EQ(Argb(b->icon().pixmap(20, 20).toImage()), IconOf(files[i])) << files[i];
  }
  EXPECT_EQ(frm.findChild<QLabel*>("StbInfoText")->text().toStdString(), "Mirelo: 3 Plugin(s) loaded.");

  using State = TPluginRecord::State;
  std::map<std::string, State> states;
  // Records are keyed by bare file name so the loader's full paths do not matter.
  for (const TPluginRecord& r : loader.Records()) states[std::filesystem::path(r.file).filename()] = r.state;
  EXPECT_EQ(states["hp20refuse.qmx"], State::Refused);
  EXPECT_EQ(states["hp40noicon.qmx"], State::Failed);
  EXPECT_EQ(states["hp50other.qmx"], State::Skipped);
  EXPECT_EQ(states["hp70single.qmx"], State::Skipped);
  EXPECT_EQ(states.count("testplug.qmx"), 0u) << "not named in USER_OPERATION";
  // Another group's file and a one-item name are never loaded; a module
  // without ICON is released; a refused one stays loaded.
  EXPECT_FALSE(test::IsMapped("/hp50other.qmx"));
  EXPECT_FALSE(test::IsMapped("/hp70single.qmx"));
  EXPECT_FALSE(test::IsMapped("/hp40noicon.qmx"));
  EXPECT_TRUE(test::IsMapped("/hp20refuse.qmx"));
  EXPECT_TRUE(test::IsMapped("/hp10first.qmx"));

  // PLUGIN_READING is set while loading and cleared before the first activation.
  Calls calls = CallsFrom(0);
  // All reading-phase opens come before the first activation, and other calls may lie between
  // them.
  EXPECT_TRUE(InOrder(calls, {"hp10first.OpenPlugin(PLUGIN_READING)", "hp20refuse.OpenPlugin(PLUGIN_READING)",
                              "hp30second.OpenPlugin(PLUGIN_READING)", "hp60minimal.OpenPlugin(PLUGIN_READING)",
                              "hp10first.BeforeActive", "hp10first.GetHandle", "hp10first.AfterActive"}))
      << Dump(calls);
  // Calls made while PLUGIN_READING is set carry it in parentheses, as the OpenPlugin entries do.
  // A BeforeActive with it would mean the value was not cleared before activation.
  EXPECT_EQ(Find(calls, "hp10first.BeforeActive(PLUGIN_READING)"), -1);
  EXPECT_EQ(store_.FindValue("PLUGIN_READING"), "");

  // Every opened plug-in learnt its panel's size; the first one is shown.
  QWidget* panel = loader.GetPanel(0);
  // A 400 by 240 panel, for example, must appear as ResizePlugin(400x240) for both plug-ins that
  // were opened.
  std::string size = std::to_string(panel->width()) + "x" + std::to_string(panel->height());
  EXPECT_NE(Find(calls, "hp10first.ResizePlugin(" + size + ")"), -1) << Dump(calls);
  EXPECT_NE(Find(calls, "hp30second.ResizePlugin(" + size + ")"), -1) << Dump(calls);
  EXPECT_EQ(panel->geometry(), frm.findChild<QWidget*>("PnlBack")->rect());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(loader.GetPanel(1)->isVisible());
  EXPECT_EQ(loader.ActiveIndex(), 0);
  EXPECT_EQ(loader.ActiveHandle(), FormOf(0));
  EXPECT_TRUE(loader.GetButton(0)->isChecked());
  // The replacement stays out of the plug-ins' panels.
  EXPECT_EQ(FormOf(0)->findChild<QLineEdit*>("first")->toolTip().toStdString(), "テスト欄");
}

TEST_F(HostWindow, PressingAButtonSwitchesInTheProtocolsOrder) {
  Open();
  TPluginControl& loader = PluginControl();
  size_t mark = Mark();
  QTest::mouseClick(loader.GetButton(1), Qt::LeftButton);
  Calls calls = CallsFrom(mark);
  // A switch deactivates the old plug-in first, then asks the new one for BeforeActive, GetHandle
  // and AfterActive, in that order.
  EXPECT_EQ(calls, (Calls{"hp10first.Deactivate", "hp30second.BeforeActive", "hp30second.GetHandle",
                          "hp30second.AfterActive"}));
  EXPECT_FALSE(loader.GetPanel(0)->isVisible());
  EXPECT_TRUE(loader.GetPanel(1)->isVisible());
  EXPECT_TRUE(loader.GetButton(1)->isChecked());
  EXPECT_FALSE(loader.GetButton(0)->isChecked());
  EXPECT_EQ(loader.ActiveIndex(), 1);

  // The active one pressed again goes through the same steps.
  mark = Mark();
  QTest::mouseClick(loader.GetButton(1), Qt::LeftButton);
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp30second.Deactivate", "hp30second.BeforeActive", "hp30second.GetHandle",
                                    "hp30second.AfterActive"}));

  // A container is asked to take the focus rather than focused.
  mark = Mark();
  // Reactivating the window only asks the active plug-in IsParent. The focus then lands on the
  // form's first edit, not on the form.
  frm_->AppActivate();
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp30second.IsParent"}));
  EXPECT_EQ(frm_->focusWidget(), FormOf(1)->findChild<QLineEdit*>("first"));

  // Without GetHandle a plug-in is shown but never active.
  mark = Mark();
  QTest::mouseClick(loader.GetButton(2), Qt::LeftButton);
  // The minimal plug-in gets no calls. Only the previous one is deactivated, and nothing is active
  // afterwards.
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp30second.Deactivate"}));
  EXPECT_TRUE(loader.GetPanel(2)->isVisible());
  EXPECT_EQ(loader.ActiveIndex(), -1);
  EXPECT_EQ(loader.ActiveHandle(), nullptr);
  mark = Mark();
  QTest::mouseClick(loader.GetButton(0), Qt::LeftButton);
  // Leaving a plug-in that was never active sends it no Deactivate.
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.BeforeActive", "hp10first.GetHandle", "hp10first.AfterActive"}));
  EXPECT_EQ(frm_->focusWidget(), FormOf(0));
}

TEST_F(HostWindow, TabKeysReachTheActivePlugin) {
  TFrmRoot& frm = Open();
  // hasFocus needs an active window, so the window is activated and waited for before any key is
  // sent.
  QApplication::setActiveWindow(&frm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  auto* first = FormOf(0)->findChild<QLineEdit*>("first");
  auto* second = FormOf(0)->findChild<QLineEdit*>("second");
  first->setFocus();
  size_t mark = Mark();
  QTest::keyClick(first, Qt::Key_Tab);
  // A plain Tab reports 0 to the plug-in, and the plug-in moves the focus itself.
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.TabKeyPressed(0)"}));
  EXPECT_TRUE(second->hasFocus()) << "the plug-in moved its focus once";
  mark = Mark();
  QTest::keyClick(second, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.TabKeyPressed(1)"}));
  EXPECT_TRUE(first->hasFocus());
  mark = Mark();
  // Backtab counts as backwards, the same as Shift+Tab.
  QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.TabKeyPressed(1)"}));
}

TEST_F(HostWindow, RestoredFromMinimisedLoadsNothingAgainAndRefocuses) {
  TFrmRoot& frm = Open();
  size_t mark = Mark();
  frm.showMinimized();
  frm.showNormal();
  Calls calls = CallsFrom(mark);
  // Restoring from minimised must not open any plug-in again. It only asks the active one for its
  // handle again.
  for (const std::string& c : calls) EXPECT_EQ(c.find("OpenPlugin"), std::string::npos) << Dump(calls);
  EXPECT_NE(Find(calls, "hp10first.GetHandle"), -1) << Dump(calls);
  EXPECT_EQ(PluginControl().Count(), 3);
}

TEST_F(HostWindow, ClosingAsksThenClosesEveryPluginBeforeItsCodeGoes) {
  TFrmRoot& frm = Open();
  hook_.Press(2);
  // Clearing the hook drops messages left from opening, so exactly the close question is counted.
  hook_.Clear();
  size_t mark = Mark();
  // The refusing answer makes close return false and leaves the window shown.
  EXPECT_FALSE(frm.close());
  EXPECT_TRUE(frm.isVisible());
  ASSERT_EQ(hook_.Messages().size(), 1u);
  const test::NoteMessage& m = hook_.Messages()[0];
  EXPECT_EQ(m.kind, kNoteboxQuestion2);
  EXPECT_EQ(m.lines, (std::vector<test::NoteLine>{{"終了確認", TNoteboxCall::clRed},
                                                  {"", TNoteboxCall::clBlack},
                                                  {"終了します。よろしいですか？", TNoteboxCall::clBlack}}));
  EXPECT_EQ(m.buttons, (std::vector<std::string>{"はい", "いいえ"}));
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.GetHandle"})) << "the refused close refocuses the plug-in";

  hook_.Press(1);
  EXPECT_TRUE(frm.close());
  // An accepted close does not yet write the ini file. It exists only after the window is
  // destroyed.
  EXPECT_FALSE(std::filesystem::exists(places_.iniFile));
  mark = Mark();
  // Destroying the window sends ClosePlugin to the plug-ins that have one, in button order, and
  // then unloads them. The refused module stays mapped.
  frm_.reset();
  // The minimal plug-in has no ClosePlugin: its form went with its panel,
  // while its code was still loaded.
  EXPECT_EQ(CallsFrom(mark), (Calls{"hp10first.ClosePlugin", "hp30second.ClosePlugin"}));
  EXPECT_FALSE(test::IsMapped("/hp10first.qmx"));
  EXPECT_FALSE(test::IsMapped("/hp30second.qmx"));
  EXPECT_FALSE(test::IsMapped("/hp60minimal.qmx"));
  EXPECT_TRUE(test::IsMapped("/hp20refuse.qmx"));
  EXPECT_EQ(PluginControl().Count(), 0);
  EXPECT_EQ(PluginControl().ActiveIndex(), -1);
  EXPECT_TRUE(std::filesystem::exists(places_.iniFile)) << "the first normal close creates the ini file";
  EXPECT_EQ(HostValStore, nullptr);
  EXPECT_EQ(HostBitmaps, nullptr);
}

TEST_F(HostWindow, GrabShowsTheBarAndTheActivePanel) {
  TFrmRoot& frm = Open();
  QImage shot = frm.grab().toImage();
  // The grab is saved in the test's folder so a failed check can be looked at.
  ASSERT_TRUE(shot.save(QString::fromStdString(folder_ + "root.png")));
  QWidget* panel = PluginControl().GetPanel(0);
  QPoint centre = panel->mapTo(&frm, panel->rect().center());
  EXPECT_EQ(shot.pixelColor(centre), QColor("#2060c0")) << "the active plug-in's form";
  // The first button's picture: its coloured frame around a white square.
  QToolButton* button = PluginControl().GetButton(0);
  QRect r(button->mapTo(&frm, QPoint(0, 0)), button->size());
  int framePixels = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) framePixels += shot.pixelColor(x, y) == QColor("#2060c0");
  // More than 100 form-coloured pixels inside the first button show its picture's frame was drawn.
  EXPECT_GT(framePixels, 100);
}

// The loader alone: a before-switch callback may refuse a switch; a group
// container's loader takes its own group, with raised buttons.
TEST(PluginControl, BeforeSwitchRefusesAndGroupsStayApart) {
  TValStoreCall store;
  store.SetValue("HOSTPLUG_CALLS", "");
  QWidget host;
  QWidget bar(&host), back(&host);
  host.resize(400, 300);
  // The panel area is 400 by 240 below a 60-pixel band, so its rect differs from the host's.
  back.setGeometry(0, 60, 400, 240);
  {
    // The loader lives in this block. Its destruction at the closing brace must unload hp10first.
    TPluginControl loader;
    loader.SetButtonParent(&bar);
    loader.SetPanelParent(&back);
    ASSERT_TRUE(loader.AddPlugin(TestBinDir() + "hp10first.qmx"));
    ASSERT_TRUE(loader.AddPlugin(TestBinDir() + "hp30second.qmx"));
    // A file of another group is refused by a loader with no group name set.
    EXPECT_FALSE(loader.AddPlugin(TestBinDir() + "hp50other.qmx"));
    loader.ActivatePlugin(loader.GetButton(0));
    loader.SetOnBeforeSwitch([&](QAbstractButton*) { loader.SetProceed(false); });
    // Calls are emptied after the callback is set, so any call made by the refused switch would
    // show.
    store.SetValue("HOSTPLUG_CALLS", "");
    loader.ActivatePlugin(loader.GetButton(1));
    EXPECT_EQ(store.FindValue("HOSTPLUG_CALLS"), "");
    // With proceed set to false, no plug-in is called and the first one stays active.
    EXPECT_EQ(loader.ActiveIndex(), 0);
    EXPECT_EQ(loader.Info().Names(), (std::vector<std::string>{"DefaultPlugin,1", "defaultplugin,1"}));
    EXPECT_EQ(loader.Info().Flags(), (std::vector<std::string>{"1", "1"}));
  }
  EXPECT_FALSE(test::IsMapped("/hp10first.qmx"));
  TPluginControl masters;
  masters.SetButtonParent(&bar);
  masters.SetPanelParent(&back);
  // Named MASTERS, the loader takes only that group: hp10first is refused and hp50other is
  // accepted.
  masters.SetGroupName("MASTERS");
  EXPECT_FALSE(masters.AddPlugin(TestBinDir() + "hp10first.qmx"));
  ASSERT_TRUE(masters.AddPlugin(TestBinDir() + "hp50other.qmx"));
  // This group's buttons are raised, unlike the main bar's auto-raised ones.
  EXPECT_FALSE(masters.GetButton(0)->autoRaise());
  EXPECT_EQ(masters.GetPanel(0)->geometry(), back.rect());
  // ClosePlugins unloads the module without the loader being destroyed.
  masters.ClosePlugins();
  EXPECT_FALSE(test::IsMapped("/hp50other.qmx"));
}

}  // namespace
