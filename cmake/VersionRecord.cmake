# Makes the program file's version record from cmake/VersionRecordValues.cmake:
#   - KELVORN_VERSION_RC (a variable and a global property): the VERSIONINFO resource script for
#     the Windows build's resource compiler;
#   - kelvorn_carry_version_record(target): on ELF platforms, adds the record as the section
#     ".kelvorn_version" to the target's file after every link; on Windows, compiles the script
#     into the target as its VERSIONINFO resource.
include(${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake)

set(KELVORN_RECORD_DIR ${PROJECT_BINARY_DIR}/version-record)

set(KELVORN_RC_STRINGS "")
set(KELVORN_RECORD_TOOL_STRINGS "")
foreach(entry IN LISTS KELVORN_RECORD_STRINGS)
  string(FIND "${entry}" "=" equals)
  if(equals LESS 1)
    message(FATAL_ERROR "Version record entry without a key: '${entry}'")
  endif()
  string(SUBSTRING "${entry}" 0 ${equals} key)
  math(EXPR valueStart "${equals} + 1")
  string(SUBSTRING "${entry}" ${valueStart} -1 value)
  string(REPLACE "\"" "\"\"" value "${value}")
  string(APPEND KELVORN_RC_STRINGS "            VALUE \"${key}\", \"${value}\"\n")
  list(APPEND KELVORN_RECORD_TOOL_STRINGS "${entry}")
endforeach()
string(REPLACE "." "," KELVORN_RC_FILE_VERSION "${KELVORN_RECORD_FILE_VERSION}")
string(REPLACE "." "," KELVORN_RC_PRODUCT_VERSION "${KELVORN_RECORD_PRODUCT_VERSION}")
configure_file(${PROJECT_SOURCE_DIR}/app/kelvorn.rc.in ${KELVORN_RECORD_DIR}/kelvorn.rc @ONLY)
set(KELVORN_VERSION_RC ${KELVORN_RECORD_DIR}/kelvorn.rc)
set_property(GLOBAL PROPERTY KELVORN_VERSION_RC ${KELVORN_VERSION_RC})

if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to put the version record into the program file")
  endif()

  add_executable(kelvorn_make_version_record ${PROJECT_SOURCE_DIR}/tools/MakeVersionRecord.cpp)

  set(KELVORN_VERSION_BLOCK ${KELVORN_RECORD_DIR}/kelvorn_version.bin)
  add_custom_command(
    OUTPUT ${KELVORN_VERSION_BLOCK}
    COMMAND kelvorn_make_version_record ${KELVORN_VERSION_BLOCK}
      --file-version ${KELVORN_RECORD_FILE_VERSION}
      --product-version ${KELVORN_RECORD_PRODUCT_VERSION}
      --flags-mask ${KELVORN_RECORD_FLAGS_MASK} --flags ${KELVORN_RECORD_FLAGS}
      --os ${KELVORN_RECORD_OS} --type ${KELVORN_RECORD_FILE_TYPE}
      --subtype ${KELVORN_RECORD_FILE_SUBTYPE}
      --table ${KELVORN_RECORD_TABLE}
      --translation ${KELVORN_RECORD_LANGUAGE} ${KELVORN_RECORD_CODE_PAGE}
      ${KELVORN_RECORD_TOOL_STRINGS}
    DEPENDS kelvorn_make_version_record ${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake
    COMMENT "Making the version record"
    VERBATIM)
  add_custom_target(kelvorn_version_block DEPENDS ${KELVORN_VERSION_BLOCK})
  set_property(GLOBAL PROPERTY KELVORN_VERSION_BLOCK ${KELVORN_VERSION_BLOCK})
endif()

# The section is added after linking, not linked in: it is not loaded into memory, a change
# of the record relinks the target, and removing the section leaves a working program.
# On Windows the resource compiler (windres) makes the record from the script, and the system's
# version service reads it. Elsewhere the function does nothing, and the banner shows empty values.
function(kelvorn_carry_version_record target)
  if(WIN32)
    get_property(script GLOBAL PROPERTY KELVORN_VERSION_RC)
    target_sources(${target} PRIVATE ${script})
    return()
  endif()
  get_property(block GLOBAL PROPERTY KELVORN_VERSION_BLOCK)
  if(NOT block)
    return()
  endif()
  add_dependencies(${target} kelvorn_version_block)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${block})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section .kelvorn_version=${block}
      --set-section-flags .kelvorn_version=noload,readonly $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
