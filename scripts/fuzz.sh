#!/usr/bin/env bash
# Fuzzes the worksheet-file readers with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [seconds] [file|window]      (default 60 file)
# "file" feeds the file layer alone; "window" opens each input in a real
# worksheet window on the offscreen platform, so that its tiles are built.
# Builds into build-fuzz/ with clang++-14, runs on a copy of tests/fuzz/corpus
# (the seeds stay small), and copies every crashing input into
# tests/fuzz/crashes/, where the replay test runs it from then on.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_TO_RUN="${1:-60}"
TARGET="fuzz_worksheet_${2:-file}"
BUILD="$ROOT/build-fuzz"
WORK="$BUILD/run"
CXX="${CXX_FUZZ:-clang++-14}"
JOBS="${FUZZ_BUILD_JOBS:-2}"

command -v "$CXX" >/dev/null || { echo "needs $CXX (Debian: clang-14 libclang-rt-14-dev)"; exit 1; }

FLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" \
      -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DMATRICES_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target "$TARGET" -j"$JOBS"

rm -rf "$WORK"
mkdir -p "$WORK/corpus" "$WORK/artifacts"
cp "$ROOT"/tests/fuzz/corpus/* "$WORK/corpus/"

status=0
# Qt keeps caches (fonts, styles) for the process's life: the window target
# is checked for memory errors, not for what Qt never frees.
LEAKS=1
[[ "$TARGET" == fuzz_worksheet_window ]] && LEAKS=0
ASAN_OPTIONS="detect_leaks=$LEAKS" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
QT_QPA_PLATFORM=offscreen "$BUILD/tests/$TARGET" "$WORK/corpus" \
    -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=20 -detect_leaks="$LEAKS" \
    -artifact_prefix="$WORK/artifacts/" -print_final_stats=1 || status=$?

shopt -s nullglob
# Slow units are reported but are no failures; everything else is kept.
found=("$WORK"/artifacts/{crash,leak,oom,timeout}-*)
if (( ${#found[@]} )); then
  mkdir -p "$ROOT/tests/fuzz/crashes"
  cp "${found[@]}" "$ROOT/tests/fuzz/crashes/"
  echo "Kept ${#found[@]} crashing input(s) in tests/fuzz/crashes/:"
  printf '  %s\n' "${found[@]##*/}"
fi
exit "$status"
