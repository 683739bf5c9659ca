# The Windows release zip, unpacked into an empty folder: one folder holding the program and its
# documents for Windows, whose checksum stands beside the zip, and the program runs from there
# alone, with the banner of its version record and a round trip over the README.
#   cmake -DZIP=... -DSUMS=... -DFOLDER=... -DRUN=<how to run a Windows program, ;-list>
#         -P ReleaseZipTest.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
get_filename_component(name ${ZIP} NAME_WLE)
file(GLOB_RECURSE unpacked RELATIVE ${FOLDER} LIST_DIRECTORIES true ${FOLDER}/*)
list(SORT unpacked)
set(expected ${name} ${name}/LICENSE.txt ${name}/README-ja.txt ${name}/README.txt ${name}/THIRD-PARTY-NOTICES.txt
  ${name}/kelvorn.exe ${name}/kelvorn.ps1 ${name}/kelvorn.txt)
if(NOT unpacked STREQUAL expected)
  message(FATAL_ERROR "the zip holds '${unpacked}', not '${expected}'")
endif()
set(release ${FOLDER}/${name})

file(SHA256 ${ZIP} sum)
file(READ ${SUMS} sums)
if(NOT sums STREQUAL "${sum}  ${name}.zip\n")
  message(FATAL_ERROR "SHA256SUMS reads '${sums}', the zip's SHA-256 is ${sum}")
endif()

# The documents are for Notepad and for Windows: CR LF line ends, a byte order mark on a text
# that is not ASCII, nothing that holds only on other systems (Linux is named only as where
# files go), and no example that quotes with single quotes, which cmd.exe passes on.
foreach(document README.txt README-ja.txt kelvorn.txt LICENSE.txt)
  # (file(READ) drops carriage returns: the line ends are judged in the bytes.)
  file(READ ${release}/${document} bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  string(REPLACE "0d 0a " "" bytes " ${bytes}")
  if(bytes MATCHES " 0[ad] ")
    message(FATAL_ERROR "${document} has a line end other than CR LF")
  endif()
  if(NOT bytes MATCHES "^ ([0-7][0-9a-f] )*$" AND NOT bytes MATCHES "^ ef bb bf ")
    message(FATAL_ERROR "${document} holds more than ASCII but has no UTF-8 byte order mark")
  endif()
  file(READ ${release}/${document} text)
  string(TOLOWER "${text}" lower)
  string(REGEX REPLACE "windows[ \r\n]+terminal" "" lower "${lower}")
  foreach(word flock iconv ctrl-d /dev/ /proc/ lc_all lc_ctype lang= terminal bash fifo sudo
               apt-get debian)
    string(FIND "${lower}" "${word}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${document} speaks of '${word}', which Windows does not have")
    endif()
  endforeach()
  string(REGEX MATCH "\n[ ]*kelvorn [^\n]*'" quoted "${text}")
  if(quoted)
    message(FATAL_ERROR "${document} has an example with single quotes:${quoted}")
  endif()
endforeach()
# The libraries linked into kelvorn.exe travel with their notices.
file(READ ${release}/THIRD-PARTY-NOTICES.txt notices)
foreach(library "mingw-w64-libraries/winpthreads" "mingw-w64-crt" "GCC RUNTIME LIBRARY EXCEPTION")
  string(FIND "${notices}" "${library}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "THIRD-PARTY-NOTICES.txt lacks the notice of ${library}")
  endif()
endforeach()
file(STRINGS ${release}/kelvorn.txt manual REGEX "^DIAGNOSTICS")
if(NOT manual)
  message(FATAL_ERROR "kelvorn.txt is not the manual")
endif()

file(WRITE ${release}/quit "q\r\n")
execute_process(COMMAND ${RUN} kelvorn.exe WORKING_DIRECTORY ${release} INPUT_FILE ${release}/quit
  OUTPUT_VARIABLE banner RESULT_VARIABLE result)
# (execute_process hands over CR LF as LF; the command-line tests check the bytes themselves.)
if(NOT result EQUAL 0 OR NOT banner MATCHES "^\r?\nKelvorn: Release 1\\.20\r?\nCopyright \\(C\\) 2025-2026 Kelvorn")
  message(FATAL_ERROR "status ${result}, banner:\n${banner}")
endif()

foreach(job "e;README.txt;enc" "d;enc;dec")
  execute_process(COMMAND ${RUN} kelvorn.exe ${job} "a key" WORKING_DIRECTORY ${release}
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "kelvorn.exe ${job} ended with status ${result}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${release}/README.txt ${release}/dec RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the round trip changed the README")
endif()
file(REMOVE_RECURSE ${FOLDER})
