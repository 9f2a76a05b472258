#!/usr/bin/env bash
# Shared by ./run and ./test: installs what a fresh Debian machine lacks,
# then configures and builds the project into build/.
#   setup.sh program   the program alone (target matrices), for ./run
#   setup.sh all       everything: tests and benchmarks in build/, and the sanitized
#                      tests in build/sanitize, for ./test
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build"
SANITIZE_DIR="$BUILD_DIR/sanitize"

# Debian packages the build and the tests need, with a file that proves each one is there.
# FLINT, GMP and MPFR give the exact answers; LAPACK (OpenBLAS's, called through LAPACKE) gives
# the floating-point decompositions, and OpenBLAS the large products and factorisations; clang
# with its runtime builds the file-reader fuzzer; the desktop-file, XML and MIME tools check
# the installed files; Qt's SVG plugins draw the program's icon; Qt's translations put its
# own buttons and file dialogs into Russian; pdftotext reads back the PDF of a
# step-by-step solution; the benchmarks compare with NumPy, and the tests check
# against SciPy's and SymPy's answers, all in the system's /usr/bin/python3.
REQUIRED_PACKAGES=(cmake g++ qt6-base-dev xvfb xauth libflint-dev libmpfr-dev libgmp-dev
                   libopenblas-dev liblapacke-dev
                   clang-14 libclang-rt-14-dev desktop-file-utils libxml2-utils shared-mime-info libqt6svg6
                   qt6-translations-l10n poppler-utils python3-numpy python3-scipy python3-sympy)
declare -A PROOF=(
  [cmake]=/usr/bin/cmake
  [g++]=/usr/bin/g++
  [qt6-base-dev]=/usr/lib/x86_64-linux-gnu/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
  [xvfb]=/usr/bin/Xvfb
  [xauth]=/usr/bin/xauth
  [libflint-dev]=/usr/include/flint/fmpz_mat.h
  [libmpfr-dev]=/usr/include/mpfr.h
  [libgmp-dev]=/usr/include/x86_64-linux-gnu/gmp.h
  [libopenblas-dev]=/usr/lib/x86_64-linux-gnu/libopenblas.so
  [liblapacke-dev]=/usr/include/lapacke.h
  [clang-14]=/usr/bin/clang++-14
  [libclang-rt-14-dev]=/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
  [desktop-file-utils]=/usr/bin/desktop-file-validate
  [libxml2-utils]=/usr/bin/xmllint
  [shared-mime-info]=/usr/bin/update-mime-database
  [libqt6svg6]=/usr/lib/x86_64-linux-gnu/qt6/plugins/iconengines/libqsvgicon.so
  [qt6-translations-l10n]=/usr/share/qt6/translations/qtbase_ru.qm
  [poppler-utils]=/usr/bin/pdftotext
  [python3-numpy]=/usr/lib/python3/dist-packages/numpy/__init__.py
  [python3-scipy]=/usr/lib/python3/dist-packages/scipy/__init__.py
  [python3-sympy]=/usr/lib/python3/dist-packages/sympy/__init__.py
)

missing_packages() {
  local pkg missing=()
  for pkg in "${REQUIRED_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      # Not a Debian system, or installed by other means: trust the file.
      [[ -e "${PROOF[$pkg]}" ]] || missing+=("$pkg")
    fi
  done
  echo "${missing[@]:-}"
}

install_missing() {
  local missing
  missing="$(missing_packages)"
  [[ -z "$missing" ]] && return 0
  if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "Installing: $missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  else
    echo "Missing packages: $missing"
    echo "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y $missing"
    exit 1
  fi
}

# Ninja and a compiler cache, when the machine has them, only make builds
# quicker. The generator is chosen when a tree is first configured.
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
generator_for() {
  if [[ ! -f "$1/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
    echo "-GNinja"
  fi
}

configure_and_build() {
  local mode="$1"
  if [[ "$mode" == all ]]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" $(generator_for "$BUILD_DIR") -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
          -DMATRICES_SANITIZE=OFF "${LAUNCHER[@]}"
    cmake --build "$BUILD_DIR" -j2
    # The same targets under the sanitizers, in a tree of their own; only the
    # tests that run there are built.
    cmake -S "$ROOT" -B "$SANITIZE_DIR" $(generator_for "$SANITIZE_DIR") -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBUILD_TESTING=ON -DMATRICES_SANITIZE=ON "${LAUNCHER[@]}"
    cmake --build "$SANITIZE_DIR" -j2 --target sanitized_checks
  else
    if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
      cmake -S "$ROOT" -B "$BUILD_DIR" $(generator_for "$BUILD_DIR") -DCMAKE_BUILD_TYPE=Release "${LAUNCHER[@]}"
    fi
    cmake --build "$BUILD_DIR" -j2 --target matrices
  fi
}

MODE="${1:-all}"
if [[ "$MODE" != all && "$MODE" != program ]]; then
  echo "usage: $0 [program|all]" >&2
  exit 2
fi
install_missing
configure_and_build "$MODE"
