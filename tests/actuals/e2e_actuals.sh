#!/usr/bin/env bash
# The actual-results screen in the real program under a virtual X display:
# after the login its button "実績入力" is in the host's bar, pressing it
# shows the screen with the work list of the first resource on the actuals
# fixture (the program's wall clock stopped at 2026-12-14 09:00 with
# libfaketime, FAKETIME_LIB from ctest), the current
# work drawn selected; the mouse over a work shows its hint. The picture
# stays as t/e2e/actuals.png of the test program folder.
# It runs a copy of the program folder with this plug-in as the only one,
# in t/e2e_actuals/prog, with a data file of its own (password "mirelo").
# Usage: e2e_actuals.sh BIN_FOLDER TESTBIN_FOLDER FIXTURE_SQL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_actuals "$1" "$2"
copy_program "$bin" "$out/prog" 60actuals.qmx
{
  cat "$3"
  echo "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('R9', 1, 3, 33023, '外注塗装');"
  old_password_sql
} >"$out/data.sql"
(cd "$out/prog" && ./mkdata MIRELO.DAT "$out/data.sql")

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then the screen's button; the job grid of the
# screen below it: work 1 of row 1 (S01, the current work), work 3 of row 3
# (S13, a work of the resource: marked) and work 2 of row 3 (S12, another
# resource's).
xdotool mousemove --window "$main" 120 28 click 1
wait_pixel "$main" 660 180 "#cde1f9" || fail "the screen shows no current work"
[ "$(window_pixel "$main" 985 322)" = "#e4f4ea" ] || fail "the work S13 is not drawn marked"
[ "$(window_pixel "$main" 825 322)" = "#ffffff" ] || fail "the work S12 is not drawn plain"
xdotool mousemove --window "$main" 750 300
kept_shot actuals

exit_program
echo "the actual-results screen: $keep/actuals.png"
