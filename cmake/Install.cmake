# What `cmake --install` puts under the prefix, and so what the Debian package carries:
#   bin/kelvorn                                      the program, stripped, version record kept
#   share/man/man1/kelvorn.1.gz                      the manual page
#   share/doc/kelvorn/                               README.md, LICENSE, and the Debian
#                                                    copyright file and changelog
#   share/bash-completion/completions/kelvorn        completion of the mode word and file names
#   share/lintian/overrides/kelvorn                  tags lintian gets wrong about this package
include(GNUInstallDirs)

install(TARGETS kelvorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(WIN32)
  return()
endif()

# Stripped as Debian strips programs: symbols, debugging information and the compiler's notes
# go; the .kelvorn_version section stays, as the banner and --version read it from the file.
if(CMAKE_STRIP)
  install(CODE "
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kelvorn>\"
      COMMAND_ERROR_IS_FATAL ANY)")
endif()

# Compressed for good, without a name or a time in the gzip header, so that builds compare.
find_program(KELVORN_GZIP gzip REQUIRED)
set(KELVORN_INSTALL_STAGE ${PROJECT_BINARY_DIR}/install-stage)
function(kelvorn_gzipped source name result)
  set(gzipped ${KELVORN_INSTALL_STAGE}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KELVORN_INSTALL_STAGE}/${name}
    COMMAND ${KELVORN_GZIP} -9nf ${KELVORN_INSTALL_STAGE}/${name}
    DEPENDS ${source}
    VERBATIM)
  set(${result} ${gzipped} PARENT_SCOPE)
endfunction()
# The manual page names the release it describes.
configure_file(${PROJECT_SOURCE_DIR}/doc/kelvorn.1 ${PROJECT_BINARY_DIR}/doc/kelvorn.1 @ONLY)
kelvorn_gzipped(${PROJECT_BINARY_DIR}/doc/kelvorn.1 kelvorn.1 manual_page)
kelvorn_gzipped(${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog changelog)
add_custom_target(kelvorn_gzipped_documents ALL DEPENDS ${manual_page} ${changelog})

install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/kelvorn
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvorn)
