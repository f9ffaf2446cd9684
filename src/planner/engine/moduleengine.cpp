#include "engine/moduleengine.h"

#include "engine/schedulingengine.h"
#include "model/undocontrol.h"

namespace mirelo {

namespace {

// Members are made in this order and destroyed in the reverse one.
struct TModuleState {
  TSchedulingEngine engine;
  TUndoControl undo;
};

TModuleState& State() {
  static TModuleState state;
  return state;
}

}  // namespace

TSchedulingEngine& ModuleEngine() { return State().engine; }
TUndoControl& ModuleUndo() { return State().undo; }

}  // namespace mirelo
