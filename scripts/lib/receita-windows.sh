# How the Windows toolchain is built from the unpacked Debian sources: static OpenSSL (libcrypto), SQLCipher and Qt
# (Core, Gui, Widgets, Test) with Debian's MinGW-w64. Sourced by scripts/prepara-windows.sh, never run. The toolchain's
# cache key hashes this file, so a change here builds the toolchain anew; choosing and fetching the sources lives
# elsewhere and may change freely.
# Usage: constroi_ferramentas <folder with the unpacked sources> <install folder> <CMake toolchain file>

constroi_ferramentas() {
  local obra=$1 destino=$2 toolchain=$3

  echo "== OpenSSL (libcrypto) ==" >&2
  cd "$obra"/openssl-*/
  ./Configure mingw64 --cross-compile-prefix=x86_64-w64-mingw32- no-shared no-asm no-tests \
    --prefix="$destino/openssl" --libdir=lib >"$obra/openssl.log" 2>&1 || { tail -n 40 "$obra/openssl.log" >&2; return 1; }
  make -j"$(nproc)" build_libs >>"$obra/openssl.log" 2>&1 || { tail -n 40 "$obra/openssl.log" >&2; return 1; }
  make install_dev >>"$obra/openssl.log" 2>&1 || { tail -n 40 "$obra/openssl.log" >&2; return 1; }

  echo "== SQLCipher ==" >&2
  cd "$obra"/sqlcipher-*/
  { ./configure --enable-tempstore=yes CFLAGS=-DSQLITE_HAS_CODEC LDFLAGS=-lcrypto && make sqlite3.c; } \
    >"$obra/sqlcipher.log" 2>&1 || { tail -n 40 "$obra/sqlcipher.log" >&2; return 1; }
  mkdir -p "$destino/sqlcipher/include/sqlcipher" "$destino/sqlcipher/lib"
  # OpenSSL 3 marks the HMAC calls deprecated; that is the codec's business, not ours.
  x86_64-w64-mingw32-gcc-posix -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_HAS_CODEC -DSQLITE_TEMP_STORE=2 \
    -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -I"$destino/openssl/include" -Wno-deprecated-declarations
  x86_64-w64-mingw32-ar rcs "$destino/sqlcipher/lib/libsqlcipher.a" sqlite3.o
  cp sqlite3.h "$destino/sqlcipher/include/sqlcipher/sqlite3.h"

  echo "== Qt (static) ==" >&2
  cd "$obra"
  local fonte_qt
  fonte_qt=$(ls -d "$obra"/qt6-base-*/ | head -n1)
  # Left out, besides the unused modules: the Direct2D platform plug-in (the programs run on the Windows one, which
  # keeps the DirectWrite fonts), HarfBuzz (the texts are Portuguese, one glyph per letter, which Qt's own path maps
  # without shaping) and GIF. OpenGL stays: 6.4.2's Windows plug-in does not compile without it.
  cmake -S "$fonte_qt" -B qt-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$destino/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_libpng=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop \
    -DFEATURE_direct2d1_1=OFF -DFEATURE_harfbuzz=OFF -DFEATURE_gif=OFF \
    >"$obra/qt-configura.log" 2>&1 || { tail -n 40 "$obra/qt-configura.log" >&2; return 1; }
  cmake --build qt-build --parallel "$(nproc)" >"$obra/qt-build.log" 2>&1 || { tail -n 60 "$obra/qt-build.log" >&2; return 1; }
  cmake --install qt-build >"$obra/qt-install.log" 2>&1 || { tail -n 40 "$obra/qt-install.log" >&2; return 1; }
}
