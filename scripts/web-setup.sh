#!/usr/bin/env bash
# Sets up everything the browser build needs: Emscripten, Chromium and the game's libraries
# compiled to WebAssembly from Debian's own sources, installed into a prefix outside the
# checkout (BF_WEB_CACHE, default ~/.cache/bonefield-web). Nothing third-party lands in the
# repository. Idempotent: a second run finds every stamp and changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

BF_WEB=1 bash scripts/setup.sh

source scripts/web-env.sh
SRC=$CACHE/src
BUILD=$CACHE/build
JOBS=${BUILD_JOBS:-$(nproc)}
mkdir -p "$PREFIX" "$SRC" "$BUILD"
# Every check of a library's configure reads Emscripten's toolchain again, and the toolchain asks
# emcc for its versions twice each time: cmake/web/Toolchain.cmake takes them from here, asked
# once (a quarter of SDL2's configure, which runs one check after another).
emcc_about=$(emcc -v 2>&1)
BF_EMCC_CLANG_VERSION=$(sed -n 's/.*clang version \([0-9.][0-9.]*\).*/\1/p' <<<"$emcc_about" | head -1)
BF_EMCC_VERSION=$(sed -n 's/^emcc (.*) \([0-9.][0-9.]*\).*/\1/p' <<<"$emcc_about" | head -1)
BF_EMSCRIPTEN_TOOLCHAIN=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
export BF_EMCC_CLANG_VERSION BF_EMCC_VERSION BF_EMSCRIPTEN_TOOLCHAIN

# The sources come through a private apt configuration: its own lists and cache, deb-src lines
# for the release (and unstable for the navigation library, whose release tarballs are gone);
# the machine's /etc/apt is not touched.
fetch_sources() {
  local apt=$CACHE/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc"
  cat >"$apt/etc/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian unstable main
EOF
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/etc/sources.list";
Dir::Etc::SourceParts "/nonexistent";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
EOF
  # As root apt hands downloads to its own user, who cannot write into this cache.
  if [ "$(id -u)" -eq 0 ]; then echo 'APT::Sandbox::User "root";' >>"$apt/apt.conf"; fi
  export APT_CONFIG=$apt/apt.conf
  echo "web-setup: fetching the libraries' sources"
  apt-get update -qq
  (cd "$SRC" && apt-get source -qq libsdl2/bookworm libsdl2-mixer/bookworm libsdl2-ttf/bookworm \
    freetype/bookworm bullet/bookworm fmtlib/bookworm >/dev/null)
  # The unstable suite's .dsc answers 404 but its tarballs download: unpack them by hand.
  (cd "$SRC" && { apt-get source --download-only -qq recastnavigation/unstable >/dev/null 2>&1 || true; })
  local tarball
  tarball=$(ls "$SRC"/recastnavigation_*.orig.tar.* 2>/dev/null | head -1)
  [ -n "$tarball" ] || { echo "web-setup: recastnavigation's sources could not be fetched"; exit 1; }
  mkdir -p "$SRC/recastnavigation"
  tar -xf "$tarball" -C "$SRC/recastnavigation" --strip-components=1
  unset APT_CONFIG
  touch "$SRC/.fetched"
}
[ -f "$SRC/.fetched" ] || fetch_sources

srcdir() { ls -d "$SRC"/$1 2>/dev/null | head -1; }

# build NAME SOURCE-GLOB [cmake options...]: configure, build and install once (stamped).
build() {
  local name=$1 glob=$2
  shift 2
  local stamp=$PREFIX/.built-$name
  [ -f "$stamp" ] && return 0
  local src
  src=$(srcdir "$glob")
  [ -n "$src" ] || { echo "web-setup: no sources for $name"; exit 1; }
  echo "web-setup: building $name"
  local start=$SECONDS
  rm -rf "$BUILD/$name"
  emcmake cmake -S "$src" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/web/Toolchain.cmake" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@" >"$BUILD/$name.log" 2>&1 ||
    { tail -40 "$BUILD/$name.log"; echo "web-setup: $name does not configure"; exit 1; }
  cmake --build "$BUILD/$name" -j"$JOBS" >>"$BUILD/$name.log" 2>&1 &&
    cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 ||
    { tail -40 "$BUILD/$name.log"; echo "web-setup: $name does not build"; exit 1; }
  echo "web-setup: $name built in $((SECONDS - start)) s"
  touch "$stamp"
}

# Two lanes at once: SDL2's configure runs one check after another on one core, so the other
# libraries build beside it. SDL2_ttf needs both SDL2 and FreeType and comes after them.
lane_sdl() {
  build sdl2 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
  build sdl2-mixer 'libsdl2-mixer-2*' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_WAVE=ON
}
lane_rest() {
  build freetype 'freetype-2*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
  build bullet 'bullet-3*' -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
  build fmt 'fmtlib-9*' -DFMT_TEST=OFF -DFMT_DOC=OFF
  build recast 'recastnavigation' -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}
lanes=()
trap 'kill "${lanes[@]}" 2>/dev/null || true' EXIT
lane_sdl &
lanes+=($!)
lane_rest &
lanes+=($!)
failed=0
for lane in "${lanes[@]}"; do wait "$lane" || failed=1; done
lanes=()
[ $failed -eq 0 ] || { echo "web-setup: a library did not build (its log is above)"; exit 1; }
build sdl2-ttf 'libsdl2-ttf-2*' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# Header-only libraries come from the machine's -dev packages; the whole of /usr/include would
# bring glibc's headers into the WebAssembly build.
if [ ! -f "$PREFIX/.built-headers" ]; then
  mkdir -p "$PREFIX/include"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$PREFIX/include/"
  touch "$PREFIX/.built-headers"
fi
# The font the game finds on the desktop, shipped in the page's files.
mkdir -p "$PREFIX/share/fonts"
cp -u /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  "$PREFIX/share/fonts/" 2>/dev/null || true
