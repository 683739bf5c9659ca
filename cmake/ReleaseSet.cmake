# Every release archive, from one configure and one build (the package preset), into one flat
# folder, KELVORN_PACKAGE_DIR (build/package):
#   kelvorn_<release>_amd64.deb, kelvorn_<release>_arm64.deb        program linked against glibc
#   kelvorn-<release>-1.x86_64.rpm                                  the same program as the amd64 .deb
#   kelvorn-<release>-linux-x86_64.tar.gz, ...-linux-aarch64.tar.gz  wholly static program
#   kelvorn-<release>-windows-x64.zip
#   SHA256SUMS                                                      over all of them
# Each kind is its own build of these sources (another toolchain, another way of linking), run
# as an external project; none builds or runs the tests. The packages' checks are in
# tests/package/check-release.
include(ExternalProject)
set(KELVORN_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/build/package CACHE PATH
  "Where the release archives and their SHA256SUMS are put")

set(common -DCMAKE_BUILD_TYPE=Release -DKELVORN_BUILD_TESTS=OFF -DKELVORN_WARNINGS_AS_ERRORS=ON)
set(aarch64 -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/aarch64-linux-gnu.cmake)
set(windows -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake)
set(static -DKELVORN_STATIC_PROGRAM=ON)

# kelvorn_release_build(<name> <what makes the archives> ARGS <cache arguments>...)
set(KELVORN_RELEASE_BUILDS "")
function(kelvorn_release_build name)
  cmake_parse_arguments(PARSE_ARGV 1 build "" "" "MAKE;ARGS")
  set(folder ${PROJECT_BINARY_DIR}/${name})
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${folder}
    CMAKE_ARGS ${common} ${build_ARGS}
    BUILD_COMMAND ${build_MAKE}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  set(KELVORN_RELEASE_BUILDS ${KELVORN_RELEASE_BUILDS} ${name} PARENT_SCOPE)
endfunction()

set(build ${CMAKE_COMMAND} --build <BINARY_DIR>)
set(cpack ${CMAKE_COMMAND} -E chdir <BINARY_DIR> cpack -G)
kelvorn_release_build(linux-amd64 MAKE ${build} COMMAND ${cpack} "DEB$<SEMICOLON>RPM")
kelvorn_release_build(linux-arm64 MAKE ${build} COMMAND ${cpack} DEB ARGS ${aarch64})
kelvorn_release_build(static-x86_64 MAKE ${build} --target kelvorn_tarball ARGS ${static})
kelvorn_release_build(static-aarch64 MAKE ${build} --target kelvorn_tarball ARGS ${aarch64} ${static})
kelvorn_release_build(windows-x64 MAKE ${build} --target release_zip ARGS ${windows})

add_custom_target(release_set ALL
  COMMAND ${CMAKE_COMMAND} -DBUILDS=${PROJECT_BINARY_DIR} -DPACKAGES=${KELVORN_PACKAGE_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/CollectRelease.cmake
  DEPENDS ${KELVORN_RELEASE_BUILDS}
  COMMENT "Collecting the release archives in ${KELVORN_PACKAGE_DIR}"
  VERBATIM)
