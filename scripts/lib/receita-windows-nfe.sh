# How the NF-e checker's libraries are built for Windows from the unpacked Debian sources: pugixml, zlib and minizip,
# static, with Debian's MinGW-w64 (posix), each as Debian builds it for Linux (pugixml's default configuration;
# minizip's library as its Makefile.am lists it on Windows, iowin32.c included). Sourced by
# scripts/prepara-windows-nfe.sh, never run; the component's cache key hashes this file.
# Usage: constroi_bibliotecas_nfe <folder with the unpacked sources> <install folder>
# Leaves <install folder>/include (pugixml.hpp, zlib.h, minizip/unzip.h...) and lib (libpugixml.a, libz.a,
# libminizip.a).

constroi_bibliotecas_nfe() {
  local obra=$1 destino=$2 fonte arquivo registro=$1/bibliotecas-nfe.log
  local cc=x86_64-w64-mingw32-gcc-posix cxx=x86_64-w64-mingw32-g++-posix ar=x86_64-w64-mingw32-ar
  mkdir -p "$destino/include/minizip" "$destino/lib" "$obra/objetos/pugixml" "$obra/objetos/zlib" \
    "$obra/objetos/minizip"
  : >"$registro"

  # pugixml's one source takes longest: compiled meanwhile.
  echo "== pugixml ==" >&2
  fonte=$(ls -d "$obra"/pugixml-*/ | head -n1)
  $cxx -O2 -c "$fonte/src/pugixml.cpp" -o "$obra/objetos/pugixml/pugixml.o" >"$obra/pugixml.log" 2>&1 &
  local pid_pugixml=$!

  echo "== zlib ==" >&2
  fonte=$(ls -d "$obra"/zlib-*/ | head -n1)
  for arquivo in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    $cc -O2 -c "$fonte/$arquivo.c" -o "$obra/objetos/zlib/$arquivo.o" >>"$registro" 2>&1 ||
      { tail -n 40 "$registro" >&2; return 1; }
  done
  $ar rcs "$destino/lib/libz.a" "$obra"/objetos/zlib/*.o
  cp "$fonte/zlib.h" "$fonte/zconf.h" "$destino/include/"

  echo "== minizip ==" >&2
  fonte=$(ls -d "$obra"/minizip-*/ | head -n1)
  for arquivo in ioapi mztools unzip zip iowin32; do
    $cc -O2 -I"$destino/include" -c "$fonte/$arquivo.c" -o "$obra/objetos/minizip/$arquivo.o" >>"$registro" 2>&1 ||
      { tail -n 40 "$registro" >&2; return 1; }
  done
  $ar rcs "$destino/lib/libminizip.a" "$obra"/objetos/minizip/*.o
  for arquivo in crypt.h ioapi.h mztools.h unzip.h zip.h iowin32.h; do
    cp "$fonte/$arquivo" "$destino/include/minizip/"
  done

  wait "$pid_pugixml" || { tail -n 40 "$obra/pugixml.log" >&2; return 1; }
  fonte=$(ls -d "$obra"/pugixml-*/ | head -n1)
  $ar rcs "$destino/lib/libpugixml.a" "$obra/objetos/pugixml/pugixml.o"
  cp "$fonte/src/pugixml.hpp" "$fonte/src/pugiconfig.hpp" "$destino/include/"
}
