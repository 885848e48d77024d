#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Vellmarch Events Generator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${VELLMARCH_PACKAGES[@]}"
build_tree build -DCMAKE_BUILD_TYPE=Release
exec "$VELLMARCH_ROOT/build/app/vellmarch"
