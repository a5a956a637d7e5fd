#!/usr/bin/env bash
# Checks that the folders under src/ depend on each other one way only: the folder of every
# #include "..." of a project header is an edge, and the edges must form no circle. A folder
# below src/players/<concern> belongs to its concern (the metafile player is part of the
# pictures). The players reach the show window through their site, never through src/host.
set -euo pipefail
cd "$(dirname "$0")/../src"

edges=$(grep -rHoE '^#include "[a-z]+(/[a-z]+)*/[A-Za-z0-9_]+\.h"' --include='*.cpp' --include='*.h' . |
  sed -E 's#^\./(.*)/[^/]+:\#include "(.*)/[^/]+\.h"$#\1 \2#' |
  sed -E 's#(players/[a-z]+)/[a-z/]+#\1#g' | awk '$1 != $2' | sort -u)

status=0
if grep -rlE '^#include "host/' players >/dev/null; then
  echo "check-layers: players include the show window's headers:" >&2
  grep -rnE '^#include "host/' players >&2
  status=1
fi
if ! echo "$edges" | tsort >/dev/null 2>/tmp/check-layers.$$; then
  echo "check-layers: folders include each other:" >&2
  cat /tmp/check-layers.$$ >&2
  status=1
fi
rm -f /tmp/check-layers.$$
[ "$status" -ne 0 ] || echo "check-layers: $(echo "$edges" | wc -l) folder dependencies, no circle"
exit "$status"
