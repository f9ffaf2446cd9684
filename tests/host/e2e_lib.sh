# What the scripts that drive the real program under a virtual X display
# share: a display of their own, ending what they started, failing with a
# picture of the display, waiting for windows and processes without fixed
# sleeps, settled screenshots and keys. Sourced by the scripts, after `out`
# (the folder of their pictures) is set; they add every process they start
# to `started`.

started=()
display_pid=
cleanup() {
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$display_pid" ]; then  # last: the programs above may still draw
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# start_display [WxH]: a virtual X display of this script's own (24 bits,
# 1280x800 unless given), exported as DISPLAY, ended by the cleanup. Xvfb
# chooses a free number itself and writes it to a pipe once it accepts
# clients: two scripts starting at the same moment never pick the same one,
# which xvfb-run -a does. No cookie: it listens on no network port and shows
# nothing but the test's own windows.
start_display() {
  local size=${1:-1280x800} dir number=
  dir=$(mktemp -d)
  mkfifo "$dir/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/displayfd" 2>"$out/xvfb.log" &
  display_pid=$!
  read -r -t 60 number <"$dir/displayfd" || true
  rm -rf "$dir"
  [[ $number =~ ^[0-9]+$ ]] || fail "Xvfb gave no display: $(tail -3 "$out/xvfb.log")"
  export DISPLAY=:$number
  unset XAUTHORITY
}

fail() {
  echo "FAILED: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

# Prints the first visible window of the process whose name contains the
# text, waiting up to the limit in seconds; fails when the process ends first.
wait_window() {
  local pid=$1 text=$2 limit=${3:-60}
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      if xdotool getwindowname "$w" 2>/dev/null | grep -qF -- "$text"; then
        echo "$w"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits for the process to end (up to the limit); its exit code goes to
# $code. Not run in a subshell: only this shell can wait for its children.
wait_exit() {
  local pid=$1 limit=${2:-60}
  local deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null && [[ "$(ps -o stat= -p "$pid")" != Z* ]]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
  code=0
  wait "$pid" || code=$?
}

# A screenshot of the whole display once two in a row are alike: the
# window has been drawn.
settled_shot() {
  local file=$1 last="" now deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    import -window root "$file"
    now=$(md5sum <"$file")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
}

press() {  # window, keys...
  local w=$1
  shift
  timeout 10 xdotool windowfocus --sync "$w"
  xdotool key --clearmodifiers "$@"
}

# The colour "#rrggbb" (lower case) of a pixel of the window (x, y relative to it), as
# the display shows it now.
window_pixel() {
  local w=$1 x=$2 y=$3 X Y
  eval "$(xdotool getwindowgeometry --shell "$w")"
  import -window root -crop "1x1+$((X + x))+$((Y + y))" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr 'A-F' 'a-f'
}

# Waits (up to 30 seconds) until the window's pixel has the colour.
wait_pixel() {
  local w=$1 x=$2 y=$3 want=$4 now="" deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    now=$(window_pixel "$w" "$x" "$y")
    [ "$now" = "$want" ] && return 0
    sleep 0.2
  done
  echo "pixel ($x, $y) is $now, not $want" >&2
  return 1
}

# start_login: ./mirelo started as first (its wall clock faked with
# FAKETIME_LIB) and logged in with "mirelo"; main is its main window.
start_login() {
  LD_PRELOAD=$FAKETIME_LIB ./mirelo &
  first=$!
  started+=("$first")
  login=$(wait_window "$first" "ログイン") || fail "no login window"
  timeout 10 xdotool windowfocus --sync "$login"
  xdotool type --delay 20 "mirelo"
  press "$login" Return space
  main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"
}

# exit_program: the bar's close button and the exit question answered yes;
# the program must end with 0.
exit_program() {
  xdotool mousemove --window "$main" 40 28 click 1
  question=$(wait_window "$first" "確認" 30) || fail "no exit question"
  press "$question" Return
  wait_exit "$first" 120 || fail "the program did not end"
  [ "$code" = 0 ] || fail "the program ended with $code"
}

# kept_shot NAME [KEPT]: settled_shot of out/NAME.png, copied to keep/KEPT.png
# (KEPT is NAME unless given).
kept_shot() {
  settled_shot "$out/$1.png"
  cp "$out/$1.png" "$keep/${2:-$1}.png"
}
