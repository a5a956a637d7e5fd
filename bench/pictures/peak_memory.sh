#!/usr/bin/env bash
# Peak resident memory of preparing one picture for a screen, as the picture player does
# (decode, fit, BMP written), for crafted files that declare huge sizes and for real photos at
# the picture limit and beyond it (the BMP made by ImageMagick's convert). Each file is prepared
# by its own process; the goal is at most 64 MiB plus three screen-size bitmaps above the
# process's own footprint (preparing an 8 x 8 picture).
#
#   bench/pictures/peak_memory.sh [BUILD_FOLDER] [WIDTH HEIGHT]   (default: build, 1920 1080)
set -euo pipefail
build=$(realpath "${1:-build}")
width=${2:-1920}
height=${3:-1080}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Peak resident kilobytes and outcome of preparing $1 with fit mode $2.
measure() {
  local outcome
  /usr/bin/time -f '%M' -o rss "$build/bin/prepare-picture" "$1" out.bmp "$width" "$height" "$2" \
    2>err >/dev/null || true
  outcome=$(grep -o 'prepare-picture: [A-Za-z]*' err | cut -d' ' -f2 || true)
  echo "$(tail -1 rss) ${outcome:-bitmap}"
}

"$build/bin/make-photo" tiny.jpg 8 8 90
read -r base _ < <(measure tiny.jpg 2)
budget=$(( 64 * 1024 + 3 * width * height * 4 / 1024 ))
printf 'screen %d x %d; process footprint %d KiB; budget above it %d KiB\n\n' \
  "$width" "$height" "$base" "$budget"
printf '%-22s %4s %10s %10s  %-14s %s\n' file mode 'peak KiB' 'above KiB' outcome what

report() {  # file mode what
  local rss outcome
  read -r rss outcome < <(measure "$1" "$2")
  local above=$(( rss - base ))
  local mark=""
  [ "$above" -le "$budget" ] || mark="  OVER BUDGET"
  printf '%-22s %4s %10d %10d  %-14s %s%s\n' "$1" "$2" "$rss" "$above" "$outcome" "$3" "$mark"
}

while IFS=$'\t' read -r name mode what; do
  report "$name" "$mode" "$what"
done < <("$build/bin/craft-pictures" .)

"$build/bin/make-photo" limit.jpg 4096 4096 90
report limit.jpg 3 "JPEG photo of 4096 x 4096 (the pixel limit), kept at its own size"
"$build/bin/make-photo" photo.jpg 6000 4000 90
report photo.jpg 2 "JPEG photo of 6000 x 4000, proportional"
"$build/bin/make-photo" progressive.jpg 6000 4000 90 progressive
report progressive.jpg 2 "progressive JPEG photo of 6000 x 4000, proportional"
/usr/bin/convert photo.jpg BMP3:photo.bmp
report photo.bmp 2 "24-bit BMP photo of 6000 x 4000, proportional"
