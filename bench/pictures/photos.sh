#!/usr/bin/env bash
# Preparing today's photos for a 3840 x 2160 screen, against vipsthumbnail, in one run: a
# 12-megapixel (4000 x 3000) photo as HEIC, AVIF, WebP and JPEG XL, and a 48-megapixel
# (8000 x 6000) HEIC, each decoded, fitted proportionally and written as BMP by the picture
# player's own code (prepare-picture) and by vipsthumbnail. The runs are interleaved; the medians
# of wall-clock time, processor time and peak resident memory are printed.
#
#   bench/pictures/photos.sh [BUILD_FOLDER]     (default: build; RUNS=5 by default)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${RUNS:-5}
for tool in vipsthumbnail heif-enc avifenc cwebp cjxl; do
  command -v "$tool" >/dev/null || { echo "photos: $tool is missing (scripts/setup.sh)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making the photos (the encoders take a while)..."
"$build/bin/make-photo" photo12.jpg 4000 3000 95
"$build/bin/make-photo" photo48.jpg 8000 6000 95
heif-enc -q 85 photo12.jpg -o photo12.heic >/dev/null
avifenc -j all -s 8 photo12.jpg photo12.avif >/dev/null
cwebp -quiet -q 85 photo12.jpg -o photo12.webp
cjxl --quiet --lossless_jpeg=0 -d 1 photo12.jpg photo12.jxl
heif-enc -q 85 photo48.jpg -o photo48.heic >/dev/null
files=(photo12.heic photo12.avif photo12.webp photo12.jxl photo48.heic)

# Runs one program on one file under /usr/bin/time, which appends its figures to one.
run_one() {  # program file
  local command
  case $1 in
    showsaver) command=("$build/bin/prepare-picture" "$2" showsaver.bmp 3840 2160 2) ;;
    vipsthumbnail) command=(vipsthumbnail "$2" --size 3840x2160 -o vips.bmp) ;;
  esac
  /usr/bin/time -f '%e %U %S %M' -o one "${command[@]}" >/dev/null 2>&1 ||
    { echo "photos: $1 failed on $2"; exit 1; }
}

for file in "${files[@]}"; do
  for name in showsaver vipsthumbnail; do run_one "$name" "$file"; done  # warm the caches
done
for ((r = 0; r < runs; r++)); do
  for file in "${files[@]}"; do
    for name in showsaver vipsthumbnail; do
      run_one "$name" "$file"
      tail -1 one >>"times.$name.$file"
    done
  done
done

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "screen 3840 x 2160, proportional; $runs runs; load average at the end:" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %8s %-14s %9s %8s %10s\n' file size program "wall (s)" "cpu (s)" "peak MiB"

for file in "${files[@]}"; do
  for name in showsaver vipsthumbnail; do
    wall=$(awk '{print $1}' "times.$name.$file" | median)
    cpu=$(awk '{print $2 + $3}' "times.$name.$file" | median)
    peak=$(awk '{print int($4 / 1024)}' "times.$name.$file" | median)
    printf '%-14s %8s %-14s %9s %8s %10s\n' "$file" "$(du -h "$file" | cut -f1)" "$name" \
      "$wall" "$cpu" "$peak"
    echo "$file $name $wall $peak" >>summary
  done
done
awk '$2 == "showsaver" {wall[$1] = $3; peak[$1] = $4; next}
     {printf "%-14s %s on time (%s s against %s s) and %s on memory (%s MiB against %s MiB)\n",
             $1, wall[$1] < $3 ? "ahead" : "behind", wall[$1], $3,
             peak[$1] < $4 ? "ahead" : "behind", peak[$1], $4}' summary
