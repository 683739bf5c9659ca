# The same sources give the same bytes, whatever the build's folder, time or umask:
#   - the compiler writes paths relative to the top of the sources (into debugging
#     information, and so into the Build ID, and into assertion texts);
#   - KELVORN_SOURCE_DATE_EPOCH is SOURCE_DATE_EPOCH when it is set, and otherwise the time of
#     the latest entry of packaging/debian/changelog; the archives and packages date every
#     file by it (cmake/PackageTime.cmake hands it to CPack's tools);
#   - the archives and packages fix their modes and sort their entries (cmake/Packaging.cmake,
#     cmake/DebianPackage.cmake, cmake/LinuxTarball.cmake, cmake/WindowsRelease.cmake).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${PROJECT_BINARY_DIR} binary_inside_sources)
  if(NOT binary_inside_sources)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  endif()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KELVORN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog trailer
    REGEX "^ -- .*>  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" changed "${trailer}")
  execute_process(COMMAND date --utc --date=${changed} +%s
    OUTPUT_VARIABLE KELVORN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT KELVORN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Cannot read the time of the changelog's latest entry: '${changed}'")
  endif()
endif()
set(CPACK_KELVORN_SOURCE_DATE_EPOCH ${KELVORN_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)
