#!/usr/bin/env bash
# Frame types read from the frames' first bytes, against ffprobe listing the
# packets and against ffprobe decoding every picture for its type: 100,000
# MPEG-4 frames of 640x360 with B-frames, as an AVI with idx1 and as an MP4.
# Then the walk over the same frames written through a pipe (no index, key
# frames taken from the frames), against the same walk by an earlier build
# that did not type the frames, when QUORVEL_REPORT_BEFORE names one.
# Runs alternate; medians of wall and CPU (user + system) seconds.
# Usage: bench/compare-types.sh [RUNS]    (default 5; ffprobe's decoding runs
# 3 at most; not part of CI: the files take minutes to encode)
# QUORVEL_REPORT names the binary (default build/cli/quorvel-report);
# COMPARE_DIR names a folder to keep the files in for reruns.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

runs="${1:-5}"
report="${QUORVEL_REPORT:-build/cli/quorvel-report}"
before="${QUORVEL_REPORT_BEFORE:-}"
[ -x "$report" ] || { echo "no $report: build first (scripts/test.sh)" >&2; exit 1; }
command -v ffmpeg >/dev/null || scripts/deps.sh

work="${COMPARE_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/quorvel-types.XXXXXX")}"
mkdir -p "$work"
[ -n "${COMPARE_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

avi="$work/mpeg4-100k-bf.avi" mp4="$work/mpeg4-100k-bf.mp4" piped="$work/mpeg4-100k-bf-unindexed.avi"
encode() { ffmpeg -hide_banner -v error -nostdin -y "$@"; }
[ -f "$avi" ] || encode -f lavfi -i testsrc=size=640x360:rate=25 -frames:v 100000 -c:v mpeg4 -b:v 120k -g 250 \
  -bf 2 "$avi"
[ -f "$mp4" ] || encode -i "$avi" -c copy "$mp4"
[ -f "$piped" ] || { encode -i "$avi" -c copy -f avi pipe:1 >"$piped.part" && mv "$piped.part" "$piped"; }

source bench/timing.sh

decoded_runs=$(( runs < 3 ? runs : 3 ))
printf '%-8s %12s %12s %12s %10s %10s\n' file quorvel-cpu packets-cpu decoded-cpu vs-packets vs-decoded
for file in "$avi" "$mp4"; do
  : >"$work/q"; : >"$work/p"; : >"$work/d"
  "$report" --types --format csv "$file" -o /dev/null # into the page cache
  for i in $(seq "$runs"); do
    timed "$work/q" "$report" --types --format csv "$file" -o /dev/null
    timed "$work/p" ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of csv "$file"
    [ "$i" -gt "$decoded_runs" ] ||
      timed "$work/d" ffprobe -v error -select_streams v:0 -show_entries frame=pict_type -of csv "$file"
  done
  q=$(median "$work/q" 2) p=$(median "$work/p" 2) d=$(median "$work/d" 2)
  printf '%-8s %12.3f %12.3f %12.3f %10s %10s\n' "${file##*.}" "$q" "$p" "$d" "$(ratio "$p" "$q")" "$(ratio "$d" "$q")"
done

[ -n "$before" ] || exit 0
echo
echo "no index, key frames from the frames: $report against $before (report to /dev/null)"
printf '%-8s %10s %10s %8s\n' seconds now before ratio
: >"$work/n"; : >"$work/b"
for _ in $(seq "$runs"); do
  timed "$work/n" "$report" "$piped" -o /dev/null
  timed "$work/b" "$before" "$piped" -o /dev/null
done
for col in 1 2; do
  n=$(median "$work/n" "$col") b=$(median "$work/b" "$col")
  printf '%-8s %10.3f %10.3f %8s\n' "$(echo wall cpu | cut -d' ' -f"$col")" "$n" "$b" "$(ratio "$n" "$b")"
done
