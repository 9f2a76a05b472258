#!/usr/bin/env bash
# Makes the README's screenshots, docs/screenshots/*.png, from the program's
# real windows drawn offscreen (QWidget::grab). Builds the one program it
# needs into build/ (or $BUILD_DIR) first. The pictures use the fonts the
# machine has; Debian's DejaVu fonts give the committed ones.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" --target make_screenshots -j2
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/make_screenshots" "$ROOT/docs/screenshots"
