# How the kelvorn program is linked on ELF platforms:
#   KELVORN_STATIC_PROGRAM=OFF (default)  against the system's C library, so that its security
#       updates reach kelvorn, with GCC's C++ and support libraries linked in: the loader then
#       binds a handful of C library symbols instead of the C++ library's thousands, and a job
#       on a 1-byte file starts about twice as fast (bench/README.md has the figures).
#   KELVORN_STATIC_PROGRAM=ON  wholly static, a static PIE where the toolchain can (it keeps its
#       randomised load address; relocating itself costs well under 0.1 ms a run): the program
#       of the tarballs, which runs on any Linux, even one without a C library.
# Sanitizer builds (the fuzz build among them) link everything dynamically, as their runtimes
# need. The Windows toolchain links its run-time libraries in on its own (cmake/mingw-w64.cmake).
option(KELVORN_STATIC_PROGRAM "Link the kelvorn program wholly statically" OFF)
if(KELVORN_SANITIZED OR NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  return()
endif()
if(KELVORN_STATIC_PROGRAM)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -static-pie KELVORN_HAS_STATIC_PIE)
  if(KELVORN_HAS_STATIC_PIE)
    target_link_options(kelvorn PRIVATE -static-pie)
  else()
    target_link_options(kelvorn PRIVATE -static)
  endif()
else()
  target_link_options(kelvorn PRIVATE -static-libstdc++ -static-libgcc)
endif()
