# What the scripts that drive the real program under a virtual X display
# share: a display of their own, ending what they started, failing with a
# picture of the display, waiting for windows and processes without fixed
# sleeps, settled screenshots and keys. Sourced by the scripts, after `out`
# (the folder of their pictures) is set; they add every process they start
# to `started`.
#
# Keys: XTEST delivers them to whatever holds the X input focus, and with
# no window manager that moves only when the program (or the script) moves
# it: a key sent while a dialog is still being mapped, or while Qt gives the
# focus back to a parent, lands in the wrong window. So every key and text
# goes through press or type_into, which wait until the window meant to
# take it holds the focus, steadily, and the program has handled all that
# came before.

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
# nothing but the test's own windows. No reset when its last client leaves:
# a reset drops a client that connects meanwhile (the program starting while
# an xdotool call ends).
start_display() {
  local size=${1:-1280x800} dir number=
  dir=$(mktemp -d)
  mkfifo "$dir/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/displayfd" 2>"$out/xvfb.log" &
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
  local pid=$1 text=$2 limit=${3:-120}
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

# wait_idle [PID] [LIMIT]: waits (up to LIMIT seconds, 300 unless given)
# until every thread of the program (first unless given) has been found
# asleep at five checks 0.1 seconds apart, together having used under 15 %
# of a processor between each two (blinking cursors and labels wake it
# every 100 ms, for less): it has handled every event so far and drawn what
# they changed. Returns at once when the process has ended.
wait_idle() {
  local pid=${1:-$first} limit=${2:-300} quiet=0 last= last_t now t deadline
  deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    now=$(process_load "$pid") || return 0
    t=${EPOCHREALTIME//[^0-9]/}
    if [ -n "$last" ] && [ "${now#* }" = asleep ] &&
      [ $(((${now%% *} - last) / 10 / (t - last_t))) -lt 15 ]; then
      quiet=$((quiet + 1))
      [ $quiet -lt 5 ] || return 0
    else
      quiet=0
    fi
    last=${now%% *} last_t=$t
    sleep 0.1
  done
  return 1
}

# process_load PID: the processor time its threads have used (ns), then
# "asleep" when every one of them sleeps now; fails once it has ended.
process_load() {
  local total=0 state=asleep t cpu stat
  [ -d "/proc/$1" ] || return 1
  for t in /proc/"$1"/task/*; do
    { read -r cpu _ <"$t/schedstat" && stat=$(<"$t/stat"); } 2>/dev/null || continue
    stat=${stat##*) }
    [ "${stat%% *}" != Z ] || return 1
    [ "${stat%% *}" = S ] || state=busy
    total=$((total + cpu))
  done
  echo "$total $state"
}

# A screenshot of the whole display once the program is idle and the
# picture is one seen before: the window has been drawn.
settled_shot() {
  local file=$1 seen=" " now deadline=$((SECONDS + 10))
  [ -z "${first:-}" ] || wait_idle "$first" || fail "the program stayed busy before the picture $file"
  while [ $SECONDS -lt $deadline ]; do
    import -window root "$file"
    now=$(md5sum <"$file")
    now=${now%% *}
    # Blinking cursors and flashing labels cycle through a few pictures.
    [ "${seen/ $now /}" = "$seen" ] || return 0
    seen+="$now "
    sleep 0.1
  done
}

# has_focus WINDOW: the X input focus is on the window or a child of it.
has_focus() {
  local w=$1 f
  f=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  while [[ $f =~ ^[0-9]+$ ]] && [ "$f" -gt 1 ]; do
    [ "$f" = "$w" ] && return 0
    f=$(xwininfo -id "$f" -tree 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-fA-F]*\).*/\1/p')
    f=$((${f:-0}))
  done
  return 1
}

# wait_focus WINDOW [LIMIT]: waits (up to LIMIT seconds, 120 unless given)
# until the window holds the focus over three checks in a row, the program
# has handled that (wait_idle) and it still holds it; fails with the
# picture otherwise. The program moves the focus itself; a window that has
# not got it after a second is given it, as a user's click would.
wait_focus() {
  local w=$1 limit=${2:-120} held=0 since=$SECONDS deadline pid
  deadline=$((SECONDS + limit))
  pid=$(xdotool getwindowpid "$w" 2>/dev/null) || pid=$first
  while [ $SECONDS -lt $deadline ]; do
    if has_focus "$w"; then
      since=$SECONDS
      held=$((held + 1))
      if [ $held -ge 3 ]; then
        wait_idle "$pid" $((deadline - SECONDS)) || fail "the program stayed busy while $w held the focus"
        has_focus "$w" && return 0
        held=0
      fi
    else
      held=0
      if [ $((SECONDS - since)) -ge 1 ]; then
        xdotool windowfocus "$w" 2>/dev/null || true
        since=$((SECONDS + 2))
      fi
    fi
    sleep 0.1
  done
  fail "the window $w ($(xdotool getwindowname "$w" 2>/dev/null || echo gone)) never held the focus; it is on $(xdotool getwindowfocus -f 2>/dev/null)"
}

# press WINDOW KEYS...: the keys, once the window holds the focus.
press() {
  local w=$1
  shift
  wait_focus "$w"
  xdotool key --clearmodifiers "$@"
}

# type_into WINDOW TEXT: the text typed into the window's focused field,
# each character once the window is seen holding the focus; after the last
# it must still hold it (a key gone elsewhere would otherwise be silent).
type_into() {
  local w=$1 text=$2 i
  wait_focus "$w"
  for ((i = 0; i < ${#text}; i++)); do
    has_focus "$w" || wait_focus "$w"
    xdotool type --delay 20 -- "${text:i:1}"
  done
  wait_idle "$(xdotool getwindowpid "$w")" || fail "the program stayed busy after typing $text"
  has_focus "$w" || fail "the focus left the window $w while $text was typed"
}

# The colour "#rrggbb" (lower case) of a pixel of the window (x, y relative to it), as
# the display shows it now.
window_pixel() {
  local w=$1 x=$2 y=$3 X Y
  eval "$(xdotool getwindowgeometry --shell "$w")"
  import -window root -crop "1x1+$((X + x))+$((Y + y))" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr 'A-F' 'a-f'
}

# Waits (up to 120 seconds) until the window's pixel has the colour.
wait_pixel() {
  local w=$1 x=$2 y=$3 want=$4 now="" deadline=$((SECONDS + 120))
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
  type_into "$login" "mirelo"
  press "$login" Return space
  main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"
}

# exit_program: the bar's close button and the exit question answered yes;
# the program must end with 0.
exit_program() {
  xdotool mousemove --window "$main" 40 28 click 1
  question=$(wait_window "$first" "確認") || fail "no exit question"
  press "$question" Return
  wait_exit "$first" 300 || fail "the program did not end"
  [ "$code" = 0 ] || fail "the program ended with $code"
}

# kept_shot NAME [KEPT]: settled_shot of out/NAME.png, copied to keep/KEPT.png
# (KEPT is NAME unless given).
kept_shot() {
  settled_shot "$out/$1.png"
  cp "$out/$1.png" "$keep/${2:-$1}.png"
}
