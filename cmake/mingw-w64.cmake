# Toolchain file for the native Windows build: mingw-w64 from the Linux host, tests run under Wine.
#   cmake --preset windows    (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVORN_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model is the variant whose C++ library has std::thread and std::mutex,
# which GoogleTest expects.
set(CMAKE_C_COMPILER ${KELVORN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVORN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVORN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVORN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program links its C and C++ run-time and the thread library in, so kelvorn.exe runs
# alone, with no DLL beside it, on Windows and under Wine alike. The file header carries no
# time of the link, so the same sources give the same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# Debian's wine64 package puts its loader outside PATH; /usr/bin/wine only comes with the
# recommended wine package. Its "wineserver" there is a script that makes the server quit with
# its last program, so the server program itself is looked for first. Messages of Wine itself
# would drown the tests' own output, and no prefix needs .NET or a browser engine.
find_program(KELVORN_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine
  DOC "Wine loader that runs the Windows test programs")
find_program(KELVORN_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine /usr/lib64/wine
  DOC "Wine server, started once for a run of the tests")
# The tests run in a prefix of the build's own, whose links to the machine's serial and
# parallel ports the tests remove, and find the locales that they make in the build too.
set(KELVORN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KELVORN_TEST_LOCALES ${CMAKE_BINARY_DIR}/test-locales)
if(KELVORN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${KELVORN_WINE_PREFIX} LOCPATH=${KELVORN_TEST_LOCALES}
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${KELVORN_WINE})
endif()
