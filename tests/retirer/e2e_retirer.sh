#!/usr/bin/env bash
# The data-retirement screen in the real program under a virtual X display,
# on a shopgen shop of 2,000 open jobs with its history whose day is
# 2025-12-01, so that its history lies more than a year before the
# program's day, 2026-12-14. A first run (the wall clock stopped at 09:00 with libfaketime,
# FAKETIME_LIB from ctest) only logs in and exits, which leaves its backup.
# The second (at 09:05, so that its backup has a name of its own) presses
# "データ退役", clears the mark of the first listed order, presses "削除",
# answers the question with its first button and exits. Then sqlcipher with
# the key of mirelo.conf finds the other listed orders gone with their
# lines, jobs and actuals, the first one kept, the first run's backup still
# holding them all, and the data file, compacted at the exit, smaller. The
# pictures stay as t/e2e/retirer-*.png of the test program folder.
# Usage: e2e_retirer.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_retirer "$1" "$2"
copy_program "$bin" "$out/prog" 90retirer.qmx
old_password_sql >"$out/password.sql"
make_shop_data "$out/prog" "$testbin/shopgen" 2000 20251201 "$out/password.sql"

# Each run below sets its own stopped clock.
enter_program
key=$(sed -n 's/^DatabasePassword=//p' mirelo.conf)
source "$here/../host/e2e_lib.sh"
start_display

# One value per line of the statements, on the data file or another file.
sql() { printf "PRAGMA key='%s';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$key" "$1" | sqlcipher "${2:-MIRELO.DAT}" | grep -v '^ok$'; }
listed="SELECT O.ODR_ID FROM T_ORDER O WHERE (O.PAY_DT < '20251215') AND EXISTS
        (SELECT 1 FROM T_ODRDETAIL D WHERE D.ODR_ID = O.ODR_ID) ORDER BY O.ODR_ID;"
count_of() {  # table, the order numbers as an SQL list; the file
  sql "SELECT COUNT(*) FROM $1 WHERE ODR_ID IN ($2);" "${3:-MIRELO.DAT}"
}
size() { stat -c %s MIRELO.DAT; }

login() {
  start_login
  pid=$first
}

quit() { exit_program; }

# The first run: in and out, which makes the backup of 09:00.
export FAKETIME="2026-12-14 09:00:00"
login
quit
[ -f backup/202612140900.dat ] || fail "no backup of the first run: $(ls backup)"

mapfile -t ids < <(sql "$listed")
[ "${#ids[@]}" -ge 3 ] || fail "only ${#ids[@]} orders due a year back"
kept=${ids[0]}
retired=$(printf "'%s'," "${ids[@]:1}")
retired=${retired%,}
declare -A before
for t in T_ORDER T_ODRDETAIL T_MNFINFO T_MNFDATA; do
  before[$t]=$(count_of "$t" "'$kept'")
  [ "$(count_of "$t" "$retired")" -gt 0 ] || fail "no rows of the retired orders in $t"
done
size_before=$(size)

# The second run: the list, one mark cleared, 削除 and its question.
export FAKETIME="2026-12-14 09:05:00"
login
xdotool mousemove --window "$main" 120 28 click 1
eval "$(xdotool getwindowgeometry --shell "$main")"
# The grid lies 148 pixels into the screen, below the bar of 57; its header
# takes two lines. The first data row's mark cell:
row_x=24 row_y=$((57 + 148 + 36 + 10))
# A marked row shows the grey grid picture, an unmarked one the white.
wait_pixel "$main" 300 $((row_y + 8)) "#d3d6da" || fail "the first row is not listed marked"
xdotool mousemove --window "$main" 400 600
settled_shot "$out/retirer-list.png"
xdotool mousemove --window "$main" $row_x $row_y click 1
wait_pixel "$main" 300 $((row_y + 8)) "#ffffff" || fail "the first row still looks marked"
# 削除 at the right of the screen's bottom panel, above the host's status bar.
xdotool mousemove --window "$main" $((WIDTH - 56)) $((HEIGHT - 43)) click 1
question=$(wait_window "$pid" "確認" 30) || fail "no question before the deletion"
settled_shot "$out/retirer-question.png"
press "$question" Return
for _ in $(seq 150); do
  [ "$(count_of T_ORDER "$retired")" = 0 ] && break
  sleep 0.2
done
sleep 1
settled_shot "$out/retirer-after.png"
quit

for t in T_ORDER T_ODRDETAIL T_MNFINFO T_MNFDATA; do
  [ "$(count_of "$t" "$retired")" = 0 ] || fail "rows of the retired orders left in $t"
  [ "$(count_of "$t" "'$kept'")" = "${before[$t]}" ] || fail "the kept order $kept lost rows of $t"
  [ "$(count_of "$t" "$retired" backup/202612140900.dat)" -gt 0 ] || fail "the first backup lost $t"
done
[ -f backup/202612140905.dat ] || fail "no backup of the second run"
size_after=$(size)
[ "$size_after" -lt "$size_before" ] || fail "the data file did not shrink: $size_before -> $size_after"
for p in list question after; do cp "$out/retirer-$p.png" "$keep/retirer-$p.png"; done
echo "retired $((${#ids[@]} - 1)) orders, kept $kept; data file $size_before -> $size_after bytes"
echo "the data-retirement screen: $keep/retirer-list.png, retirer-question.png, retirer-after.png"
