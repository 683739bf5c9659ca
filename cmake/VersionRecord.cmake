# Makes the program file's version record from cmake/VersionRecordValues.cmake:
#   - KELVORN_VERSION_RC (a variable and a global property): the VERSIONINFO resource script for
#     the Windows build's resource compiler;
#   - KELVORN_VERSION_TABLE (likewise): the record for ELF platforms, a text file of one line
#     "key=value" per string, the key being the query path that names the value, such as
#     "StringFileInfo\041103A4\ProductName";
#   - kelvorn_carry_version_record(target): on ELF platforms, adds the table as the section
#     ".kelvorn_version" to the target's file after every link; on Windows, compiles the script
#     into the target as its VERSIONINFO resource.
include(${CMAKE_CURRENT_LIST_DIR}/VersionRecordValues.cmake)

set(KELVORN_RECORD_DIR ${PROJECT_BINARY_DIR}/version-record)

set(KELVORN_RC_STRINGS "")
set(KELVORN_VERSION_LINES "")
foreach(key IN LISTS KELVORN_RECORD_KEYS)
  set(value "${KELVORN_RECORD_${key}}")
  if(NOT value MATCHES "^[ -~]*$")
    message(FATAL_ERROR "Version record value of ${key} is not printable ASCII: '${value}'")
  endif()
  string(APPEND KELVORN_VERSION_LINES "StringFileInfo\\${KELVORN_RECORD_TABLE}\\${key}=${value}\n")
  string(REPLACE "\"" "\"\"" value "${value}")
  string(APPEND KELVORN_RC_STRINGS "            VALUE \"${key}\", \"${value}\"\n")
endforeach()
string(REPLACE "." "," KELVORN_RC_FILE_VERSION "${KELVORN_FILE_VERSION}")
set(KELVORN_RC_PRODUCT_VERSION ${KELVORN_RC_FILE_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/app/kelvorn.rc.in ${KELVORN_RECORD_DIR}/kelvorn.rc @ONLY)
set(KELVORN_VERSION_RC ${KELVORN_RECORD_DIR}/kelvorn.rc)
set_property(GLOBAL PROPERTY KELVORN_VERSION_RC ${KELVORN_VERSION_RC})

# Written only when it changes, so that an unchanged record relinks nothing.
set(KELVORN_VERSION_TABLE ${KELVORN_RECORD_DIR}/kelvorn_version.txt)
file(CONFIGURE OUTPUT ${KELVORN_VERSION_TABLE} CONTENT "@KELVORN_VERSION_LINES@" @ONLY)
set_property(GLOBAL PROPERTY KELVORN_VERSION_TABLE ${KELVORN_VERSION_TABLE})

if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy is needed to put the version record into the program file")
endif()

# The section is added after linking, not linked in: it is not loaded into memory, a change
# of the record relinks the target, and strip keeps it (it drops only symbols and debugging
# information). The toolchain's objcopy handles a cross build's file as well.
# On Windows the resource compiler (windres) makes the record from the script, and the system's
# version service reads it. Elsewhere the function does nothing, and the banner shows empty values.
function(kelvorn_carry_version_record target)
  if(WIN32)
    get_property(script GLOBAL PROPERTY KELVORN_VERSION_RC)
    target_sources(${target} PRIVATE ${script})
  elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    get_property(table GLOBAL PROPERTY KELVORN_VERSION_TABLE)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${table})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --add-section .kelvorn_version=${table}
        --set-section-flags .kelvorn_version=noload,readonly $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
