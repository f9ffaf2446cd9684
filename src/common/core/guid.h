// New identifiers in the registry text form of a GUID, upper case and braced:
// "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}". The board gives every job that
// splitting makes a link group of its own with one, and the actual-results
// screen its unplanned jobs.
#pragma once
#include <string>

namespace mirelo {

// A random (version 4) GUID from the system's random source, so that two
// calls, also in two processes, never give the same text.
std::string NewGuidText();

}  // namespace mirelo
