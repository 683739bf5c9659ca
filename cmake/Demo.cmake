# The demonstration job: encrypts a file with kelvorn, decrypts it back and compares.
#   cmake -DKELVORN=<program> -DPLAIN=<file> -DWORK=<folder> -P Demo.cmake
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${PLAIN}" NAME)
set(encrypted "${WORK}/${name}.enc")
set(decrypted "${WORK}/${name}.dec")
set(key "correct horse battery staple")

function(run_kelvorn mode from to)
  get_filename_component(fromName "${from}" NAME)
  get_filename_component(toName "${to}" NAME)
  message(STATUS "kelvorn ${mode} ${fromName} ${toName} \"${key}\"")
  execute_process(COMMAND "${KELVORN}" ${mode} "${from}" "${to}" "${key}" RESULT_VARIABLE status)
  message("")  # the bar of stars ends without a line end
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kelvorn ${mode} ended with status ${status}")
  endif()
endfunction()

run_kelvorn(e "${PLAIN}" "${encrypted}")
run_kelvorn(d "${encrypted}" "${decrypted}")

file(SIZE "${PLAIN}" plainSize)
file(SIZE "${encrypted}" encryptedSize)
file(SHA256 "${PLAIN}" plainHash)
file(SHA256 "${encrypted}" encryptedHash)
file(SHA256 "${decrypted}" decryptedHash)
if(NOT plainHash STREQUAL decryptedHash OR plainHash STREQUAL encryptedHash OR NOT plainSize EQUAL encryptedSize)
  message(FATAL_ERROR "the round trip did not give the file back")
endif()
message(STATUS "${name}: ${plainSize} bytes, encrypted to ${encryptedSize} bytes and decrypted back identical")
message(STATUS "files in ${WORK}")
