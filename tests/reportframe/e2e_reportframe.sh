#!/usr/bin/env bash
# The report form in the real program under a virtual X display: after the
# login, "各種帳票" shows the reports' container with the test report
# reportplug.qmx (a page per order, each with a band of its own colour) as
# its first screen, which builds at its first activation and shows page 1;
# Page Down shows page 2, a notch of the wheel over the preview scrolls it.
# The picture stays as t/e2e/reportframe.png of the test program folder.
# It runs a copy of the program folder with the reports' container and the
# test report as the only plug-ins, in t/e2e_reportframe/prog, on the report
# shop (password "mirelo"), the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_reportframe.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_reportframe "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$testbin/reportplug.qmx"
{
  # The report shop of the plug-in tests, taken from its header.
  sed -n '/kReportShop = R"(/,/^)";/p' "$here/../support/reportshop.h" | sed '1d;$d'
  old_password_sql
} >"$out/data.sql"
grep -q "INSERT INTO T_ORDER" "$out/data.sql" || { echo "FAILED: no report shop" >&2; exit 1; }
(cd "$out/prog" && ./mkdata MIRELO.DAT "$out/data.sql")

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票. Page 1's band is orange, page
# 2's light blue; just above a band the page is white, until a notch of
# the wheel (24 pixels) moves the band up over it.
band_x=600 band_y=230 above_y=195
xdotool mousemove --window "$main" 120 28 click 1
wait_pixel "$main" "$band_x" "$band_y" "#ffc000" || fail "the report shows no page 1"
press "$main" Next
wait_pixel "$main" "$band_x" "$band_y" "#80c0ff" || fail "Page Down shows no page 2"
[ "$(window_pixel "$main" "$band_x" "$above_y")" = "#ffffff" ] || fail "no white above the band"
xdotool mousemove --window "$main" "$band_x" 500 click 5
wait_pixel "$main" "$band_x" "$above_y" "#80c0ff" || fail "a wheel notch does not scroll the page"
kept_shot reportframe

exit_program
echo "the report form: $keep/reportframe.png"
