# The Debian package: kelvorn on PATH with its manual page. From a build folder:  cpack -G DEB
# The name, version, maker and web address come from the version record's values.
include(${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake)
foreach(entry IN LISTS KELVORN_RECORD_STRINGS)
  if(entry MATCHES "^([^=]+)=(.*)$")
    set(KELVORN_RECORD_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME kelvorn)
set(CPACK_PACKAGE_VERSION ${KELVORN_RECORD_FILE_VERSION})
set(CPACK_PACKAGE_VENDOR "${KELVORN_RECORD_CompanyName}")
set(CPACK_PACKAGE_CONTACT "${KELVORN_RECORD_CompanyName} <kelvorn@kelvorn.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KELVORN_RECORD_Comments}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KELVORN_RECORD_FileDescription}")
set(CPACK_PACKAGE_DESCRIPTION "Encrypts or decrypts one file with Blowfish in CBC mode, under a key given
on the command line or typed at a prompt. The encrypted file has no header
and is exactly as long as the plain file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# strip keeps the .kelvorn_version section: it drops only symbols and debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
find_program(KELVORN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELVORN_DPKG_SHLIBDEPS)
  # The C and C++ run-time packages a dynamic kelvorn links against; the static one needs none.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
