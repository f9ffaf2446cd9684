// The entry points of a plug-in module (*.qmx), shared by the loader and the
// plug-ins. The loader binds each by name where it needs it; only OpenPlugin
// is required. Window handles are QWidget* passed as void*.
#pragma once
#include <cstdint>

extern "C" {

// app: the host's main window; panel: the widget that is to hold the
// plug-in's form. Nonzero when the plug-in made its form.
typedef int32_t (*TOpenPlugin)(void* app, void* panel);
typedef void (*TClosePlugin)();
typedef void (*TResizePlugin)(int32_t width, int32_t height);
// The plug-in's form, null when it has none.
typedef void* (*TGetHandle)();
typedef void (*TBeforeActive)();
typedef void (*TAfterActive)();
typedef void (*TDeactivate)();
// shift: 1 when Shift was held, else 0. The result is not used by the host.
typedef int32_t (*TTabKeyPressed)(int32_t shift);
// Exported by a container: it passes the focus to its own active child.
typedef void (*TIsParent)();
}
