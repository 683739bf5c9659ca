# `cmake --install` of a build into an empty folder: the files of the release are there and
# nothing that belongs to one system's packages, the program is stripped but keeps its version
# record, and the installed program and manual page name the same release.
# A hardened build's program also keeps its relocations read-only after binding them all at start.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -DREADELF=... [-DHARDENED=ON] -P InstallTest.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ended with status ${result}")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected
  bin/kelvorn
  share/bash-completion/completions/kelvorn
  share/doc/kelvorn/LICENSE
  share/doc/kelvorn/README.md
  share/fish/vendor_completions.d/kelvorn.fish
  share/man/ja/man1/kelvorn.1.gz
  share/man/man1/kelvorn.1.gz
  share/zsh/site-functions/_kelvorn)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed '${installed}', not '${expected}'")
endif()

execute_process(COMMAND ${READELF} --sections --wide ${PREFIX}/bin/kelvorn
  OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
foreach(unwanted "\\.symtab" "\\.debug_" "\\.comment")
  if(sections MATCHES " ${unwanted}")
    message(FATAL_ERROR "the installed program still has its ${unwanted} section")
  endif()
endforeach()
if(NOT sections MATCHES " \\.kelvorn_version ")
  message(FATAL_ERROR "stripping lost the version record")
endif()

if(HARDENED)
  execute_process(COMMAND ${READELF} --program-headers --dynamic --wide ${PREFIX}/bin/kelvorn
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  if(NOT headers MATCHES "GNU_RELRO" OR NOT headers MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW")
    message(FATAL_ERROR "the installed program lacks read-only relocations or immediate binding")
  endif()
endif()

file(WRITE ${PREFIX}/quit "q\n")
execute_process(COMMAND ${PREFIX}/bin/kelvorn INPUT_FILE ${PREFIX}/quit
  OUTPUT_VARIABLE banner RESULT_VARIABLE result)
# (execute_process hands over CR LF as LF; the command-line tests check the bytes themselves.)
if(NOT result EQUAL 0 OR NOT banner MATCHES "^\r?\nKelvorn: Release 1\\.20\r?\nCopyright \\(C\\) 2025-2026 Kelvorn Project https://kelvorn\\.example/\r?\n")
  message(FATAL_ERROR "the installed program ended with status ${result}, banner:\n${banner}")
endif()

execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man1/kelvorn.1.gz OUTPUT_VARIABLE manual
  COMMAND_ERROR_IS_FATAL ANY)
if(NOT manual MATCHES "\n\\.TH KELVORN 1 [-0-9]+ \"Kelvorn 1\\.20\"")
  message(FATAL_ERROR "the manual page does not name release 1.20")
endif()
file(REMOVE_RECURSE ${PREFIX})
