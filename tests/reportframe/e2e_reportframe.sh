#!/usr/bin/env bash
# The report form in the real program under a virtual X display: after the
# login, "各種帳票" shows the reports' container with the test report
# reportplug.qmx (a page per order, each with a band of its own colour) as
# its first screen, which builds at its first activation and shows page 1;
# Page Down shows page 2, a notch of the wheel over the preview scrolls it.
# Then printing with no printer set up: the dialog's PDF file target, an
# empty file name refused, the report's pages in a PDF file, and a file the
# printer cannot start. The pictures stay as t/e2e/reportframe*.png of the
# test program folder.
# It runs a copy of the program folder with the reports' container and the
# test report as the only plug-ins, in t/e2e_reportframe/prog, on the report
# shop (password "mirelo"), the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_reportframe.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
chattr -a "$2/t/e2e_reportframe/locked.pdf" 2>/dev/null || true  # left by a run cut short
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

# Printing with no printer set up: 印刷 offers a PDF file. An empty file
# name is refused by the dialog itself; a file name given prints every
# page into that file.
print_dialog() {
  xdotool mousemove --window "$main" 659 133 click 1
  dialog=$(wait_window "$first" "印刷" 30) || fail "印刷 shows no dialog"
}
file_name() {  # the dialog's output file name replaced, then its print button
  local windows
  press "$dialog" alt+f
  press "$dialog" ctrl+a BackSpace
  windows=$(xdotool search --onlyvisible --pid "$first" | wc -l)
  [ -z "$1" ] || type_into "$dialog" "$1"
  # An existing file's name pops up the field's completion list (by the
  # time the program is idle after the typing), which would take the
  # Return. It holds the keyboard, the dialog the focus: its Escape goes
  # through the dialog.
  if [ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" -gt "$windows" ]; then
    press "$dialog" Escape
    wait_idle
    [ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" -le "$windows" ] || fail "the completion list stays"
  fi
  press "$dialog" Return
}
second_window() {  # waits for a message over the dialog (its title is the dialog's) into $message
  local deadline=$((SECONDS + 30)) w
  message=
  until [ -n "$message" ]; do
    [ $SECONDS -lt $deadline ] || fail "$1"
    sleep 0.2
    for w in $(xdotool search --all --onlyvisible --pid "$first" --name "印刷"); do
      [ "$w" = "$dialog" ] || message=$w
    done
  done
}
print_dialog
kept_shot reportframe_print
file_name ""
second_window "no word on an empty file name"
kept_shot reportframe_print_refused
press "$message" Return
file_name "$out/report.pdf"
deadline=$((SECONDS + 30))
until [ -s "$out/report.pdf" ] && pdfinfo "$out/report.pdf" >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "no PDF file printed"
  sleep 0.2
done
pdfinfo "$out/report.pdf" | grep -Eq '^Pages: +3$' || fail "the PDF holds not the report's three pages"
text=$(pdftotext -layout "$out/report.pdf" -)
for shown in "受注テスト帳票" "1 / 3" "3 / 3" "製品Ａ"; do
  grep -qF -- "$shown" <<<"$text" || fail "the PDF does not read $shown"
done

# A file the printer cannot start (append only: the dialog's own check
# passes, the PDF writer is refused) stops with the report's message.
# Only where the attribute can be set (it takes the right to).
locked=$out/locked.pdf
touch "$locked"
if chattr +a "$locked" 2>/dev/null; then
  trap 'chattr -a "$locked" 2>/dev/null; cleanup' EXIT
  print_dialog
  file_name "$locked"
  second_window "no question about the existing file"
  # Sent to the question itself: under load it can show before it has the focus.
  press "$message" alt+y
  stop=$(wait_window "$first" "エラー" 30) || fail "no message when the printer cannot start"
  kept_shot reportframe_print_failed
  press "$stop" Return
  chattr -a "$locked"
else
  echo "no append-only file here: the printer that cannot start is left to the plug-in test"
fi

exit_program
echo "the report form: $keep/reportframe.png, printing: $keep/reportframe_print*.png, $out/report.pdf"
