#!/usr/bin/env bash
# Builds the programs and starts the launcher (or, until it exists, the game with
# the copy of the iPhone app given as the first argument, or with a generated
# stand-in copy when none was given or imported before). Set-up runs first, so
# this works on a fresh Debian 12 machine.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/launcher/OrvantaLauncher ]; then
  # Without an imported copy, offer a stand-in copy of the app to try the launcher with.
  assets=$(python3 - <<'PY'
import json, os
exe = "build/launcher/"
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
fi
if [ -x build/launcher/OrvantaLauncher ]; then exec build/launcher/OrvantaLauncher "$@"; fi
if [ ! -x build/game/orvanta ]; then
  echo "Built everything in build/; neither program exists yet (the libraries and tests are built)."
  exit 0
fi
# No launcher yet: start the game. A copy given on the command line is imported
# (again) and played; without one, the game uses what was imported before.
if [ $# -ge 1 ]; then
  copy=$1; shift
  exec build/game/orvanta --import "$copy" --reimport "$@"
fi
if [ -f build/game/portable.txt ]; then
  assets=build/game/data/assets
else
  assets="${XDG_DATA_HOME:-$HOME/.local/share}/OrvantaPort/assets"
fi
if [ ! -f "$assets/orvanta" ] || [ "$(ls "$assets" 2>/dev/null | wc -l)" -lt 47 ]; then
  # Nothing imported: a generated stand-in copy makes the game playable.
  standin=build/standin-game/orvanta.ipa
  if [ ! -f "$standin" ]; then
    mkdir -p build/standin-game
    python3 tools/make_standin_app.py --game plausible --ipa "$standin" >/dev/null
  fi
  echo "No copy of the iPhone app given or imported: the game plays with a stand-in copy"
  echo "($standin) whose pictures and tables are made up, not the real game's."
  echo "To play the real game: bash tools/run.sh <path to your Orvanta .ipa or .app folder>"
  exec build/game/orvanta --import "$standin" "$@"
fi
exec build/game/orvanta "$@"
