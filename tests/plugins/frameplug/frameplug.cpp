// A screen built on the plug-in frame the way the deliverable screens are:
// its form watches two change stamps, and records every hook it gets, in
// order, in the shared value FRAMEPLUG_CALLS. Its 保存 button stands for a
// save of its own: it stamps T_MNFINFO_CHANGED on a clock that starts at
// 2026-12-14 10:00 and moves one minute per save. The shared
// value FRAMEPLUG_FAIL makes it fail: "form" in its constructor, "reload" in
// its reload.
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/transradio.h"
#include "core/clock.h"
#include "core/commatext.h"
#include "widgets/pluginframe.h"

namespace {

class TFrmFrame : public mirelo::TPluginForm {
 public:
  explicit TFrmFrame(QWidget* parent)
      : TPluginForm(parent, {"T_ORDER_CHANGED", "T_MNFINFO_CHANGED"}),
        clock_(mirelo::TDateTimeEx::FromParts(2026, 12, 14, 10, 0)) {
    setObjectName("TFrmFrame");
    if (Store().FindValue("FRAMEPLUG_FAIL") == "form") throw std::runtime_error("form");
    Edit("EdtFirst", 20);
    auto* second = Edit("EdtSecond", 60);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName("BtnSave");
    save->setGeometry(20, 100, 80, 26);
    connect(save, &QPushButton::clicked, this, [this] {
      Log("Saved", PublishStamp("T_MNFINFO_CHANGED", clock_.Now()));
      clock_.Set(clock_.Now().AddMinutes(1));
    });
    // As a form's description gives them: the first radio starts checked,
    // with its click handler already set.
    Radio("RBtnA", 140)->SetChecked(true);
    Radio("RBtnB", 160);
    SetActiveControl(second);
  }
  ~TFrmFrame() override { Log("Destroyed"); }

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override {
    Log("StampsMoved", mirelo::ToCommaText(moved));
    if (Store().FindValue("FRAMEPLUG_FAIL") == "reload") throw std::runtime_error("reload");
  }
  void BeforeActivation() override { Log("BeforeActivation"); }
  void AfterActivation() override { Log("AfterActivation"); }
  void Deactivated() override { Log("Deactivated"); }
  void ResizeTo(int width, int height) override {
    Log("ResizeTo", std::to_string(width) + "x" + std::to_string(height));
    TPluginForm::ResizeTo(width, height);
  }
  int32_t TabKey(bool shift) override {
    Log("TabKey", shift ? "1" : "0");
    return TPluginForm::TabKey(shift);
  }

 private:
  void Log(const std::string& call, const std::string& args = "") {
    std::vector<std::string> calls = mirelo::FromCommaText(Store().FindValue("FRAMEPLUG_CALLS"));
    calls.push_back(call + (args.empty() ? "" : "(" + args + ")"));
    Store().SetValue("FRAMEPLUG_CALLS", mirelo::ToCommaText(calls));
  }
  QLineEdit* Edit(const char* name, int y) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(20, y, 120, 24);
    return edit;
  }
  mirelo::TTransRadio* Radio(const char* name, int y) {
    auto* radio = new mirelo::TTransRadio(this);
    radio->setObjectName(name);
    radio->SetCaption(name);
    radio->move(20, y);
    radio->OnClick = [this](mirelo::TTransRadio& r) { Log("RadioClick", r.objectName().toStdString()); };
    return radio;
  }

  mirelo::TFixedClock clock_;
};

}  // namespace

MIRELO_PLUGIN_ENTRY_POINTS(TFrmFrame)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
MIRELO_PLUGIN_AFTER_ACTIVE()
