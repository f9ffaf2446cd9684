// What a flag cell of the order and line grids shows: the index of its
// picture in the column's image list, or none. The grids keep the stored
// digits; the pictures follow the value, and a disabled grid shows its
// grey picture instead.
#pragma once
#include <string>

namespace mirelo::orderentry {

enum class TFlagColumn { RLT_FG, STS_FG, IND_FG };

// -1 for no picture. An empty cell shows none; any other is read as a
// number (0 when it is none). RLT_FG: picture 1 for the kinds 1 and 2 (the
// values 1 to 3), none for kind 0 (0, the held 4, anything else). STS_FG
// 0..2 and IND_FG 0..1: the picture of the value, the second-to-last one
// for any other value. Whatever is shown, a disabled grid shows the last
// picture of the `count`.
int FlagPicture(TFlagColumn column, const std::string& cell, int count, bool enabled);

}  // namespace mirelo::orderentry
