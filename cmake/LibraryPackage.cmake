# kelvorn_library_package(<library> <package-var> <source-var>): the Debian package that holds
# the toolchain's <library> (libc.a, libstdc++.a, ...), and its source package as "name
# version"; both empty when no package holds it (a compiler built by hand, no dpkg-query).
function(kelvorn_library_package library package_var source_var)
  find_program(KELVORN_DPKG_QUERY dpkg-query)
  set(package "")
  set(source "")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${path}" path)
  if(KELVORN_DPKG_QUERY)
    execute_process(COMMAND ${KELVORN_DPKG_QUERY} -S ${path}
      OUTPUT_VARIABLE owner RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND owner MATCHES "^([^:,]+)")
      set(package ${CMAKE_MATCH_1})
      execute_process(COMMAND ${KELVORN_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}"
        ${package} OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
  set(${package_var} "${package}" PARENT_SCOPE)
  set(${source_var} "${source}" PARENT_SCOPE)
endfunction()
