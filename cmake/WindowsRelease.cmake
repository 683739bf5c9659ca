# The Windows release, made with the program by the windows preset:
#   build/windows/kelvorn-<version>-windows-x64.zip    one folder of the same name, holding
#       kelvorn.exe    stripped; it keeps its version record and needs no DLL beside it
#       README.txt     doc/windows/README.txt, for Windows users
#       kelvorn.txt    doc/windows/kelvorn.txt, the manual for Windows
#       LICENSE.txt    LICENSE
#   build/windows/SHA256SUMS                          the zip's SHA-256, as sha256sum writes it
# The texts get CR LF line ends for Notepad, and a UTF-8 byte order mark when they hold
# anything but ASCII (the manual's Japanese messages), so that every Notepad reads them as UTF-8.
#
# The manual names the release it describes.
#
# Run with -P, the file does one step: MODE=text writes SOURCE to TEXT as above, with RELEASE
# for @KELVORN_RELEASE@; MODE=sums
# writes the SHA-256 of ZIP into SUMS.
if(CMAKE_SCRIPT_MODE_FILE)
  if(MODE STREQUAL "text")
    file(READ ${SOURCE} text)
    string(REPLACE "@KELVORN_RELEASE@" "${RELEASE}" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(NOT text MATCHES "^[\t\r\n -~]*$")
      string(ASCII 239 187 191 byte_order_mark)
      string(PREPEND text "${byte_order_mark}")
    endif()
    file(WRITE ${TEXT} "${text}")
  elseif(MODE STREQUAL "sums")
    file(SHA256 ${ZIP} sum)
    get_filename_component(name ${ZIP} NAME)
    file(WRITE ${SUMS} "${sum}  ${name}\n")
  endif()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake)
set(KELVORN_RELEASE_NAME kelvorn-${KELVORN_RELEASE}-windows-x64)
set(KELVORN_RELEASE_ZIP ${PROJECT_BINARY_DIR}/${KELVORN_RELEASE_NAME}.zip)
set(KELVORN_RELEASE_SUMS ${PROJECT_BINARY_DIR}/SHA256SUMS)
set(stage ${PROJECT_BINARY_DIR}/release-zip)
set(folder ${stage}/${KELVORN_RELEASE_NAME})
# A text for the zip: cmake -DMODE=text -DSOURCE=<from> -DTEXT=<to> -P <this file>
set(as_text ${CMAKE_COMMAND} -DMODE=text -DRELEASE=${KELVORN_RELEASE})
set(this ${CMAKE_CURRENT_LIST_FILE})
set(documents ${PROJECT_SOURCE_DIR}/doc/windows)
add_custom_command(OUTPUT ${KELVORN_RELEASE_ZIP} ${KELVORN_RELEASE_SUMS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
  COMMAND ${CMAKE_STRIP} -o ${folder}/kelvorn.exe $<TARGET_FILE:kelvorn>
  COMMAND ${as_text} -DSOURCE=${documents}/README.txt -DTEXT=${folder}/README.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${documents}/kelvorn.txt -DTEXT=${folder}/kelvorn.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE -DTEXT=${folder}/LICENSE.txt -P ${this}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KELVORN_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
    ${CMAKE_COMMAND} -E tar cf ${KELVORN_RELEASE_ZIP} --format=zip ${KELVORN_RELEASE_NAME}
  COMMAND ${CMAKE_COMMAND} -DMODE=sums -DZIP=${KELVORN_RELEASE_ZIP} -DSUMS=${KELVORN_RELEASE_SUMS} -P ${this}
  DEPENDS kelvorn ${documents}/README.txt ${documents}/kelvorn.txt ${PROJECT_SOURCE_DIR}/LICENSE ${this}
  COMMENT "Packing ${KELVORN_RELEASE_ZIP}"
  VERBATIM)
add_custom_target(release_zip ALL DEPENDS ${KELVORN_RELEASE_ZIP} ${KELVORN_RELEASE_SUMS})
