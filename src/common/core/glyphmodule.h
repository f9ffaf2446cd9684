// The picture library glyphpack.so, loaded from the folder of the calling
// module (once per module, kept until the module goes) and asked for the
// module from which pictures and cursors are loaded by name.
#pragma once

extern "C" {
// The entry point of glyphpack.so: its own module handle (a dlopen handle).
typedef void* (*TGetGlyphModule)();
}

namespace mirelo {

// The glyph module for TResourceBitmap::SetModule; nullptr when glyphpack.so
// or its entry point is missing, in which case a screen must not start: its
// pictures would be missing.
void* GetGlyphModule();

}  // namespace mirelo
