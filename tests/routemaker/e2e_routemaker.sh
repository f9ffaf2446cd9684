#!/usr/bin/env bash
# The routing screen in the real program under a virtual X display, driven
# with xdotool: log in, press "工順作成" (the second button of the bar): the
# order lines of a shopgen shop of 2,000 jobs and the step matrix of the
# current line; type a search word, press 検索, click the second line of the
# result. The program's wall clock is stopped at 2026-12-14 09:00 with
# libfaketime (FAKETIME_LIB from ctest). It runs a copy of the program
# folder in t/e2e_routemaker/prog of the test program folder; the
# screenshots join the host's in t/e2e/ (routemaker-*.png).
# Usage: e2e_routemaker.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_routemaker
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog" 30routemaker.qmx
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

# The bar: the close button, then 工順作成 (the only plug-in of the copy). The screen
# lies under the bar (57 px); its list's first data row (the current line,
# drawn selected) 28 px under the list's header.
xdotool mousemove --window "$main" 120 28 click 1
list_x=40
row1_y=$((57 + 54 + 28 + 22))
row2_y=$((row1_y + 28))
wait_pixel "$main" "$list_x" "$row1_y" "#cde1f9" || { settled_shot "$out/routemaker-failed.png"; fail "the list shows no current line"; }
xdotool mousemove --window "$main" 700 20
settled_shot "$out/routemaker-list.png"
cp "$out/routemaker-list.png" "$keep/"

# A search word: the lines of the product EZ-857.
xdotool mousemove --window "$main" 100 $((57 + 35)) click 1
xdotool type --delay 20 -- "EZ-857"
xdotool key Return Return
sleep 1
xdotool mousemove --window "$main" 700 20
settled_shot "$out/routemaker-search.png"
cp "$out/routemaker-search.png" "$keep/"

# The second line of the result becomes current and shows its routing.
xdotool mousemove --window "$main" "$list_x" "$row2_y" click 1
wait_pixel "$main" "$list_x" "$row2_y" "#cde1f9" || fail "the second line is not current"
xdotool mousemove --window "$main" 700 20
settled_shot "$out/routemaker-line.png"
cp "$out/routemaker-line.png" "$keep/"

xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
echo "the routing screen: $keep/routemaker-*.png"
