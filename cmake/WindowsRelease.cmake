# The Windows release, made with the program by the windows preset:
#   build/windows/kelvorn-<release>-windows-x64.zip    one folder of the same name, holding
#       kelvorn.exe                stripped; it keeps its version record and needs no DLL beside it
#       README.txt                 doc/windows/README.txt, for Windows users
#       README-ja.txt              doc/windows/README-ja.txt, the same in Japanese
#       kelvorn.txt                doc/windows/kelvorn.txt, the manual for Windows
#       LICENSE.txt                LICENSE
#       THIRD-PARTY-NOTICES.txt    the mingw-w64 runtime, winpthreads and GCC's libraries,
#                                  which the static link puts into kelvorn.exe
#       kelvorn.ps1                the PowerShell completion
#   build/windows/SHA256SUMS                          the zip's SHA-256, as sha256sum writes it
# The texts get CR LF line ends for Notepad, and a UTF-8 byte order mark when they hold
# anything but ASCII (the Japanese README, the manual's Japanese messages), so that every Notepad reads them as
# UTF-8; the manual names the release it describes. The program's header and the zip's
# entries are dated by SOURCE_DATE_EPOCH (in UTC), the entries are sorted, have modes 0644
# whatever the umask and carry no owner and no access or change time, so that the same sources
# give the same bytes.
#
# Run with -P, the file does one step: MODE=text writes SOURCE to TEXT as above, with RELEASE
# for @KELVORN_RELEASE@; MODE=zip packs the folder FOLDER into ZIP with the program PACK (zip),
# dated EPOCH; MODE=sums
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
  elseif(MODE STREQUAL "zip")
    get_filename_component(stage ${FOLDER} DIRECTORY)
    file(GLOB_RECURSE entries RELATIVE ${stage} ${FOLDER}/*)
    list(SORT entries)
    foreach(entry IN LISTS entries)
      file(CHMOD ${stage}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    file(REMOVE ${ZIP})
    execute_process(COMMAND touch --no-dereference --date=@${EPOCH} ${entries}
      WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${PACK} -X -D -9 -q ${ZIP} ${entries}
      WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
  elseif(MODE STREQUAL "sums")
    file(SHA256 ${ZIP} sum)
    get_filename_component(name ${ZIP} NAME)
    file(WRITE ${SUMS} "${sum}  ${name}\n")
  endif()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyNotices.cmake)
find_program(KELVORN_ZIP zip REQUIRED)
set(KELVORN_RELEASE_NAME kelvorn-${KELVORN_RELEASE}-windows-x64)
set(KELVORN_RELEASE_ZIP ${PROJECT_BINARY_DIR}/${KELVORN_RELEASE_NAME}.zip)
set(KELVORN_RELEASE_SUMS ${PROJECT_BINARY_DIR}/SHA256SUMS)
set(notices ${PROJECT_BINARY_DIR}/zip-notices/THIRD-PARTY-NOTICES.txt)
kelvorn_third_party_notices(${notices} libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmingw32.a)
set(stage ${PROJECT_BINARY_DIR}/release-zip)
set(folder ${stage}/${KELVORN_RELEASE_NAME})
# A text for the zip: cmake -DMODE=text -DSOURCE=<from> -DTEXT=<to> -P <this file>
set(as_text ${CMAKE_COMMAND} -DMODE=text -DRELEASE=${KELVORN_RELEASE})
set(this ${CMAKE_CURRENT_LIST_FILE})
set(documents ${PROJECT_SOURCE_DIR}/doc/windows)
set(completion ${PROJECT_SOURCE_DIR}/packaging/completions/kelvorn.ps1)
add_custom_command(OUTPUT ${KELVORN_RELEASE_ZIP} ${KELVORN_RELEASE_SUMS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KELVORN_SOURCE_DATE_EPOCH}
    ${CMAKE_STRIP} -o ${folder}/kelvorn.exe $<TARGET_FILE:kelvorn>
  COMMAND ${as_text} -DSOURCE=${documents}/README.txt -DTEXT=${folder}/README.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${documents}/README-ja.txt -DTEXT=${folder}/README-ja.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${documents}/kelvorn.txt -DTEXT=${folder}/kelvorn.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE -DTEXT=${folder}/LICENSE.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${notices} -DTEXT=${folder}/THIRD-PARTY-NOTICES.txt -P ${this}
  COMMAND ${as_text} -DSOURCE=${completion} -DTEXT=${folder}/kelvorn.ps1 -P ${this}
  COMMAND ${CMAKE_COMMAND} -DMODE=zip -DFOLDER=${folder} -DZIP=${KELVORN_RELEASE_ZIP}
    -DPACK=${KELVORN_ZIP} -DEPOCH=${KELVORN_SOURCE_DATE_EPOCH} -P ${this}
  COMMAND ${CMAKE_COMMAND} -DMODE=sums -DZIP=${KELVORN_RELEASE_ZIP} -DSUMS=${KELVORN_RELEASE_SUMS} -P ${this}
  DEPENDS kelvorn ${documents}/README.txt ${documents}/README-ja.txt ${documents}/kelvorn.txt ${PROJECT_SOURCE_DIR}/LICENSE
    ${notices} ${completion} ${this}
  COMMENT "Packing ${KELVORN_RELEASE_ZIP}"
  VERBATIM)
add_custom_target(release_zip ALL DEPENDS ${KELVORN_RELEASE_ZIP} ${KELVORN_RELEASE_SUMS})
