// TERASEBKKiller and its list TERASEBKKillers: the background-erase
// suppression that every main form attaches at creation and detaches at
// destruction. Qt widgets have no separate erase step before painting, so
// there is nothing to suppress: the classes keep their interface and their
// attach/detach bookkeeping (which controls a form would have covered) and
// change nothing in the widgets.
#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace mirelo {

class TERASEBKKiller {
 public:
  TERASEBKKiller() = default;
  virtual ~TERASEBKKiller() { ResetKill(); }
  TERASEBKKiller(const TERASEBKKiller&) = delete;
  TERASEBKKiller& operator=(const TERASEBKKiller&) = delete;

  // Attaches to the control; nothing when already attached.
  void SetKill(QWidget* control);
  void ResetKill();
  bool Attached() const { return attached_; }
  // The attached control; null when detached or when it is gone.
  QWidget* Control() const { return control_; }

 private:
  QPointer<QWidget> control_;
  bool attached_ = false;
};

class TERASEBKKillers {
 public:
  TERASEBKKillers() = default;
  virtual ~TERASEBKKillers() { ResetKill(); }
  TERASEBKKillers(const TERASEBKKillers&) = delete;
  TERASEBKKillers& operator=(const TERASEBKKillers&) = delete;

  // One killer for the form, then one for each of its widgets
  // (formcomponents.h) in order, except those whose class is exactly a list
  // widget, a date or time edit or a status bar (subclasses with a class
  // name of their own are attached) and any multi-line text edit.
  void SetKill(QWidget* form);
  // Detaches and deletes every killer, in list order.
  void ResetKill();
  const std::vector<std::unique_ptr<TERASEBKKiller>>& Killers() const { return killers_; }

 private:
  std::vector<std::unique_ptr<TERASEBKKiller>> killers_;
};

}  // namespace mirelo
