# The XML reader and the zip reader of the NF-e checker, as two targets whatever the system: apurador_pugixml and
# apurador_minizip. On Linux, Debian's packages; a Windows build takes the static ones that
# scripts/prepara-windows-nfe.sh built from the same Debian sources (APURADOR_RAIZ_NFE_WINDOWS).
if(NOT WIN32)
  find_package(pugixml REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  add_library(apurador_pugixml INTERFACE)
  target_link_libraries(apurador_pugixml INTERFACE pugixml::pugixml)
  add_library(apurador_minizip INTERFACE)
  target_link_libraries(apurador_minizip INTERFACE PkgConfig::MINIZIP)
else()
  set(APURADOR_RAIZ_NFE_WINDOWS "" CACHE PATH
      "The NF-e checker's libraries built for Windows: the folder scripts/prepara-windows-nfe.sh prints")
  set(raiz ${APURADOR_RAIZ_NFE_WINDOWS})
  foreach(biblioteca pugixml z minizip)
    if(NOT EXISTS ${raiz}/lib/lib${biblioteca}.a)
      message(FATAL_ERROR
        "APURADOR_RAIZ_NFE_WINDOWS (${raiz}) has no lib${biblioteca}.a: run scripts/prepara-windows-nfe.sh")
    endif()
  endforeach()
  add_library(apurador_pugixml STATIC IMPORTED)
  set_target_properties(apurador_pugixml PROPERTIES
    IMPORTED_LOCATION ${raiz}/lib/libpugixml.a
    INTERFACE_INCLUDE_DIRECTORIES ${raiz}/include)
  add_library(apurador_zlib STATIC IMPORTED)
  set_target_properties(apurador_zlib PROPERTIES
    IMPORTED_LOCATION ${raiz}/lib/libz.a
    INTERFACE_INCLUDE_DIRECTORIES ${raiz}/include)
  # Its headers both ways, as Debian's minizip.pc gives them (<unzip.h>) and from the include root (<minizip/unzip.h>);
  # zlib after it on the link line.
  add_library(apurador_minizip STATIC IMPORTED)
  set_target_properties(apurador_minizip PROPERTIES
    IMPORTED_LOCATION ${raiz}/lib/libminizip.a
    INTERFACE_INCLUDE_DIRECTORIES "${raiz}/include/minizip;${raiz}/include"
    INTERFACE_LINK_LIBRARIES apurador_zlib)
endif()
