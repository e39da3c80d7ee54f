#!/usr/bin/env bash
# The reader's walk over a file without any index, against ffprobe listing the
# same file's video packets: 100,000 MPEG-4 frames written through a pipe, so
# that the writer could never go back to add an index and both tools must walk
# every chunk. Runs alternate; medians of wall and CPU seconds, and their
# ratio, are printed.
# Usage: bench/compare-unindexed.sh [RUNS]    (default 5; not part of CI: the
# file takes a few minutes to encode)
# QUORVEL_REPORT names the binary (default build/cli/quorvel-report);
# COMPARE_DIR names a folder to keep the file in for reruns (when it holds
# compare-ffprobe.sh's mpeg4-100k.avi, that file is copied without its index
# instead of encoding anew).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

runs="${1:-5}"
report="${QUORVEL_REPORT:-build/cli/quorvel-report}"
[ -x "$report" ] || { echo "no $report: build first (scripts/test.sh)" >&2; exit 1; }
command -v ffmpeg >/dev/null || scripts/deps.sh

work="${COMPARE_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/quorvel-unindexed.XXXXXX")}"
mkdir -p "$work"
[ -n "${COMPARE_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

file="$work/mpeg4-100k-unindexed.avi"
if [ ! -f "$file" ]; then
  if [ -f "$work/mpeg4-100k.avi" ]; then
    input=(-i "$work/mpeg4-100k.avi" -c copy)
  else
    input=(-f lavfi -i testsrc=size=640x360:rate=25 -frames:v 100000 -c:v mpeg4 -b:v 120k -g 250)
  fi
  ffmpeg -hide_banner -v error -nostdin "${input[@]}" -f avi pipe:1 >"$file.part"
  mv "$file.part" "$file"
fi
probe=(ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of csv "$file")

# Untimed first runs: the file into the page cache, and both tools seen to
# find the same frames.
frames=$("$report" --info "$file" | awk '/^frames:/ { print $2 }')
packets=$("${probe[@]}" | wc -l)
[ "$frames" = "$packets" ] || { echo "$frames frames but $packets packets" >&2; exit 1; }

source bench/timing.sh
: >"$work/q.runs"; : >"$work/f.runs"
for _ in $(seq "$runs"); do
  timed "$work/q.runs" "$report" "$file" -o /dev/null
  timed "$work/f.runs" "${probe[@]}"
done

echo "file: $frames frames, $(( $(stat -c %s "$file") / 1000000 )) MB, no index; $runs runs each, medians"
printf '%-8s %10s %10s %8s\n' seconds quorvel ffprobe ratio
for col in 1 2; do
  q=$(median "$work/q.runs" "$col"); f=$(median "$work/f.runs" "$col")
  printf '%-8s %10.3f %10.3f %8s\n' "$(echo wall cpu | cut -d' ' -f"$col")" "$q" "$f" "$(ratio "$f" "$q")"
done
