#!/usr/bin/env bash
# Each container's reader against ffprobe's packet listing (not in CI: it makes
# seven 100,000-frame files with ffmpeg, about 40 MB, and takes a few minutes).
# Whole processes, timed by farm-bench in alternating pairs:
#   A: quorvel-report --info FILE and --stats FILE (the reader, and the reader
#      with a walk over every frame)
#   B: ffprobe -v error -select_streams v:0 -show_packets FILE
# Usage: bench/compare-containers.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build="${1:-build}"
work="${2:-/tmp/quorvel-containers}"
report="$(realpath "$build")/cli/quorvel-report"
mkdir -p "$work"
cd "$work"

make() { # NAME MUXER [CODEC]
  [[ -s $1 ]] || ffmpeg -v error -y -f lavfi -i testsrc=s=32x32:r=1000 -frames:v 100000 \
    -c:v "${3:-mpeg4}" -bf 2 -g 250 -f "$2" "$1"
}
make big.avi avi
make big.mp4 mp4
make big.mov mov
make big.mkv matroska
make big.ts mpegts
make big.flv flv flv1
[[ -s frag.mp4 ]] || ffmpeg -v error -y -i big.mp4 -c copy -movflags frag_keyframe+empty_moov frag.mp4

for file in big.avi big.mp4 frag.mp4 big.mov big.mkv big.flv big.ts; do
  for ask in --info --stats; do
    echo "== $file $ask"
    farm-bench -n 7 --timeout 300 \
      --vs "sh -c 'exec ffprobe -v error -select_streams v:0 -show_packets $file >/dev/null'" \
      -- sh -c "exec $report $ask $file >/dev/null" | grep -E '^(A|B) (cpu|wall|peak)|^A/B (cpu|wall)'
  done
done
