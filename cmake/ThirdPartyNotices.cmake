# kelvorn_third_party_notices(<file> <library>...): writes to <file> the notices of the libraries
# that a static link puts into the program (libc.a, libstdc++.a, ...), as the toolchain finds
# them: for each Debian source package they come from, its name, version and copyright file,
# then the full text of every common licence those files refer to. Copies of the program must
# carry these notices; the archives that hold a program linked so put the file beside it.
include(${CMAKE_CURRENT_LIST_DIR}/LibraryPackage.cmake)

function(kelvorn_third_party_notices file)
  set(sources "")
  set(notices "")
  foreach(library IN LISTS ARGN)
    kelvorn_library_package(${library} package source)
    if(NOT package)
      message(FATAL_ERROR "No Debian package holds ${library}: its notice cannot be found")
    endif()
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
