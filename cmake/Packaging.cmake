# The Debian package and the RPM of what `cmake --install` installs, from a build folder:
#   cpack -G DEB    kelvorn_<release>_<architecture>.deb, finished by cmake/DebianPackage.cmake
#   cpack -G RPM    kelvorn-<release>-1.<processor>.rpm
# The version is the release that --version prints; the maker, summary and web address come
# from the version record's values (cmake/VersionRecordValues.cmake). `cmake --workflow
# --preset package` makes both with every other release archive (cmake/ReleaseSet.cmake).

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
set(CPACK_PACKAGE_DESCRIPTION "Kelvorn encrypts or decrypts one file with Blowfish in CBC mode, under a
key given on the command line or typed at a prompt. The encrypted file has
no header and is exactly as long as the plain file; the output gets the
input's modification time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The packages' own modes, whatever the umask of the machine that builds them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian: CPack makes the package, then cmake/DebianPackage.cmake adds what CPack has no field
# or file for: Depends from the libraries the program needs, Built-Using for the libraries
# compiled into it, the copyright file and the changelog; it fixes every mode and packs the
# tree again, sorted and dated by SOURCE_DATE_EPOCH.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_KELVORN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_KELVORN_READELF ${CMAKE_READELF})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)

# The Debian source packages of the static libraries that the link puts into the program.
set(compiled_in libstdc++.a libgcc.a libgcc_eh.a)
if(KELVORN_STATIC_PROGRAM)
  list(APPEND compiled_in libc.a)
endif()
set(CPACK_KELVORN_BUILT_USING "")
include(${CMAKE_CURRENT_LIST_DIR}/LibraryPackage.cmake)
if(NOT KELVORN_SANITIZED AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(built_using "")
  foreach(library IN LISTS compiled_in)
    kelvorn_library_package(${library} package source)
    if(NOT package)
      message(WARNING "No Debian package holds ${library}: the package will lack Built-Using")
      set(built_using "")
      break()
    endif()
    string(REPLACE " " " (= " source "${source})")
    list(APPEND built_using "${source}")
  endforeach()
  list(REMOVE_DUPLICATES built_using)
  list(SORT built_using)
  string(JOIN ", " CPACK_KELVORN_BUILT_USING ${built_using})
endif()

# RPM: the fields Fedora and openSUSE expect, no ownership of the system's own folders, and
# the same bytes from every build of the same sources.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Productivity/Security")
set(CPACK_RPM_PACKAGE_URL "${KELVORN_RECORD_Comments}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/man /usr/share/man/man1 /usr/share/man/ja /usr/share/man/ja/man1 /usr/share/bash-completion
  /usr/share/bash-completion/completions /usr/share/zsh /usr/share/zsh/site-functions
  /usr/share/fish /usr/share/fish/vendor_completions.d)
# The program is stripped by `cmake --install` already; rpmbuild's own post-processing would
# split off debugging information that a stripped program no longer has, and link its Build ID
# into folders the system owns. The build host and
# time come from SOURCE_DATE_EPOCH (cmake/Reproducible.cmake), and every file's time is
# clamped to it.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define debug_package %{nil}
%define __os_install_post %{nil}
%define _build_id_links none
%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define source_date_epoch_from_changelog 0")

include(CPack)
