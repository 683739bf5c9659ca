# The Debian package: kelvorn on PATH with its manual page, documents and bash completion
# (cmake/Install.cmake). From a build folder:  cpack -G DEB
# The version is the release that --version prints; the maker, summary and web address come
# from the version record's values (cmake/VersionRecordValues.cmake).

# The package's version is the changelog's latest entry: the two must agree.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^kelvorn \\(${KELVORN_RELEASE}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${KELVORN_RELEASE}")
endif()

set(CPACK_PACKAGE_NAME kelvorn)
set(CPACK_PACKAGE_VERSION ${KELVORN_RELEASE})
set(CPACK_PACKAGE_VENDOR "${KELVORN_RECORD_CompanyName}")
set(CPACK_PACKAGE_CONTACT "${KELVORN_RECORD_CompanyName} <kelvorn@kelvorn.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KELVORN_RECORD_Comments}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KELVORN_RECORD_FileDescription}")
set(CPACK_PACKAGE_DESCRIPTION "Encrypts or decrypts one file with Blowfish in CBC mode, under a key given
on the command line or typed at a prompt. The encrypted file has no header
and is exactly as long as the plain file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
find_program(KELVORN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELVORN_DPKG_SHLIBDEPS)
  # The C and C++ run-time packages a dynamic kelvorn links against; the static one needs none.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# A static program carries code of the C library and of GCC's run-time libraries: Debian
# policy asks it to name their source packages, at the versions built with, in Built-Using.
# CPack has no such field, so a script adds it to the package once CPack has made it.
find_program(KELVORN_DPKG_QUERY dpkg-query)
if(KELVORN_STATIC_PROGRAM AND KELVORN_DPKG_QUERY)
  set(built_using "")
  foreach(library libc.a libstdc++.a libgcc.a libgcc_eh.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${path}" path)
    execute_process(COMMAND ${KELVORN_DPKG_QUERY} -S ${path}
      OUTPUT_VARIABLE owner RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT owner MATCHES "^([^:,]+)")
      message(WARNING "No Debian package holds ${path}: the package will lack Built-Using")
      set(built_using "")
      break()
    endif()
    execute_process(COMMAND ${KELVORN_DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})"
      ${CMAKE_MATCH_1} OUTPUT_VARIABLE source)
    list(APPEND built_using "${source}")
  endforeach()
  list(REMOVE_DUPLICATES built_using)
  list(SORT built_using)
  string(JOIN ", " CPACK_KELVORN_BUILT_USING ${built_using})
  if(CPACK_KELVORN_BUILT_USING)
    list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianBuiltUsing.cmake)
  endif()
endif()

include(CPack)
