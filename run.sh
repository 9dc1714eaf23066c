#!/usr/bin/env bash
# Builds Morvella in build/ (Release) and starts it.
set -euo pipefail
MORVELLA_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$MORVELLA_ROOT/tools/setup.sh"

morvella_install_packages "${MORVELLA_PACKAGES[@]}"
morvella_configure build -DCMAKE_BUILD_TYPE=Release
cmake --build "$MORVELLA_ROOT/build" -j "$(nproc)" --target morvella
exec "$MORVELLA_ROOT/build/app/morvella"
