#!/usr/bin/env bash
# Fuzzes the container readers (the AVI reader with the report walk, FLV,
# MPEG-TS, Matroska, MP4, and the frame-type parsers) for SECONDS in all (default 60, shared evenly) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Each
# target's corpus grows in build-fuzz/corpus/TARGET between runs; crashes land
# in build-fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
targets=(avi flv mpegts matroska mp4 frametype)

scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE= \
  -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -O1 -g1" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel_fuzz_seeds "${targets[@]/#/quorvel_fuzz_}"

rm -rf "$build/seeds"
"$build/tests/fuzz/quorvel_fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts"
share=$(( seconds / ${#targets[@]} ))
(( share > 0 )) || share=1 # 0 would mean no limit

# A hang or a quadratic blow-up shows as a timeout; an input that makes the
# reader hold far more than its size shows against the memory limit.
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/seeds/$target"
  dict=()
  [[ -f tests/fuzz/$target.dict ]] && dict=(-dict="tests/fuzz/$target.dict")
  "$build/tests/fuzz/quorvel_fuzz_$target" \
    -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    "${dict[@]}" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$corpus" "$build/seeds/$target"
done
