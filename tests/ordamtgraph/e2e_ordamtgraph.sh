#!/usr/bin/env bash
# The amount graph by order in the real program under a virtual X display,
# on a shopgen shop of 2,000 open jobs with their history: after the login,
# "各種グラフ" shows the graphs' container with "金額その２" as its only
# screen, which lists every order with a line at its first activation and
# shows the first one's grids; a word typed into the search field and Enter
# twice (to the reload button, which it presses) lists the orders that hold
# it. The pictures stay as t/e2e/ordamtgraph_first.png and
# t/e2e/ordamtgraph.png (after the search) of the test program folder. It
# runs a copy of the program folder with the graphs' container and this
# graph as the only plug-ins, in t/e2e_ordamtgraph/prog, the wall clock
# stopped at 2026-12-14 09:00.
# Usage: e2e_ordamtgraph.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_ordamtgraph
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog" 70graphmenu.qmx
cp -p "$bin/73ordamtgraph.qmx" "$out/prog/"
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
settled_shot "$out/ordamtgraph_first.png"
cp "$out/ordamtgraph_first.png" "$keep/ordamtgraph_first.png"

# The search field (1280 x 800: the form starts 114 pixels down), a part of
# the order numbers, Enter to the reload button and Enter on it.
xdotool mousemove --window "$main" 100 152 click 1
sleep 1
xdotool type --delay 20 "0001"
xdotool key Return
sleep 1
xdotool key Return
sleep 3
settled_shot "$out/ordamtgraph.png"
cp "$out/ordamtgraph.png" "$keep/ordamtgraph.png"
cmp -s "$out/ordamtgraph_first.png" "$out/ordamtgraph.png" && fail "the search changed nothing"

xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
echo "the amount graph by order: $keep/ordamtgraph.png"
