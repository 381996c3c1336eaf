#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine, as root.
# Safe to run again: each step is skipped when what it makes is already there,
# and nothing is printed then.
#   tools/setup.sh             everything: the Linux and Windows builds and all tests
#   tools/setup.sh --programs  only what the two Linux programs need to build and run,
#                              so the run command does not wait for wine and mingw-w64
set -euo pipefail

SCOPE=all
case "${1:-}" in
  "") ;;
  --programs) SCOPE=programs ;;
  *) echo "setup: unknown option $1 (use --programs, or nothing for the whole set-up)" >&2; exit 2 ;;
esac

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=${ORVANTA_DEPS:-/opt/orvanta-deps}
SDL_VERSION=3.2.10
SDL_DEB_VERSION=3.2.10+ds-1
SDL_LINUX_PREFIX="$DEPS/sdl3-$SDL_VERSION-linux"
SDL_MINGW_PREFIX="$DEPS/sdl3-$SDL_VERSION-mingw64"
JOBS=$(nproc)

fail() { echo "setup: $*" >&2; exit 1; }
note() { echo "setup: $*"; }

[ "$(id -u)" = 0 ] || fail "run this as root (it installs Debian packages into the system)."

# ---------------------------------------------------------------- Debian packages
# What the two Linux programs need: the compiler, stb, nlohmann/json, OpenGL and
# what SDL3 builds its X11, Wayland and sound back ends against.
PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 ca-certificates xz-utils dpkg-dev
  libstb-dev nlohmann-json3-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-dev libegl-mesa0
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev libxss-dev
  libxkbcommon-dev libasound2-dev libpulse-dev libudev-dev libdbus-1-dev libwayland-dev
  wayland-protocols libdrm-dev libgbm-dev
)
# What the tests, the benchmarks, the sanitizer and fuzzer builds and the Windows
# build under wine add.
if [ "$SCOPE" = all ]; then
  PACKAGES+=(
    git curl
    libgtest-dev googletest libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth xdotool mesa-utils
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
  )
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ "${#missing[@]}" -gt 0 ]; then
  note "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || fail "apt-get update failed; check the network and the apt sources."
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "could not install the Debian packages: ${missing[*]}"
fi

# ---------------------------------------------------------------- SDL3 source
# Debian 12 has no SDL3. The next release's source package builds here; apt fetches
# and checks it through a private sources list that reuses this machine's own mirror
# and keyring, so the system's apt configuration stays untouched.
fetch_sdl_source() {
  local dest=$1
  local sources=/etc/apt/sources.list.d/debian.sources uri keyring tmp
  if [ -f "$sources" ]; then
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' "$sources")
    keyring=$(awk '/^Signed-By:/ {print $2; exit}' "$sources")
  else
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list 2>/dev/null)
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  fi
  [ -n "$uri" ] || fail "no Debian mirror found in the apt configuration to fetch the SDL3 source from."
  [ -n "$keyring" ] || keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  tmp=$(mktemp -d)
  mkdir -p "$tmp/sources" "$tmp/lists/partial"
  cat > "$tmp/sources/next.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: trixie
Components: main
Signed-By: $keyring
SRC
  local opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$tmp/sources"
              -o "Dir::State::Lists=$tmp/lists")
  apt-get "${opts[@]}" -qq update >/dev/null 2>&1 \
    || fail "could not read the Debian source index for SDL3 (apt-get update with the trixie deb-src entry failed)."
  (cd "$tmp" && apt-get "${opts[@]}" -qq source --download-only "libsdl3=$SDL_DEB_VERSION" >/dev/null 2>&1) \
    || fail "could not download the SDL3 source package libsdl3=$SDL_DEB_VERSION."
  local orig
  orig=$(ls "$tmp"/libsdl3_*.orig.tar.* 2>/dev/null | head -n1)
  [ -n "$orig" ] || fail "the SDL3 source package holds no .orig tarball."
  mkdir -p "$dest"
  tar -xf "$orig" -C "$dest" --strip-components=1 || fail "could not unpack $orig."
  rm -rf "$tmp"
}

SDL_SRC="$DEPS/src/SDL3-$SDL_VERSION"
need_linux=1; need_mingw=1
[ "$SCOPE" = programs ] && need_mingw=0
[ -f "$SDL_LINUX_PREFIX/.installed" ] && [ "$(cat "$SDL_LINUX_PREFIX/.installed")" = "$SDL_DEB_VERSION" ] && need_linux=0
[ -f "$SDL_MINGW_PREFIX/.installed" ] && [ "$(cat "$SDL_MINGW_PREFIX/.installed")" = "$SDL_DEB_VERSION" ] && need_mingw=0
if [ $need_linux = 1 ] || [ $need_mingw = 1 ]; then
  if [ ! -f "$SDL_SRC/CMakeLists.txt" ]; then
    note "fetching the SDL3 $SDL_DEB_VERSION source package"
    rm -rf "$SDL_SRC"
    fetch_sdl_source "$SDL_SRC"
  fi
