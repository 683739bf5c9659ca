# Run by CPack after it has made the packages, for each Debian package: adds what CPack has no
# field or file for, and packs the package again.
#   - Depends: libc6 at the newest symbol version the program needs. The program is linked
#     against the C library alone (cmake/ProgramLinking.cmake); any other library it needed
#     would have to be named here, so one is refused.
#   - Built-Using: CPACK_KELVORN_BUILT_USING, the source packages of the static libraries
#     linked into the program (cmake/Packaging.cmake).
#   - usr/share/doc/kelvorn/copyright and changelog.gz, which only a Debian package carries.
#   - the zsh completion moved to where Debian's zsh looks for a package's completions.
# Every folder gets mode 0755, the program 0755 and every other file 0644, whatever the umask
# of the build; dpkg-deb sorts the entries and dates them by SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)

  execute_process(COMMAND ${CPACK_KELVORN_READELF} --dynamic --version-info --wide ${tree}/usr/bin/kelvorn
    OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${elf}")
  foreach(entry IN LISTS needed)
    if(NOT entry MATCHES "\\[(libc|libm|ld-linux[-a-z0-9_]*)\\.so\\.[0-9]+\\]")
      message(FATAL_ERROR "kelvorn needs ${entry}, for which the package names no dependency")
    endif()
  endforeach()
  set(fields "")
  if(needed)
    set(glibc 2.2.5)
    string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${elf}")
    foreach(version IN LISTS versions)
      string(REPLACE "Name: GLIBC_" "" version "${version}")
      if(version VERSION_GREATER glibc)
        set(glibc ${version})
      endif()
    endforeach()
    string(APPEND fields "Depends: libc6 (>= ${glibc})\n")
  endif()
  if(CPACK_KELVORN_BUILT_USING)
    string(APPEND fields "Built-Using: ${CPACK_KELVORN_BUILT_USING}\n")
  endif()
  string(REPLACE "\nDescription:" "\n${fields}Description:" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")

  set(doc ${tree}/usr/share/doc/kelvorn)
  file(COPY_FILE ${CPACK_KELVORN_SOURCE_DIR}/packaging/debian/copyright ${doc}/copyright)
  execute_process(COMMAND gzip -9nc ${CPACK_KELVORN_SOURCE_DIR}/packaging/debian/changelog
    OUTPUT_FILE ${doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

  set(zsh ${tree}/usr/share/zsh)
  file(MAKE_DIRECTORY ${zsh}/vendor-completions)
  file(RENAME ${zsh}/site-functions/_kelvorn ${zsh}/vendor-completions/_kelvorn)
  file(REMOVE_RECURSE ${zsh}/site-functions)

  file(GLOB_RECURSE files RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(sums "")
  foreach(name IN LISTS files)
    file(MD5 ${tree}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")

  file(GLOB_RECURSE folders LIST_DIRECTORIES true ${tree}/*)
  foreach(path IN LISTS folders)
    if(IS_DIRECTORY ${path})
      file(CHMOD ${path} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    elseif(path MATCHES "/usr/bin/")
      file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
  file(CHMOD ${tree} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
