// The planning board's scheduling engine and undo history, one of each per
// module that links the engine.
#pragma once

namespace mirelo {

class TSchedulingEngine;
class TUndoControl;

// Both are made together on first use, the engine before the undo history,
// and destroyed when the module is unloaded, the undo history (with its
// snapshot files) before the engine. The engine reads the computer's clock.
TSchedulingEngine& ModuleEngine();
TUndoControl& ModuleUndo();

}  // namespace mirelo
