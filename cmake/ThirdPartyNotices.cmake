# kelvorn_third_party_notices(<file> <library>...): writes to <file> the notices of the libraries
# that a static link puts into the program (libc.a, libstdc++.a, ...), as the toolchain finds
# them: for each Debian source package they come from, its name, version and copyright file,
# then the full text of every common licence those files refer to. Copies of the program must
# carry these notices; the archives that hold a program linked so put the file beside it.
function(kelvorn_third_party_notices file)
  find_program(KELVORN_DPKG_QUERY dpkg-query REQUIRED)
  set(sources "")
  set(notices "")
  foreach(library IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${path}" path)
    execute_process(COMMAND ${KELVORN_DPKG_QUERY} -S ${path}
      OUTPUT_VARIABLE owner RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT owner MATCHES "^([^:,]+)")
      message(FATAL_ERROR "No Debian package holds ${path}: its notice cannot be found")
    endif()
    set(package ${CMAKE_MATCH_1})
    execute_process(COMMAND ${KELVORN_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}"
      ${package} OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    if(source IN_LIST sources)
      continue()
    endif()
    list(APPEND sources "${source}")
    file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
    file(READ ${copyright} text)
    string(APPEND notices "\n==== ${source} (${library} and the like, from Debian's ${package}) ====\n\n${text}")
  endforeach()

  string(REGEX MATCHALL "/usr/share/common-licenses/[-A-Za-z0-9.+]*[A-Za-z0-9]" licences "${notices}")
  # A name without a version (GPL) links to the latest one (GPL-3): each text once.
  set(texts "")
  foreach(licence IN LISTS licences)
    if(EXISTS ${licence})
      file(REAL_PATH ${licence} licence)
      list(APPEND texts ${licence})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES texts)
  list(SORT texts)
  foreach(licence IN LISTS texts)
    get_filename_component(name ${licence} NAME)
    file(READ ${licence} text)
    string(APPEND notices "\n==== The licence ${name} (${licence}) ====\n\n${text}")
  endforeach()

  list(JOIN sources "\n    " names)
  file(CONFIGURE OUTPUT ${file} CONTENT "Third-party notices for the kelvorn program

The program in this archive is linked statically: it holds code of libraries built by
Debian's packages of these sources:
    ${names}
Their copyright notices and licences follow, with the full text of each licence they
refer to.
Kelvorn's own licence is in LICENSE.
@notices@" @ONLY)
endfunction()
