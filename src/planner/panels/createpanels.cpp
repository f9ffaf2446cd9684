// The board's side panels and its routing pane, made at the board's first
// showing and placed in their slots; each is owned by the main form.
#include "frmmain.h"
#include "panels/colorpanel.h"
#include "panels/orderinfopanel.h"
#include "panels/orderlistpanel.h"
#include "panels/propertiespanel.h"
#include "panels/routingpane.h"

namespace mirelo {

void TFrmMain::CreatePanels() {
  if (PanelHost(TPanelSlot::List)->layout() != nullptr) return;
  auto* info = new TFrm1(*this);
  AddPanel(TPanelSlot::Info, info, info);
  auto* list = new TFrm2(*this);
  AddPanel(TPanelSlot::List, list, list);
  auto* colors = new TFrm3(*this);
  AddPanel(TPanelSlot::Colors, colors, colors);
  auto* properties = new TFrm4(*this);
  AddPanel(TPanelSlot::Properties, properties, properties);
  auto* routing = new TFrmB(*this);
  AddPanel(TPanelSlot::Routing, routing, routing);
}

}  // namespace mirelo
