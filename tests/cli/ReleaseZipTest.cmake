# The Windows release zip, unpacked into an empty folder: it holds the program, the README and
# the manual page, and the program runs from there alone, with the banner of its version record
# and a round trip over the README.
#   cmake -DZIP=... -DFOLDER=... -DRUN=<how to run a Windows program, ;-list> -P ReleaseZipTest.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
file(GLOB unpacked RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT unpacked)
if(NOT unpacked STREQUAL "README.md;kelvorn.exe;kelvorn.txt")
  message(FATAL_ERROR "the zip holds '${unpacked}'")
endif()
file(STRINGS ${FOLDER}/kelvorn.txt manual REGEX "^NAME")
if(NOT manual)
  message(FATAL_ERROR "kelvorn.txt is not the formatted manual page")
endif()

file(WRITE ${FOLDER}/quit "q\r\n")
execute_process(COMMAND ${RUN} kelvorn.exe WORKING_DIRECTORY ${FOLDER} INPUT_FILE ${FOLDER}/quit
  OUTPUT_VARIABLE banner RESULT_VARIABLE result)
# (execute_process hands over CR LF as LF; the command-line tests check the bytes themselves.)
if(NOT result EQUAL 0 OR NOT banner MATCHES "^\r?\nKelvorn: Release 1\\.20\r?\nCopyright \\(C\\) 2025-2026 Kelvorn")
  message(FATAL_ERROR "status ${result}, banner:\n${banner}")
endif()

foreach(job "e;README.md;enc" "d;enc;dec")
  execute_process(COMMAND ${RUN} kelvorn.exe ${job} "a key" WORKING_DIRECTORY ${FOLDER}
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "kelvorn.exe ${job} ended with status ${result}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FOLDER}/README.md ${FOLDER}/dec RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the round trip changed the README")
endif()
file(REMOVE_RECURSE ${FOLDER})
