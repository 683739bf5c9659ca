# Debian's hardening flags, for every ELF build but the sanitizer ones (which bring checks of
# their own, and whose runtimes fortified calls would bypass):
#   -fstack-protector-strong   a canary in every function with an array or an address taken
#   -fstack-clash-protection   large stack frames touched page by page, never jumped over
#   -fcf-protection            marks kelvorn's own code for the x86-64 shadow stack and
#                              indirect-branch tracking; the program is enforced only when every
#                              object linked in is marked, and Debian 12's C and C++ libraries
#                              are not, so today it runs without that protection
#   -mbranch-protection=standard  (AArch64) every function of kelvorn's that saves its return
#                              address signs it and checks it before returning (checked by
#                              tests/package/BranchProtectionTest.cmake); branch targets are
#                              marked too, which, as above, the linked program cannot enforce
#   -D_FORTIFY_SOURCE=2        the C library checks buffer sizes it can see; needs optimisation
#   -z relro -z now            relocations resolved at start and then made read-only
set(KELVORN_HARDENED OFF)
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()
if(KELVORN_SANITIZED)
  return()
endif()

include(CheckCXXCompilerFlag)
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
foreach(flag -fcf-protection -mbranch-protection=standard)
  string(MAKE_C_IDENTIFIER "KELVORN_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported})
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
set(KELVORN_HARDENED ON)
