#!/usr/bin/env bash
# Fuzzes the AVI reader with the report walk, and the FLV reader, for SECONDS
# in all (default 60, shared out evenly) with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer. The corpora grow in build-fuzz/corpus and
# build-fuzz/corpus-flv between runs; crashes land in build-fuzz/artifacts.
# Fuzzes the container readers (the AVI reader with the report walk, the
# MPEG-TS reader) for SECONDS (default 60) in all, shared evenly, with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Each
# target's corpus grows in build-fuzz/corpus-TARGET between runs (AVI's in
# build-fuzz/corpus); crashes land in build-fuzz/artifacts.
# Fuzzes the AVI reader with the report walk, and the Matroska reader, for
# SECONDS (default 60) in all, shared between the targets, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer. Each target's corpus grows in
# build-fuzz/corpus/TARGET between runs; crashes land in build-fuzz/artifacts.
# Fuzzes the AVI reader with the report walk, and the MP4 reader, for SECONDS
# (default 60) in all, shared between the targets, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer. Each target's corpus grows
# in build-fuzz/corpus* between runs; crashes land in build-fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel_fuzz_avi quorvel_fuzz_flv quorvel_fuzz_seeds

rm -rf "$build/seeds" "$build/seeds-flv"
"$build/tests/fuzz/quorvel_fuzz_seeds" "$build/seeds" "$build/seeds-flv"
mkdir -p "$build/corpus" "$build/corpus-flv" "$build/artifacts"
targets=2
share=$(( seconds / targets ))
(( share > 0 )) || share=1 # 0 would mean no limit
cmake --build "$build" -j"$(nproc)" --target quorvel_fuzz_avi quorvel_fuzz_mp4 quorvel_fuzz_seeds

rm -rf "$build/seeds"
"$build/tests/fuzz/quorvel_fuzz_seeds" "$build/seeds"
mkdir -p "$build/corpus" "$build/corpus-mp4" "$build/artifacts"
targets=2
share=$(( (seconds + targets - 1) / targets ))

# A hang or a quadratic blow-up shows as a timeout; an input that makes the
# reader hold far more than its size shows against the memory limit.
"$build/tests/fuzz/quorvel_fuzz_avi" \
  -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -dict=tests/fuzz/avi.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" "$build/seeds"
"$build/tests/fuzz/quorvel_fuzz_flv" \
  -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/flv-" -print_final_stats=1 \
  "$build/corpus-flv" "$build/seeds-flv"
targets=(avi mpegts)
cmake --build "$build" -j"$(nproc)" --target quorvel_fuzz_seeds "${targets[@]/#/quorvel_fuzz_}"

rm -rf "$build/seeds"
"$build/tests/fuzz/quorvel_fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts"
share=$(( seconds / ${#targets[@]} ))
(( share > 0 )) || share=1

# A hang or a quadratic blow-up shows as a timeout; an input that makes the
# reader hold far more than its size shows against the memory limit.
for target in "${targets[@]}"; do
  corpus="$build/corpus-$target"
  dict=()
  if [[ $target == avi ]]; then
    corpus="$build/corpus"
    dict=(-dict=tests/fuzz/avi.dict)
  fi
  mkdir -p "$corpus"
  "$build/tests/fuzz/quorvel_fuzz_$target" \
    -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    "${dict[@]}" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$corpus" "$build/seeds"
cmake --build "$build" -j"$(nproc)" --target quorvel_fuzz_avi quorvel_fuzz_matroska quorvel_fuzz_seeds

rm -rf "$build/seeds"
"$build/tests/fuzz/quorvel_fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts"

# target, its seeds and its dictionary
targets=(
  "avi $build/seeds tests/fuzz/avi.dict"
  "matroska $build/seeds/matroska tests/fuzz/matroska.dict"
)
share=$(( seconds / ${#targets[@]} ))
share=$(( share > 0 ? share : 1 ))

# A hang or a quadratic blow-up shows as a timeout; an input that makes the
# reader hold far more than its size shows against the memory limit.
for entry in "${targets[@]}"; do
  read -r name seeds dict <<<"$entry"
  mkdir -p "$build/corpus/$name"
  "$build/tests/fuzz/quorvel_fuzz_$name" \
    -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$build/corpus/$name" "$seeds"
done

"$build/tests/fuzz/quorvel_fuzz_mp4" \
  -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -dict=tests/fuzz/mp4.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus-mp4" "$build/seeds/mp4"
