#!/usr/bin/env bash
# Plays an accelerated show of one kind on a virtual display of 1920×1080, with music tracks of a
# few seconds underneath, until ITEMS items have started, and samples the player and each of its
# child processes every few seconds: resident and proportional set size, open descriptors,
# threads, and the temporary files in the show's folder. It prints, per process, the growth per
# item as a least-squares slope over the second half of the run (the first half is warm-up).
#
#   bench/soak/soak.sh picture|video|flash|website ITEMS [build folder, default build]
#
# Environment: SOAK_INTERVAL (seconds between samples, default 5), SOAK_KEEP=1 keeps the work
# folder (show, log, samples.txt), SOAK_WRAP runs the player under a command (e.g. "heaptrack").
set -euo pipefail

kind=${1:?usage: soak.sh picture|video|flash|website ITEMS [build]}
items=${2:?usage: soak.sh picture|video|flash|website ITEMS [build]}
build=$(cd "${3:-build}" && pwd)
interval=${SOAK_INTERVAL:-5}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SOAK_INSIDE:-}" ]; then
  cmake --build "$build" --target showsaver mkshow soak_movies >/dev/null
  export SOAK_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$here/soak.sh" "$kind" "$items" "$build"
fi

[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
work=$(mktemp -d)
[ -n "${SOAK_KEEP:-}" ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT
show=$work/show
mkdir -p "$show"
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

# The show's items and its music.
case $kind in
  picture)
    seconds=1
    ff -f lavfi -i testsrc2=size=2400x1600:rate=1 -frames:v 12 -q:v 3 "$show/pic%02d.jpg"
    ;;
  video)
    seconds=1
    for d in 2 2.5 3; do
      ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$d" -f lavfi \
        -i "sine=frequency=330:duration=$d" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
        -c:a aac -shortest "$show/video$d.mp4"
    done
    ;;
  flash)
    seconds=1
    "$build/bin/soak_movies" "$show" 3
    ;;
  website)
    seconds=2
    for i in 0 1 2 3; do
      cat >"$show/page$i.html" <<EOF
<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="1920" height="1080"></canvas>
<script>
const g = document.getElementById("c").getContext("2d");
let t = 0;
(function draw() {
  g.fillStyle = "hsl(" + (t * 3 + $i * 90) % 360 + ",70%,40%)";
  g.fillRect(0, 0, 1920, 1080);
  g.fillStyle = "#fff";
  for (let k = 0; k < 200; ++k) g.fillRect((t * 7 + k * 97) % 1920, (k * 53 + t) % 1080, 24, 24);
  ++t;
  requestAnimationFrame(draw);
})();
</script></body></html>
EOF
    done
    ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
music=()
for f in 262 330 392; do
  ff -f lavfi -i "sine=frequency=$f:duration=4" -c:a libvorbis "$show/track$f.ogg"
  music+=(--music "$show/track$f.ogg")
done
mapfile -t files < <(find "$show" -maxdepth 1 -type f ! -name 'track*' | sort)
"$build/bin/mkshow" create "$show/soak.dat" --kind "$kind" --seconds "$seconds" --fit stretch \
  --exit-on none "${music[@]}" "${files[@]}" >/dev/null
"$build/bin/mkshow" build "$show/soak.dat" "$work/player" >/dev/null

# The process tree below pid, pid first.
tree() {
  echo "$1"
  local child
  for child in $(pgrep -P "$1" || true); do tree "$child"; done
}

