# What `cmake --install` puts under the prefix (/usr/local unless told otherwise), and so what
# the packages and the tarballs carry:
#   bin/kelvorn                                      the program, stripped, version record kept
#   share/man/man1/kelvorn.1.gz                      the manual page
#   share/man/ja/man1/kelvorn.1.gz                   the manual page in Japanese (man -L ja)
#   share/doc/kelvorn/                               README.md and LICENSE
#   share/bash-completion/completions/kelvorn        completion of the mode word and file names,
#   share/zsh/site-functions/_kelvorn                for bash, zsh and fish, each where its shell
#   share/fish/vendor_completions.d/kelvorn.fish     looks under the prefix
# The Debian package adds its copyright file and changelog (cmake/DebianPackage.cmake); the
# Windows zip has its own layout (cmake/WindowsRelease.cmake).
include(GNUInstallDirs)
# Folders get their usual mode whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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

# The manual page names the release it describes. Compressed for good, without a name or a time
# in the gzip header, so that builds compare.
configure_file(${PROJECT_SOURCE_DIR}/doc/kelvorn.1 ${PROJECT_BINARY_DIR}/doc/kelvorn.1 @ONLY)
find_program(KELVORN_GZIP gzip REQUIRED)
foreach(language "" "ja/")
  configure_file(${PROJECT_SOURCE_DIR}/doc/${language}kelvorn.1 ${PROJECT_BINARY_DIR}/doc/${language}kelvorn.1 @ONLY)
  set(manual_page ${PROJECT_BINARY_DIR}/doc/${language}kelvorn.1.gz)
  add_custom_command(OUTPUT ${manual_page}
    COMMAND ${KELVORN_GZIP} -9nkf ${PROJECT_BINARY_DIR}/doc/${language}kelvorn.1
    DEPENDS ${PROJECT_BINARY_DIR}/doc/${language}kelvorn.1
    VERBATIM)
  list(APPEND manual_pages ${manual_page})
  install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man1)
endforeach()
add_custom_target(kelvorn_manual_page ALL DEPENDS ${manual_pages})

set(completions ${PROJECT_SOURCE_DIR}/packaging/completions)
install(FILES ${completions}/kelvorn.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kelvorn)
install(FILES ${completions}/_kelvorn DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES ${completions}/kelvorn.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
