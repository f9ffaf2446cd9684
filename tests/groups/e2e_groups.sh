#!/usr/bin/env bash
# The group container, the guide and the version page in the real program
# under a virtual X display: after the login the guide "操作手順" is the
# first page; "基本情報" shows the container with its own bar of the two
# Masters test plug-ins, the first one shown; "バージョン" lists the program,
# the libraries and the plug-ins with their versions and the change notes
# of the folder (written in Shift-JIS). The pictures stay as
# t/e2e/groups-*.png of the test program folder.
# It runs a copy of the program folder (the deliverables plus the test
# plug-ins hp51master and hp52master) in t/e2e_groups/prog, with a data file
# of its own (password "mirelo"), the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_groups.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_groups "$1" "$2"
copy_program "$bin" "$out/prog"
# The real master screens would sort before the test plug-ins: the
# container's first child is to be hp51master here.
rm -f "$out/prog"/5[1-3]*.qmx
link_modules "$out/prog" "$testbin/hp51master.qmx" "$testbin/hp52master.qmx"
printf '2026年12月1日\n・実績入力の簡易モードを追加しました。\n' >"$out/prog/20261201.upd"
printf '2026年12月14日\r\n・基本情報、各種グラフ、各種帳票のボタンを追加しました。\r\n・バージョン情報に更新内容を表示します。\r\n' |
  iconv -f UTF-8 -t CP932 >"$out/prog/20261214.upd"
old_password_sql >"$out/password.sql"
(cd "$out/prog" && ./mkdata MIRELO.DAT "$out/password.sql")

enter_program
source "$here/../host/e2e_lib.sh"
start_display

# Waits (up to 30 seconds) until the window's pixel no longer has the colour.
wait_pixel_changes() {
  local w=$1 x=$2 y=$3 old=$4 deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(window_pixel "$w" "$x" "$y")" != "$old" ] && return 0
    sleep 0.2
  done
  return 1
}

start_login

# The host's bar: the close button, then 操作手順, 受注情報, 工順作成, 計画立案,
# 基本情報, 実績入力, 各種グラフ, 各種帳票, データ退役, バージョン, 65 px apart. The guide's
# left frame is white inside its red border.
xdotool mousemove --window "$main" 120 28 click 1
wait_pixel "$main" 10 400 "#ffffff" || fail "the guide shows no chart"
kept_shot guide groups-guide

# 基本情報: the container's bar under the host's, the first child (hp51master
# paints itself #3070b0) below it.
xdotool mousemove --window "$main" 380 28 click 1
wait_pixel "$main" 600 400 "#3070b0" || fail "the container shows no first child"
kept_shot masters groups-masters
# Its second button, as a user switches inside the group.
xdotool mousemove --window "$main" 120 85 click 1
wait_pixel "$main" 600 400 "#30a070" || fail "the container's second button shows no second child"

# バージョン: the tiled background where the guide was white.
xdotool mousemove --window "$main" 705 28 click 1
wait_pixel_changes "$main" 10 400 "#ffffff" || fail "the version page does not show"
kept_shot about groups-about

exit_program
echo "the guide, the masters container and the version page: $keep/groups-*.png"
