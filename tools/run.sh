#!/usr/bin/env bash
# Builds the programs and starts the launcher (or, until it exists, the game, or says
# what was built). Set-up runs first, so this works on a fresh Debian 12 machine.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
for prog in build/launcher/OrvantaLauncher build/game/orvanta; do
  if [ -x "$prog" ]; then exec "$prog" "$@"; fi
done
echo "Built everything in build/; neither program exists yet (the libraries and tests are built)."
