#!/usr/bin/env bash
# Builds the libFuzzer targets and runs one of them, or each in turn, for a chosen time.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]     (default: all, 60 seconds each)
#
# TARGET is a name like fuzz_pictures (or just pictures). Each run starts from the target's
# seeds in fuzz/corpus/<target>/ and grows a working corpus in build-fuzz/corpus/<target>/,
# kept between runs; inputs that crash or hang land in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
seconds=${2:-60}
jobs=$(nproc)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHOWSAVER_CORE_ONLY=ON -DSHOWSAVER_FUZZ=ON -DSHOWSAVER_BENCH=OFF >/dev/null
if [ "$which" = all ]; then
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets
  targets=(build-fuzz/bin/fuzz_*)
else
  name=fuzz_${which#fuzz_}
  cmake --build build-fuzz -j "$jobs" --target "$name"
  targets=("build-fuzz/bin/$name")
fi

# Qt's image readers need no display.
export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=fuzz/corpus/$name
  echo "== $name for $seconds s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" )
done
