# Gathers the archives that the release builds made into one folder, and writes SHA256SUMS
# over them, sorted by name, as sha256sum writes it.
#   cmake -DBUILDS=<folder of the builds> -DPACKAGES=<folder> -P CollectRelease.cmake
file(GLOB archives
  ${BUILDS}/linux-*/kelvorn_*.deb ${BUILDS}/linux-*/kelvorn-*.rpm
  ${BUILDS}/static-*/kelvorn-*.tar.gz ${BUILDS}/windows-*/kelvorn-*.zip)
list(LENGTH archives count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "Expected six archives, found: ${archives}")
endif()
file(REMOVE_RECURSE ${PACKAGES})
file(MAKE_DIRECTORY ${PACKAGES})
set(names "")
foreach(archive IN LISTS archives)
  get_filename_component(name ${archive} NAME)
  file(COPY_FILE ${archive} ${PACKAGES}/${name})
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${PACKAGES}/${name} sum)
  file(SIZE ${PACKAGES}/${name} size)
  string(APPEND sums "${sum}  ${name}\n")
  message(STATUS "${name}: ${size} bytes")
endforeach()
file(WRITE ${PACKAGES}/SHA256SUMS "${sums}")
