# The Windows release, made with the program by the windows preset:
#   build/windows/kelvorn-<version>-windows-x64.zip
# holds kelvorn.exe (stripped; it keeps its version record and needs no DLL beside it),
# README.md, and the manual page as plain text, kelvorn.txt, for systems without man.
#
# Run with -P, the file formats the manual page: GROFF, PAGE (the .1 file) and TEXT (the text
# file to write, UTF-8 with CR LF line ends).
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
      ${GROFF} -k -man -rHY=0 -Tutf8 -P-cbou ${PAGE}
    OUTPUT_VARIABLE text ERROR_VARIABLE complaints RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR complaints)
    message(FATAL_ERROR "groff could not format ${PAGE}: ${complaints}")
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${TEXT} "${text}")
  return()
endif()

find_program(KELVORN_GROFF groff REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake)
set(KELVORN_RELEASE_ZIP ${PROJECT_BINARY_DIR}/kelvorn-${KELVORN_RECORD_FILE_VERSION}-windows-x64.zip)
set(stage ${PROJECT_BINARY_DIR}/release-zip)
add_custom_command(OUTPUT ${KELVORN_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_STRIP} -o ${stage}/kelvorn.exe $<TARGET_FILE:kelvorn>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${stage}/README.md
  COMMAND ${CMAKE_COMMAND} -DGROFF=${KELVORN_GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/doc/kelvorn.1
    -DTEXT=${stage}/kelvorn.txt -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KELVORN_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
    ${CMAKE_COMMAND} -E tar cf ${KELVORN_RELEASE_ZIP} --format=zip kelvorn.exe README.md kelvorn.txt
  DEPENDS kelvorn ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/kelvorn.1 ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Packing ${KELVORN_RELEASE_ZIP}"
  VERBATIM)
add_custom_target(release_zip ALL DEPENDS ${KELVORN_RELEASE_ZIP})
