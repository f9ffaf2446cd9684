// TBoardPanel: what every side panel of the planning board (order
// information, order list, colours, process properties, routing) offers
// its main form. The main form calls these; a panel that changes jobs asks
// the main form to reload the panels, broadcast the selection, take an undo
// snapshot and repaint the board (TFrmMain's public operations).
#pragma once

class QWidget;

namespace mirelo {

class TLinkNode;

class TBoardPanel {
 public:
  virtual ~TBoardPanel() = default;
  // The selected job changed (null: none). `sender` is the form that
  // changed it, the main form or a panel; a panel ignores its own changes.
  // The job stays valid until the next SelectJob or ReloadPanel.
  virtual void SelectJob(QWidget* sender, TLinkNode* job) = 0;
  // The board's data were reloaded (or replaced by undo): nothing a panel
  // kept of the old ones is valid any more.
  virtual void ReloadPanel() = 0;
  virtual void RepaintPanel() = 0;
};

}  // namespace mirelo