fi
if [ $need_linux = 1 ]; then
  note "building SDL3 $SDL_VERSION for Linux into $SDL_LINUX_PREFIX"
  b="$DEPS/build/sdl3-linux"; rm -rf "$b"
  cmake -S "$SDL_SRC" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$SDL_LINUX_PREFIX" -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
      -DSDL_STATIC=OFF -DSDL_SHARED=ON >"$DEPS/sdl3-linux.log" 2>&1 \
    && cmake --build "$b" -j "$JOBS" >>"$DEPS/sdl3-linux.log" 2>&1 \
    && cmake --install "$b" >>"$DEPS/sdl3-linux.log" 2>&1 \
    || fail "building SDL3 for Linux failed; see $DEPS/sdl3-linux.log."
  echo "$SDL_DEB_VERSION" > "$SDL_LINUX_PREFIX/.installed"
  rm -rf "$b"
fi
if [ $need_mingw = 1 ]; then
  note "building SDL3 $SDL_VERSION for Windows (mingw-w64) into $SDL_MINGW_PREFIX"
  b="$DEPS/build/sdl3-mingw"; rm -rf "$b"
  # The +ds repack lacks the generated Direct3D shaders; we draw with OpenGL only.
  cmake -S "$SDL_SRC" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_INSTALL_PREFIX="$SDL_MINGW_PREFIX" -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
      -DSDL_STATIC=OFF -DSDL_SHARED=ON -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF \
      -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF >"$DEPS/sdl3-mingw.log" 2>&1 \
    && cmake --build "$b" -j "$JOBS" >>"$DEPS/sdl3-mingw.log" 2>&1 \
    && cmake --install "$b" >>"$DEPS/sdl3-mingw.log" 2>&1 \
    || fail "building SDL3 for Windows failed; see $DEPS/sdl3-mingw.log."
  echo "$SDL_DEB_VERSION" > "$SDL_MINGW_PREFIX/.installed"
  rm -rf "$b"
fi

# ---------------------------------------------------------------- fonts
# Two SIL Open Font License fonts from npm packages, pinned by version and digest.
install_font() {
  local pkg=$1 inner=$2 target=$3 digest=$4 licence=$5
  local dir="$ROOT/res/fonts"
  if [ -f "$dir/$target" ] && [ -f "$dir/$licence" ] \
     && echo "$digest  $dir/$target" | sha256sum -c --status; then
    return 0
  fi
  note "fetching $target from $pkg"
  local tmp; tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "$pkg" >/dev/null 2>&1) || { rm -rf "$tmp"; fail "could not download $pkg from the npm registry."; }
  local tgz; tgz=$(ls "$tmp"/*.tgz 2>/dev/null | head -n1)
  [ -n "$tgz" ] || { rm -rf "$tmp"; fail "npm pack of $pkg gave no archive."; }
  tar -xzf "$tgz" -C "$tmp" || { rm -rf "$tmp"; fail "could not unpack the archive of $pkg."; }
  [ -f "$tmp/package/$inner" ] || { rm -rf "$tmp"; fail "$pkg holds no $inner."; }
  echo "$digest  $tmp/package/$inner" | sha256sum -c --status \
    || { rm -rf "$tmp"; fail "$inner from $pkg does not have the expected SHA-256 digest $digest; refusing to install it."; }
  mkdir -p "$dir"
  cp "$tmp/package/$inner" "$dir/$target"
  if [ -f "$tmp/package/LICENSE_FONT" ]; then cp "$tmp/package/LICENSE_FONT" "$dir/$licence"
  else rm -rf "$tmp"; fail "$pkg holds no licence text (LICENSE_FONT)."; fi
  rm -rf "$tmp"
}
install_font @expo-google-fonts/poiret-one@0.4.1 400Regular/PoiretOne_400Regular.ttf \
  PoiretOne-Regular.ttf 9cf265b139648b36b6c0afdfeb0bf27f7e66db9a16094bc40f644d8da05bc318 PoiretOne-OFL.txt
install_font @expo-google-fonts/josefin-sans@0.4.2 300Light/JosefinSans_300Light.ttf \
  JosefinSans-Light.ttf 130176412c1b5deaff8b716184e428da108d72f72017d1350f154c5423ee57ae JosefinSans-OFL.txt
exit 0
