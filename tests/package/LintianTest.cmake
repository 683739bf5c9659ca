# The Debian package of a build, made by CPack and judged by lintian: no error and no warning,
# and the fields that the package must carry.
#   cmake -DCPACK_CONFIG=<build>/CPackConfig.cmake -DWORK=<empty folder> -DLINTIAN=... -P LintianTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND cpack -G DEB --config ${CPACK_CONFIG} -B ${WORK}
  OUTPUT_VARIABLE made ERROR_VARIABLE made RESULT_VARIABLE result)
file(GLOB package ${WORK}/*.deb)
list(LENGTH package count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack ended with status ${result} and made '${package}':\n${made}")
endif()

execute_process(COMMAND dpkg-deb --field ${package} Section Built-Using
  OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${fields}")
if(NOT fields MATCHES "Section: utils\n")
  message(FATAL_ERROR "the package is not in section utils")
endif()
foreach(source "glibc" "gcc-[0-9]+")
  if(NOT fields MATCHES "\nBuilt-Using: ([^\n]*, )?${source} \\(= [^)]+\\)")
    message(FATAL_ERROR "the static program's package does not name ${source} in Built-Using")
  endif()
endforeach()

# --fail-on is lintian's own verdict; the tags are read as well, so that the verdict does not
# hang on one lintian version's options.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${package}
  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE result)
message(STATUS "lintian:\n${report}")
if(NOT result EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian finds errors or warnings (status ${result})")
endif()
file(REMOVE_RECURSE ${WORK})
