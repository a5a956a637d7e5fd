#!/usr/bin/env bash
# Runs showsaver-idle as users do, one case per call:
#   idle_test.sh CASE DAEMON INHIBITOR
# Each case that needs a display gets its own virtual X display (or a headless Wayland
# compositor) and a private session bus. The player is a stand-in script that records each
# start; $work/mode tells it how to behave. Exit 77 skips a case.
set -euo pipefail
name=$1 daemon=$2 inhibitor=$3

# Outside: choose the display, then run this script again inside it.
if [ -z "${IDLE_TEST_INSIDE:-}" ]; then
  export IDLE_TEST_INSIDE=1
  # -noreset: a server that resets when its last client leaves refuses connections for a
  # moment, and the cases connect and leave one after another.
  case $name in
    bad_arguments|install) ;;
    wayland_kwin) exec dbus-run-session -- bash "$0" "$@" ;;
    no_idle_source)
      exec xvfb-run -a -s "-screen 0 640x480x24 -noreset -extension MIT-SCREEN-SAVER" \
        dbus-run-session -- bash "$0" "$@" ;;
    *) exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" dbus-run-session -- bash "$0" "$@" ;;
  esac
fi

work=$(mktemp -d)
daemon_pid=
cleanup() {
  local status=$?
  set +e
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null
  cat "$work"/*.tail 2>/dev/null | xargs -r kill 2>/dev/null
  jobs -p | xargs -r kill 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
export SHOWSAVER_LOG=$work/log WORK=$work
cat > "$work/player" <<'PLAYER'
#!/bin/sh
echo "$(date +%s.%N) $$" >> "$WORK/runs"
case "$(cat "$WORK/mode" 2>/dev/null)" in
  crash) kill -SEGV $$ ;;
  long) trap 'echo terminated >> "$WORK/terminated"; exit 0' TERM; sleep 30 & wait ;;
esac
PLAYER
chmod +x "$work/player"

fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log" 2>/dev/null || true; exit 1; }
now() { date +%s.%N; }
runs() { [ -f "$work/runs" ] && wc -l < "$work/runs" || echo 0; }
# The start time of run N (1-based).
run_time() { sed -n "${1}p" "$work/runs" | cut -d' ' -f1; }
# Whether $1 - $2 >= $3 seconds.
at_least() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b >= d) }'; }
wait_for_runs() {  # COUNT SECONDS
  local deadline=$(( $(date +%s) + $2 ))
  while [ "$(runs)" -lt "$1" ]; do
    [ "$(date +%s)" -le "$deadline" ] || fail "expected $1 player runs within $2s, got $(runs)"
    sleep 0.05
  done
}
expect_runs() { [ "$(runs)" -eq "$1" ] || fail "expected $1 player runs ($2), got $(runs)"; }
expect_log() { grep -qF -- "$1" "$work/log" || fail "no '$1' in the log"; }
start_daemon() {  # ARGS...
  "$daemon" "$@" "$work/player" &
  daemon_pid=$!
  started=$(now)
  sleep 0.3
}
# An application on the session bus: start_app NAME; say NAME LINE puts its answer in $answer;
# leave_bus NAME ends its input, and so the application. Its input is a file that tail follows,
# so that no process started later holds it open.
start_app() {
  : > "$work/$1.in"
  : > "$work/$1.out"
  (tail -n +1 -f "$work/$1.in" & echo $! > "$work/$1.tail"; wait) | "$inhibitor" > "$work/$1.out" &
}
say() {
  local lines
  lines=$(( $(wc -l < "$work/$1.out") + 1 ))
  echo "$2" >> "$work/$1.in"
  for _ in $(seq 100); do
    [ "$(wc -l < "$work/$1.out")" -ge "$lines" ] && break
    sleep 0.05
  done
  answer=$(sed -n "${lines}p" "$work/$1.out")
  [ -n "$answer" ] && [ "$answer" != error ] || fail "$1 got no answer to '$2'"
}
leave_bus() { kill "$(cat "$work/$1.tail")"; }
screensaver() {  # PATH METHOD ARGS...
  gdbus call --session --dest org.freedesktop.ScreenSaver --object-path "$1" \
    --method "org.freedesktop.ScreenSaver.$2" "${@:3}"
}

case $name in
  bad_arguments)
    for arguments in "" "--after 2s" "--after 0s $work/player" "--after soon $work/player" \
                     "--bogus $work/player" "$work/missing" "--install" "--status extra"; do
      set +e
      message=$("$daemon" $arguments 2>&1 >/dev/null)
      status=$?
      set -e
      [ "$status" -eq 2 ] || fail "'$arguments' exited $status, not 2"
      [[ $message == showsaver-idle:* ]] || fail "'$arguments' said '$message'"
    done
    [ "$("$daemon" --version)" = "showsaver-idle 0.1.0" ] || fail "--version"
    "$daemon" --help | grep -q -- "--install PLAYER" || fail "--help"
    set +e
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$daemon" "$work/player" 2>&1)
    status=$?
    set -e
    [ "$status" -eq 1 ] && [ "$(echo "$message" | wc -l)" -eq 1 ] &&
      [[ $message == *"no display"* ]] || fail "without a display: $status '$message'"
    ;;

  install)
    export XDG_CONFIG_HOME=$work/config
    entry=$work/config/autostart/showsaver-idle.desktop
    output=$("$daemon" --install "$work/player" --after 15m)
    grep -qx "Exec=$(readlink -f "$daemon") --after 15m $work/player" "$entry" ||
      fail "entry: $(cat "$entry")"
    [[ $output == "wrote $entry:"* ]] || fail "printed '$output'"
    "$daemon" --uninstall | grep -qx "removed $entry" || fail "--uninstall"
    [ ! -e "$entry" ] || fail "the entry is still there"
    "$daemon" --uninstall | grep -q "no autostart entry" || fail "a second --uninstall"
    ;;

  starts_after_idle)
    start_daemon --after 2s
    sleep 1.4
    expect_runs 0 "before the idle time"
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$started" 1.9 || fail "started before 2s of idle time"
    expect_log "idle-source X11 MIT-SCREEN-SAVER"
    expect_log "player-start pid="
    expect_log "player-end status=0"
    ;;

  input_restarts_wait)
    start_daemon --after 2s
    sleep 1.2
    input=$(now)
    xdotool mousemove 100 100
    sleep 1.2
    expect_runs 0 "2.4s after start, 1.2s after input"
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$input" 1.9 || fail "the wait did not start over at the input"
    ;;

  inhibit_holds_off)
    start_daemon --after 1s
    start_app film
    say film "inhibit video-player playing"
    cookie=$answer
    sleep 2.5
    expect_runs 0 "while inhibited"
    expect_log 'inhibited application="video-player" reason="playing"'
    released=$(now)
    say film "uninhibit $cookie"
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$released" 0.9 || fail "started before 1s after the release"
    expect_log 'released application="video-player"'
    # A one-shot caller leaves the bus at once, and its inhibition goes with it.
    screensaver /ScreenSaver Inhibit browser video > /dev/null
    sleep 0.5
    expect_log 'released application="browser" cookie=2 by=left-bus'
    ;;

  two_inhibitors)
    start_daemon --after 1s
    start_app one
    start_app two
    say one "inhibit first film"
    cookie=$answer
    say two "inhibit second call"
    say one "uninhibit $cookie"
    sleep 2
    expect_runs 0 "while the second still inhibits"
    released=$(now)
    leave_bus two
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$released" 0.9 || fail "started before 1s after the release"
    expect_log 'released application="second" cookie=2 by=left-bus'
    ;;

  simulate_activity)
    start_daemon --after 2s
    sleep 1.2
    activity=$(now)
    screensaver /ScreenSaver SimulateUserActivity > /dev/null
    sleep 1.2
    expect_runs 0 "1.2s after simulated activity"
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$activity" 1.9 || fail "the wait did not start over"
    ;;

  crash_waits_for_next_period)
    echo crash > "$work/mode"
    start_daemon --after 2s
    wait_for_runs 1 4
    wait_for_runs 2 4
    at_least "$(run_time 2)" "$(run_time 1)" 1.9 || fail "started again at once after the crash"
    sleep 0.8
    expect_runs 2 "a crash is no loop"
    expect_log "player-crash signal=11"
    ;;

  sigterm_ends_both)
    echo long > "$work/mode"
    start_daemon --after 1s
    wait_for_runs 1 3
    sleep 0.3
    [ "$(screensaver /org/freedesktop/ScreenSaver GetActive)" = "(true,)" ] ||
      fail "GetActive is not true while the show runs"
    player=$(sed -n 1p "$work/runs" | cut -d' ' -f2)
    kill -TERM "$daemon_pid"
    set +e
    wait "$daemon_pid"
    status=$?
    set -e
    daemon_pid=
    [ "$status" -eq 0 ] || fail "the daemon exited $status"
    [ -f "$work/terminated" ] || fail "the player got no SIGTERM"
    ! kill -0 "$player" 2>/dev/null || fail "the player still runs"
    expect_log "stop signal=15"
    expect_log "player-stopped"
    ;;

  status_and_single_instance)
    start_daemon --after 10m
    start_app film
    say film "inhibit video-player playing"
    status=$("$daemon" --status)
    for line in "idle source: X11 MIT-SCREEN-SAVER" "daemon (pid $daemon_pid): held off by inhibitions" \
                "inhibitions: 1 (served here)" "  video-player: playing"; do
      grep -qxF -- "$line" <<< "$status" || fail "no '$line' in --status: $status"
    done
    grep -qE "^idle time: [0-9]+\.[0-9]s$" <<< "$status" || fail "no idle time: $status"
    set +e
    message=$("$daemon" --after 1s "$work/player" 2>&1)
    code=$?
    set -e
    [ "$code" -eq 1 ] && [[ $message == *"already runs"* ]] || fail "a second daemon: $code $message"
    ;;

  desktop_owns_the_name)
    start_app desktop
    say desktop desktop
    say desktop "active 1"
    start_daemon --after 1s
    sleep 2.5
    expect_runs 0 "while the desktop's screen saver is active"
    expect_log "inhibit-service desktop owner=:"
    expect_log "held-off by=desktop-active"
    "$daemon" --status | grep -q "^inhibitions: kept by the desktop (:" || fail "--status"
    say desktop "active 0"
    wait_for_runs 1 3
    ;;

  gnome_idle_monitor)
    start_app mutter
    say mutter mutter
    start_daemon --after 1s
    wait_for_runs 1 3
    at_least "$(run_time 1)" "$started" 0.9 || fail "started before 1s of idle time"
    expect_log "idle-source GNOME org.gnome.Mutter.IdleMonitor"
    # It is gone (the session ended): so is the daemon.
    leave_bus mutter
    set +e
    wait "$daemon_pid"
    code=$?
    set -e
    daemon_pid=
    [ "$code" -eq 1 ] || fail "the daemon exited $code when the idle monitor went"
    expect_log "source-lost"
    ;;

  no_idle_source)
    set +e
    message=$("$daemon" --after 1s "$work/player" 2>&1)
    code=$?
    set -e
    [ "$code" -eq 1 ] && [[ $message == *"no idle source"*"MIT-SCREEN-SAVER"* ]] ||
      fail "without the extension: $code '$message'"
    ;;

  wayland_kwin)
    # The packaged compositor carries a file capability this machine cannot grant; a copy of
    # it (under the same name, which its own platform plugin insists on) carries none.
    kwin=$(command -v kwin_wayland) || { echo "kwin_wayland is not installed"; exit 77; }
    mkdir -p "$work/bin" "$work/runtime"
    chmod 700 "$work/runtime"
    cp "$kwin" "$work/bin/kwin_wayland"
    export XDG_RUNTIME_DIR=$work/runtime
    unset DISPLAY
    "$work/bin/kwin_wayland" --virtual --no-lockscreen --socket wl-idle --width 640 \
      --height 480 > "$work/kwin.log" 2>&1 &
    for _ in $(seq 100); do [ -S "$work/runtime/wl-idle" ] && break; sleep 0.1; done
    [ -S "$work/runtime/wl-idle" ] || { cat "$work/kwin.log"; echo "kwin_wayland did not start"; exit 77; }
    export WAYLAND_DISPLAY=wl-idle
    start_daemon --after 2s
    sleep 1.4
    expect_runs 0 "before the idle time"
    wait_for_runs 1 4
    at_least "$(run_time 1)" "$started" 1.7 || fail "started before 2s of idle time"
    expect_log "idle-source Wayland ext-idle-notify-v1"
    start_app film
    say film "inhibit video-player playing"
    cookie=$answer
    sleep 3
    expect_runs 1 "while inhibited"
    say film "uninhibit $cookie"
    wait_for_runs 2 5
    ;;

  *) echo "unknown case $name"; exit 2 ;;
esac
echo "PASS: $name"
