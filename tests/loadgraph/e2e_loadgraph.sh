#!/usr/bin/env bash
# The load graph in the real program under a virtual X display, on a
# shopgen shop of 2,000 planned open jobs: after the login, "各種グラフ"
# shows the graphs' container with "負荷グラフ" as its only screen, which
# loads at its first activation for the month from the day and draws the
# total and the resource grids with their bars and the first resource's
# order lines; a click on the second resource row fills the detail grid
# with that resource's lines. The pictures stay as t/e2e/loadgraph.png
# (after the click) and t/e2e/loadgraph_first.png of the test program
# folder. It runs a copy of the program folder with the graphs' container
# and this graph as the only plug-ins, in t/e2e_loadgraph/prog, the wall
# clock stopped at 2026-12-14 09:00.
# Usage: e2e_loadgraph.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_loadgraph
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog" 70graphmenu.qmx
cp -p "$bin/71loadgraph.qmx" "$out/prog/"
old_password_sql >"$out/password.sql"
make_shop_data "$out/prog" "$testbin/shopgen" 2000 20261214 "$out/password.sql"

cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
export FAKETIME="2026-12-14 09:00:00" DONT_FAKE_MONOTONIC=1
export LSAN_OPTIONS="suppressions=$here/../host/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
source "$here/../host/e2e_lib.sh"
start_display

LD_PRELOAD=$FAKETIME_LIB ./mirelo &
first=$!
started+=("$first")
login=$(wait_window "$first" "ログイン") || fail "no login window"
timeout 10 xdotool windowfocus --sync "$login"
xdotool type --delay 20 "mirelo"
press "$login" Return space
main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"

# The bar: the close button, then 各種グラフ, whose first screen is the graph.
xdotool mousemove --window "$main" 120 28 click 1
sleep 5
settled_shot "$out/loadgraph_first.png"
cp "$out/loadgraph_first.png" "$keep/loadgraph_first.png"

# The second resource row (1280 x 800: the resource grid's first row starts
# about 335 pixels down, each row 60 high).
xdotool mousemove --window "$main" 100 425 click 1
sleep 2
settled_shot "$out/loadgraph.png"
cp "$out/loadgraph.png" "$keep/loadgraph.png"
cmp -s "$out/loadgraph_first.png" "$out/loadgraph.png" && fail "the click on the resource row changed nothing"

xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
echo "the load graph: $keep/loadgraph.png"
