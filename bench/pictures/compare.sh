#!/usr/bin/env bash
# Preparing a photo for the screen, against other programs: a generated 6000 x 4000 photo, as a
# baseline JPEG of quality 90, as a progressive JPEG of quality 90 and as a 24-bit BMP, fitted
# proportionally on black into 1920 x 1080 and into 3840 x 2160 and written as BMP, by the
# picture player's own code (prepare-picture) and by vipsthumbnail, ImageMagick's convert and
# GraphicsMagick's gm, each told to decode no larger than it needs. All runs are interleaved;
# the medians of wall-clock time, processor time and peak resident memory are printed.
#
#   bench/pictures/compare.sh [BUILD_FOLDER]     (default: build; RUNS=7 by default)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${RUNS:-7}
for tool in vipsthumbnail gm; do
  command -v "$tool" >/dev/null || { echo "compare: $tool is missing (scripts/setup.sh)"; exit 1; }
done
# ImageMagick's own convert, not a wrapper that may stand earlier on the PATH.
im_convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bin/make-photo" photo.jpg 6000 4000 90
"$build/bin/make-photo" progressive.jpg 6000 4000 90 progressive
"$im_convert" photo.jpg BMP3:photo.bmp

cases=(photo.jpg progressive.jpg photo.bmp)
screens=(1920x1080 3840x2160)
names=(showsaver vipsthumbnail convert gm)
# Sets cmd to the command of program $1 preparing source $2 for screen $3 (WIDTHxHEIGHT).
command_for() {
  local w=${3%x*} h=${3#*x}
  case $1 in
    showsaver) cmd=("$build/bin/prepare-picture" "$2" showsaver.bmp "$w" "$h" 2) ;;
    vipsthumbnail) cmd=(vipsthumbnail "$2" --size "$3" -o vips.bmp) ;;
    convert) cmd=("$im_convert" -define jpeg:size="$3" "$2" -resize "$3"
                  -background black -gravity center -extent "$3" BMP3:convert.bmp) ;;
    gm) cmd=(gm convert -size "$3" "$2" -resize "$3" -background black
             -gravity center -extent "$3" BMP3:gm.bmp) ;;
  esac
}

for source in "${cases[@]}"; do  # warm the caches; every program must manage every case
  for name in "${names[@]}"; do
    command_for "$name" "$source" 1920x1080
    "${cmd[@]}" >/dev/null 2>&1 || { echo "compare: $name fails on $source"; exit 1; }
  done
done
for ((r = 0; r < runs; r++)); do
  for source in "${cases[@]}"; do
    for screen in "${screens[@]}"; do
      for name in "${names[@]}"; do
        command_for "$name" "$source" "$screen"
        /usr/bin/time -f '%e %U %S %M' -a -o "times.$source.$screen.$name" "${cmd[@]}" \
          >/dev/null 2>&1
      done
    done
  done
done

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "photo 6000 x 4000: baseline JPEG $(du -h photo.jpg | cut -f1), progressive JPEG" \
     "$(du -h progressive.jpg | cut -f1), BMP $(du -h photo.bmp | cut -f1); $runs runs each"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %-10s %-14s %9s %9s %9s\n' source screen program "wall (s)" "cpu (s)" "peak MiB"
for source in "${cases[@]}"; do
  for screen in "${screens[@]}"; do
    rm -f summary
    for name in "${names[@]}"; do
      file="times.$source.$screen.$name"
      wall=$(awk '{print $1}' "$file" | median)
      cpu=$(awk '{print $2 + $3}' "$file" | median)
      mib=$(awk '{printf "%.0f\n", $4 / 1024}' "$file" | median)
      printf '%-16s %-10s %-14s %9s %9s %9s\n' "$source" "$screen" "$name" "$wall" "$cpu" "$mib"
      echo "$name $wall $cpu $mib" >>summary
    done
    awk -v what="$source $screen" \
      'NR == 1 {ours = $2; mine = $4; next} best == "" || $2 < best {best = $2; who = $1}
       END {printf "  %s: fastest peer %s, %.2f s; showsaver %.2f s, %s MiB: %s\n", what, who,
                   best, ours, mine, ours < best ? "faster" : "not faster"}' summary
  done
done
