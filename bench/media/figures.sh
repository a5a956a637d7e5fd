#!/usr/bin/env bash
# Measures the video player on a virtual X display and on a headless Wayland compositor: the time
# from the end of one video to the first frame of the next (X11, 1920x1080 and 640x480: it is read
# off the screen), and the processor time while a 1080p H.264 video plays full screen, next to the
# command-line player mpv on the same file (on X11 with its OpenGL and its plain X11 output) and
# the ratio of the two, also per decoded frame (perf tells the decoder's share). Each figure also
# gives the display server's processor time.
#   bench/media/figures.sh [build folder] [an earlier showsaver to compare with]
set -euo pipefail
build=$(realpath "${1:-build}")
before=${2:-}
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # path
  for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
  echo "figures: $1 did not appear" >&2
  exit 1
}

ffmpeg -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=20 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$work/1080p.mp4"
figures="$build/bin/media_figures"
players=("$build/bin/showsaver")
if [ -n "$before" ]; then
  cp "$before" "$work/showsaver-before"
  players+=("$work/showsaver-before")
fi
# mpv refuses a software OpenGL driver (Mesa's llvmpipe) unless it is allowed one.
peer=(mpv --gpu-sw=yes --fs --no-config --no-terminal "$work/1080p.mp4")

percent() {  # the "N % of one core" of a cpu figure
  sed -n 's/.*: \([0-9]*\) % of one core.*/\1/p'
}

decoder_share() {  # perf data: the video decoder's percentage of the player's samples
  perf report -i "$1" --sort dso --stdio 2>/dev/null |
    awk '/libavcodec/ { sub("%", "", $1); print $1; exit }'
}

# One figure: prints it and sets cpu (% of one core) and share (the decoder's % of the samples).
measure() {  # cpu arguments...
  "$figures" cpu --server "$server" --profile "$work/perf.data" "$@" | tee "$work/cpu"
  cpu=$(percent <"$work/cpu")
  share=$(decoder_share "$work/perf.data")
  echo "  video decoder: ${share:-?} % of the samples"
}

# The ratio of two figures, as measured and per decoded frame (processor time over the decoder's
# share: the same file decodes at the same cost in both, however many frames each got to decode).
ratio() {  # label ours our-share theirs their-share
  awk -v l="$1" -v a="$2" -v da="$3" -v b="$4" -v db="$5" 'BEGIN {
    printf "  %s: %.2f", l, a / b
    if (da > 0 && db > 0) printf ", per decoded frame %.2f", (a / da) / (b / db)
    printf "\n" }'
}

processor_figures() {  # mpv's video outputs to compare with
  local ours=() shares=()
  for player in "${players[@]}"; do
    measure "$player" "$work/1080p.mp4"
    ours+=("$cpu")
    shares+=("$share")
  done
  for vo in "$@"; do
    measure -- "${peer[0]}" "--vo=$vo" "${peer[@]:1}"
    for i in "${!players[@]}"; do
      [ -n "${ours[$i]}" ] && [ "${cpu:-0}" -gt 0 ] &&
        ratio "$(basename "${players[$i]}") / mpv --vo=$vo" "${ours[$i]}" "${shares[$i]:-0}" \
          "$cpu" "${share:-0}"
    done
  done
  return 0
}

start_xvfb() {  # size
  number=$(for n in $(seq 120 160); do [ -e "/tmp/.X$n-lock" ] || { echo "$n"; break; }; done)
  Xvfb ":$number" -nolisten tcp -screen 0 "$1x24" &
  server=$!
  wait_for "/tmp/.X11-unix/X$number"
  export DISPLAY=":$number"
}

stop_server() {
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=
}

for size in 1920x1080 640x480; do
  echo "== X11: Xvfb $size, Mesa llvmpipe: end of one video to the next"
  start_xvfb "$size"
  for player in "${players[@]}"; do "$figures" gap "$player"; done
  stop_server
done

echo "== X11: Xvfb 1920x1080, Mesa llvmpipe: processor time"
start_xvfb 1920x1080
processor_figures gpu x11
stop_server
unset DISPLAY

echo "== Wayland: weston headless 1920x1080, pixman, Mesa llvmpipe"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --use-pixman --width=1920 \
  --height=1080 --socket=figures --idle-time=0 2>/dev/null &
server=$!
wait_for "$work/runtime/figures"
(
  export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=figures XDG_SESSION_TYPE=wayland
  processor_figures gpu
)
