#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once under AddressSanitizer
# and UndefinedBehaviorSanitizer (the windows, the pane and its readers among the rest; no
# benchmarks, no install or package tests), then everything in the Release build, whose CTest
# summary closes the output.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${VELLMARCH_PACKAGES[@]}" "${VELLMARCH_TEST_PACKAGES[@]}"
# A PDF print queue for the printing tests; without one they skip and say what is missing.
bash "$VELLMARCH_ROOT/scripts/cups-queue.sh" || echo "No print queue could be set up: the printing tests will skip."

build_tree build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELLMARCH_WITH_QT=ON -DVELLMARCH_SANITIZE=ON \
    -DVELLMARCH_BENCHMARKS=OFF
ctest --test-dir "$VELLMARCH_ROOT/build-sanitize" --output-on-failure --parallel "$(nproc)"

build_tree build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$VELLMARCH_ROOT/build" --output-on-failure --parallel "$(nproc)"
