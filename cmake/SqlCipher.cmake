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
  target_include_directories(apurador_sqlcipher SYSTEM INTERFACE ${raiz}/sqlcipher/include)
  target_link_libraries(apurador_sqlcipher INTERFACE
    ${raiz}/sqlcipher/lib/libsqlcipher.a ${raiz}/openssl/lib/libcrypto.a ws2_32 crypt32 advapi32 user32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET GLOBAL sqlcipher)
  target_link_libraries(apurador_sqlcipher INTERFACE PkgConfig::SQLCIPHER)
endif()