# "label rss pss fds threads" of one process (kibibytes), or nothing when it has gone.
measure() {
  local pid=$1 label rss pss fds threads
  label=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -o -- '--type=[a-z-]*' | head -1) ||
    true
  label=$(cat "/proc/$pid/comm" 2>/dev/null)${label:+:${label#--type=}} || return 0
  read -r rss pss < <(awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} END {print r, p}' \
    "/proc/$pid/smaps_rollup" 2>/dev/null) || return 0
  fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 0
  [ -n "$rss" ] && [ -n "$threads" ] && echo "$label $rss $pss $fds $threads"
}

log=$work/show.log
samples=$work/samples.txt
: >"$samples"
export SHOWSAVER_LOG=$log SHOWSAVER_POWEROFF_COMMAND=true
cd "$work"
${SOAK_WRAP:-} "$work/player" 2>"$work/player.err" &
player=$!
start=$(date +%s)
echo "soak: $kind show, $items items, sampling every ${interval}s"
played=0
while kill -0 "$player" 2>/dev/null; do
  sleep "$interval"
  played=$(grep -c ' item-start ' "$log" 2>/dev/null || true)
  tracks=$(grep -c ' music-start ' "$log" 2>/dev/null || true)
  played=${played:-0} tracks=${tracks:-0}
  t=$(($(date +%s) - start))
  root=$(pgrep -P "$player" -x "$(basename "$work/player")" || echo "$player")  # under SOAK_WRAP
  for pid in $(tree "$root"); do
    line=$(measure "$pid") && [ -n "$line" ] && echo "$t $played $tracks $pid $line" >>"$samples"
  done
  read -r count kib < <(find "$show" -maxdepth 1 -name 'tmp*' -printf '%k\n' |
    awk '{n++; k += $1} END {print n + 0, k + 0}')
  echo "$t $played $tracks 0 tempfiles $count $kib 0 0" >>"$samples"
  printf '\r%5ds  %5d items  %4d tracks' "$t" "$played" "$tracks"
  [ "$played" -ge "$items" ] && break
done
echo
kill -TERM "$player" 2>/dev/null || true
wait "$player" || true
left=$(find "$show" -maxdepth 1 -name 'tmp*' | wc -l)

# Per process (by pid) and for the whole tree: first and last sample, and the slope per item
# over the samples of the second half of the run.
awk -v half=$((played / 2)) -v left="$left" -v played="$played" '
  function slope(key, col,   n, sx, sy, sxx, sxy, i, x, y) {
    n = 0; sx = sy = sxx = sxy = 0
    for (i = 1; i <= cnt[key]; ++i) {
      x = X[key, i]; if (x < half) continue
      y = V[key, i, col]; ++n; sx += x; sy += y; sxx += x * x; sxy += x * y
    }
    if (n < 2 || n * sxx == sx * sx) return "n/a"
    return (n * sxy - sx * sy) / (n * sxx - sx * sx)
  }
  function fmt(v, scale) { return v == "n/a" ? v : sprintf("%+.4f", v / scale) }
  {
    t = $1; items = $2; tracks = $3
    if ($5 == "tempfiles") { key = "tempfiles" } else { key = $5 " (" $4 ")"; sumkey = "all" }
    if (!(key in cnt)) order[++keys] = key
    i = ++cnt[key]; X[key, i] = items
    for (c = 1; c <= 4; ++c) V[key, i, c] = $(5 + c)
    if ($5 != "tempfiles") {
      if (!((t, "all") in seen)) { seen[t, "all"] = ++cnt["all"]; X["all", cnt["all"]] = items }
      j = seen[t, "all"]; for (c = 1; c <= 4; ++c) V["all", j, c] += $(5 + c)
    }
    lastTracks = tracks
  }
  END {
    order[++keys] = "all"
    printf "%d items played, %d music tracks; slopes over the items from %d on\n\n", played, \
      lastTracks, half
    printf "%-34s %8s %8s %10s %10s %6s %6s %8s %8s\n", "process", "RSS MiB", "PSS MiB", \
      "RSS/item", "PSS/item", "fds", "fd/it", "threads", "thr/it"
    for (k = 1; k <= keys; ++k) {
      key = order[k]; n = cnt[key]
      if (key == "tempfiles") continue
      printf "%-34s %8.1f %8.1f %10s %10s %6d %6s %8d %8s\n", key, V[key, n, 1] / 1024, \
        V[key, n, 2] / 1024, fmt(slope(key, 1), 1024), fmt(slope(key, 2), 1024), V[key, n, 3], \
        fmt(slope(key, 3), 1), V[key, n, 4], fmt(slope(key, 4), 1)
      printf "%-34s %8.1f %8.1f %10s %10s %6d %6s %8d\n", "  first sample, item " X[key, 1], \
        V[key, 1, 1] / 1024, V[key, 1, 2] / 1024, "", "", V[key, 1, 3], "", V[key, 1, 4]
    }
    key = "tempfiles"; max = 0
    for (i = 1; i <= cnt[key]; ++i) if (V[key, i, 1] > max) max = V[key, i, 1]
    printf "\ntemporary files: at most %d at once, %d at the last sample, %d left after the end\n", \
      max, V[key, cnt[key], 1], left
  }' "$samples"
