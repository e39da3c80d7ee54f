#!/usr/bin/env bash
# Each container's reader against ffprobe's packet listing (not in CI: it makes
# seven 100,000-frame files with ffmpeg, about 40 MB, and takes a few minutes).
# Whole processes in alternating runs; medians of wall and CPU (user + system)
# seconds, and ffprobe's over quorvel-report's:
#   quorvel-report --info FILE and --stats FILE (the reader, and the reader
#   with a walk over every frame)
#   against ffprobe -v error -select_streams v:0 -show_packets FILE
# Usage: bench/compare-containers.sh [RUNS]    (default 7)
# QUORVEL_REPORT names the binary (default build/cli/quorvel-report);
# COMPARE_DIR names a folder to keep the files in (default
# /tmp/quorvel-containers).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source bench/timing.sh

runs="${1:-7}"
report="$(realpath "${QUORVEL_REPORT:-build/cli/quorvel-report}")"
[ -x "$report" ] || { echo "no $report: build first (scripts/test.sh)" >&2; exit 1; }
work="${COMPARE_DIR:-/tmp/quorvel-containers}"
mkdir -p "$work"

make() { # NAME MUXER [CODEC]
  [[ -s $work/$1 ]] || ffmpeg -v error -y -f lavfi -i testsrc=s=32x32:r=1000 -frames:v 100000 \
    -c:v "${3:-mpeg4}" -bf 2 -g 250 -f "$2" "$work/$1"
}
make big.avi avi
make big.mp4 mp4
make big.mov mov
make big.mkv matroska
make big.ts mpegts
make big.flv flv flv1
[[ -s $work/frag.mp4 ]] ||
  ffmpeg -v error -y -i "$work/big.mp4" -c copy -movflags frag_keyframe+empty_moov "$work/frag.mp4"

printf '%-9s %-8s %10s %10s %10s %10s %9s %9s\n' file asked q-wall q-cpu f-wall f-cpu wall-x cpu-x
for name in big.avi big.mp4 frag.mp4 big.mov big.mkv big.flv big.ts; do
  file="$work/$name"
  for ask in --info --stats; do
    : >"$work/q"; : >"$work/f"
    for _ in $(seq "$runs"); do
      timed "$work/q" "$report" "$ask" "$file"
      timed "$work/f" ffprobe -v error -select_streams v:0 -show_packets "$file"
    done
    qw=$(median "$work/q" 1) qc=$(median "$work/q" 2) fw=$(median "$work/f" 1) fc=$(median "$work/f" 2)
    printf '%-9s %-8s %10.3f %10.3f %10.3f %10.3f %9s %9s\n' "$name" "$ask" "$qw" "$qc" "$fw" "$fc" \
      "$(ratio "$fw" "$qw")" "$(ratio "$fc" "$qc")"
  done
done
