# Read by cpack before it packs: dpkg-deb and rpmbuild, which cpack starts, date the package
# and clamp the time of every file in it by SOURCE_DATE_EPOCH (cmake/Reproducible.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KELVORN_SOURCE_DATE_EPOCH})
endif()
