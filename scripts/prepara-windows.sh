#!/usr/bin/env bash
# Builds, once, what the Windows program links: static Qt (Core, Gui, Widgets, Test), OpenSSL's libcrypto and
# SQLCipher, all from Debian's own source packages, with Debian's MinGW-w64. The result is kept outside the tree
# and reused while the versions and options stay the same. Prints the folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz_projeto=$PWD

sudo_se_preciso() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

pacotes=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev tcl
         cmake ninja-build perl make qt6-base-dev qt6-base-dev-tools)
faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
precisa_update=0
# apt-get source needs a deb-src entry for the suites already configured.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  fonte=/etc/apt/sources.list.d/debian.sources
  if [ -f "$fonte" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$fonte" | sudo_se_preciso tee /etc/apt/sources.list.d/apurador-fontes.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      sudo_se_preciso tee /etc/apt/sources.list.d/apurador-fontes.list >/dev/null
  fi
  precisa_update=1
fi
if [ ${#faltando[@]} -gt 0 ] || [ $precisa_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_se_preciso apt-get update -qq
  [ ${#faltando[@]} -eq 0 ] || sudo_se_preciso apt-get install -y -qq --no-install-recommends "${faltando[@]}"
fi

versao_fonte() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
v_qt=$(versao_fonte qt6-base)
v_ssl=$(versao_fonte openssl)
v_cipher=$(versao_fonte sqlcipher)
v_gcc=$(x86_64-w64-mingw32-g++-posix -dumpversion)
chave=$(printf '%s\n' "$v_qt" "$v_ssl" "$v_cipher" "$v_gcc" | cat - "$0" cmake/mingw-w64-x86_64.cmake | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/apuradorDifal/windows-$chave
if [ -f "$cache/pronto" ]; then
  echo "$cache"
  exit 0
fi

obra=$cache/obra
rm -rf "$obra"
mkdir -p "$obra"
cd "$obra"
# apt-get source as root warns that it cannot drop to _apt; the download is the same.
apt-get source -qq qt6-base="$v_qt" openssl="$v_ssl" sqlcipher="$v_cipher" >/dev/null 2>fontes.log ||
  { cat fontes.log; exit 1; }

toolchain=$raiz_projeto/cmake/mingw-w64-x86_64.cmake

echo "== OpenSSL (libcrypto) =="
cd "$obra"/openssl-*/
./Configure mingw64 --cross-compile-prefix=x86_64-w64-mingw32- no-shared no-asm no-tests \
  --prefix="$cache/openssl" --libdir=lib >/dev/null
make -j"$(nproc)" build_libs >/dev/null
make install_dev >/dev/null

echo "== SQLCipher =="
cd "$obra"/sqlcipher-*/
./configure --enable-tempstore=yes CFLAGS=-DSQLITE_HAS_CODEC LDFLAGS=-lcrypto >/dev/null
make sqlite3.c >/dev/null
mkdir -p "$cache/sqlcipher/include/sqlcipher" "$cache/sqlcipher/lib"
# OpenSSL 3 marks the HMAC calls deprecated; that is the codec's business, not ours.
x86_64-w64-mingw32-gcc-posix -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_HAS_CODEC -DSQLITE_TEMP_STORE=2 \
  -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -I"$cache/openssl/include" -Wno-deprecated-declarations
x86_64-w64-mingw32-ar rcs "$cache/sqlcipher/lib/libsqlcipher.a" sqlite3.o
cp sqlite3.h "$cache/sqlcipher/include/sqlcipher/sqlite3.h"

echo "== Qt (static) =="
cd "$obra"
fonte_qt=$(ls -d "$obra"/qt6-base-*/ | head -1)
cmake -S "$fonte_qt" -B qt-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$cache/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_libpng=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop >qt-configura.log 2>&1 ||
  { tail -40 qt-configura.log; exit 1; }
cmake --build qt-build --parallel "$(nproc)" >qt-build.log 2>&1 || { tail -60 qt-build.log; exit 1; }
cmake --install qt-build >/dev/null

cd "$raiz_projeto"
rm -rf "$obra"
date -u +%FT%TZ >"$cache/pronto"
echo "$cache"
