#!/usr/bin/env bash
# Builds everything and runs every test. The dialog's tests need a display: they
# run under Xvfb. Then the tests without a window run again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzer gets a minute.
# Among the tests, the install tree and the Debian package are made in folders
# of their own and checked (tests/package); nothing is installed. A test that
# runs longer than its TIMEOUT, by default two minutes, fails: a window that
# never closes must not hold CI.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --test-dir build --output-on-failure --timeout 120 -j"$(nproc)"

# -O1 with line tables only: the sanitizers' usual level, and it compiles in
# well under half the time of -O2 with full debug information.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE= -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 120 -j"$(nproc)"

scripts/fuzz.sh 60
