#!/usr/bin/env bash
# Runs fxworst and prints, for every style, its slowest frame and its 99th-percentile frame over
# the progress values 1 to 99 at 1920 x 1080 and 3840 x 2160, each with its ratio to a plain
# memcpy of one frame: the median of the copies fxworst times beside that style's frames, so
# that both see the same load. The goal column marks whether the slowest frame at 3840 x 2160
# stays within 4 times the copy (8 times for the pivots, styles 119 to 122).
#
# Times are processor time by default (TIME=cpu): the thread time of the frames and copies,
# which other work on a busy machine disturbs less. TIME=real compares elapsed times instead.
#
# usage: bench/worst_frame_table.sh [path/to/fxworst] [more Google Benchmark options]
#   e.g. bench/worst_frame_table.sh build/bin/fxworst --benchmark_filter='BM_Memcpy|BM_Worst/16[0-9]/'
# or:    bench/worst_frame_table.sh saved.csv    (the output of fxworst --benchmark_format=csv)
set -euo pipefail
fxworst=${1:-build/bin/fxworst}
shift || true
if [[ $fxworst == *.csv ]]; then
  [ -r "$fxworst" ] || { echo "worst_frame_table.sh: cannot read $fxworst" >&2; exit 1; }
else
  [ -x "$fxworst" ] || { echo "worst_frame_table.sh: no fxworst at $fxworst (build target fxworst)" >&2; exit 1; }
fi
case "${TIME:-cpu}" in
  cpu) suffix=_cpu_ms; base=cpu_time ;;
  real) suffix=_ms; base=real_time ;;
  *) echo "worst_frame_table.sh: TIME is cpu or real" >&2; exit 1 ;;
esac

run() {
  if [[ $fxworst == *.csv ]]; then
    cat -- "$fxworst"
  else
    "$fxworst" --benchmark_format=csv "$@" 2>/dev/null
  fi
}

run "$@" |
awk -F, -v suffix="$suffix" -v baseColumn="$base" '
  NR == 1 { for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }; next }
  {
    name = $1; gsub(/"/, "", name)
    split(name, part, "/")
    if (part[1] == "BM_Memcpy") { alone[part[2]] = $column[baseColumn]; next }
    s = part[2]; w = part[3]
    worst[s, w] = $column["worst" suffix]
    p99[s, w] = $column["p99" suffix]
    copy[s, w] = $column["copy" suffix]
    label = $column["label"]; gsub(/"/, "", label)
    title[s] = label
    if (!(s in seen)) { seen[s] = 1; order[++count] = s }
  }
  function cell(s, w) {
    if (!((s, w) in worst)) return "| | | | "
    return sprintf("| %.2f | %.2f | %.2f | %.2f ", worst[s, w], worst[s, w] / copy[s, w],
                   p99[s, w], p99[s, w] / copy[s, w])
  }
  END {
    printf "memcpy of one frame on its own: %s ms at 1920 x 1080, %s ms at 3840 x 2160\n", alone[1920], alone[3840]
    printf "ratios: to the copies timed beside each style'"'"'s frames\n\n"
    printf "| style | name | 1920 worst ms | ratio | p99 ms | ratio | 3840 worst ms | ratio | p99 ms | ratio | goal |\n"
    printf "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n"
    for (i = 1; i <= count; ++i) {
      s = order[i]
      goal = ""
      if ((s, 3840) in worst) {
        limit = (s >= 119 && s <= 122) ? 8 : 4
        goal = worst[s, 3840] / copy[s, 3840] <= limit ? "met" : "missed"
      }
      printf "| %d | %s %s%s| %s |\n", s, title[s], cell(s, 1920), cell(s, 3840), goal
    }
  }'
