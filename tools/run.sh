#!/usr/bin/env bash
# Builds the two programs (nothing else: no tests, no benchmarks) into the program
# folder build/bin/ and starts the launcher from it; while no copy of the iPhone app
# is imported it also writes a stand-in copy to try it with. Set-up runs first, so
# this works on a fresh Debian 12 machine; it installs only what the programs need.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash tools/setup.sh --programs
# A first configure leaves the tests and benchmarks out, whose libraries only the
# test command installs; a build folder the test command made keeps its own choice.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null
fi
cmake --build build -j "$(nproc)" --target OrvantaLauncher orvanta
  # Without an imported copy, offer a stand-in copy of the app to try the launcher with.
  assets=$(python3 - <<'PY'
import json, os
exe = "build/bin/"
if os.path.isfile(exe + "portable.txt"):
    data = exe + "data/"
else:
    data = os.path.join(os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share"), "OrvantaPort") + "/"
try:
    with open(data + "config.json", encoding="utf-8") as f:
        print(json.load(f).get("game", {}).get("assets_dir") or data + "assets")
except Exception:
    print(data + "assets")
PY
)
  if [ ! -f "$assets/title.png" ]; then
    mkdir -p build/standin
    [ -f build/standin/orvanta.ipa ] || python3 tools/make_standin_app.py --game plausible --ipa build/standin/orvanta.ipa >/dev/null
    echo "No copy of the iPhone app is imported yet. To try everything without one, pick this"
    echo "stand-in copy in the launcher's wizard (or drop it on the window): $ROOT/build/standin/orvanta.ipa"
  fi
exec build/bin/OrvantaLauncher "$@"
