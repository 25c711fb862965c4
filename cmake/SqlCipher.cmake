# The one target that carries SQLCipher: the cipher library (never plain sqlite3) and SQLITE_HAS_CODEC, without which
# the key calls are missing. On Linux it comes from Debian's package; a Windows build takes the static one that
# scripts/prepara-windows.sh built (APURADOR_RAIZ_WINDOWS).
if(TARGET apurador_sqlcipher)
  return()
endif()
add_library(apurador_sqlcipher INTERFACE)
target_compile_definitions(apurador_sqlcipher INTERFACE SQLITE_HAS_CODEC)
if(WIN32)
  set(raiz ${APURADOR_RAIZ_WINDOWS})
  if(NOT EXISTS ${raiz}/sqlcipher/lib/libsqlcipher.a OR NOT EXISTS ${raiz}/openssl/lib/libcrypto.a)
    message(FATAL_ERROR "APURADOR_RAIZ_WINDOWS (${raiz}) has no SQLCipher or libcrypto: run scripts/prepara-windows.sh")
  endif()
  target_include_directories(apurador_sqlcipher SYSTEM INTERFACE ${raiz}/sqlcipher/include)
  # The cipher before its crypto library, and libcrypto before the system libraries it calls (sockets, the
  # certificate store, the random source).
  target_link_libraries(apurador_sqlcipher INTERFACE
    ${raiz}/sqlcipher/lib/libsqlcipher.a ${raiz}/openssl/lib/libcrypto.a ws2_32 gdi32 crypt32 bcrypt advapi32 user32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET GLOBAL sqlcipher)
  target_link_libraries(apurador_sqlcipher INTERFACE PkgConfig::SQLCIPHER)
endif()
