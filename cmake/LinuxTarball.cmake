# The Linux release for those who do not build, made from a wholly static program
# (KELVORN_STATIC_PROGRAM), by the target kelvorn_tarball:
#   kelvorn-<release>-linux-<processor>.tar.gz     one folder of the same name, holding
#       kelvorn                    stripped; it keeps its version record and needs no library
#       kelvorn.1                  the manual page (man ./kelvorn.1)
#       kelvorn.ja.1               the manual page in Japanese (man ./kelvorn.ja.1)
#       README.md, LICENSE
#       THIRD-PARTY-NOTICES.txt    the C and C++ libraries linked into the program
#       complete/                  kelvorn.bash, _kelvorn (zsh) and kelvorn.fish
# Entries sorted by name, owned by root, dated by SOURCE_DATE_EPOCH, with modes 0755 and 0644
# whatever the umask, and gzip without a name or time: the same sources give the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyNotices.cmake)

set(KELVORN_TARBALL_NAME kelvorn-${KELVORN_RELEASE}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(KELVORN_TARBALL ${PROJECT_BINARY_DIR}/${KELVORN_TARBALL_NAME}.tar.gz)
set(notices ${PROJECT_BINARY_DIR}/tarball-notices/THIRD-PARTY-NOTICES.txt)
kelvorn_third_party_notices(${notices} libc.a libstdc++.a libgcc.a libgcc_eh.a)

find_program(KELVORN_TAR tar REQUIRED)
set(stage ${PROJECT_BINARY_DIR}/tarball)
set(folder ${stage}/${KELVORN_TARBALL_NAME})
set(completions ${PROJECT_SOURCE_DIR}/packaging/completions)
add_custom_command(OUTPUT ${KELVORN_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/complete
  COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
    -o ${folder}/kelvorn $<TARGET_FILE:kelvorn>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/doc/kelvorn.1 ${PROJECT_SOURCE_DIR}/README.md
    ${PROJECT_SOURCE_DIR}/LICENSE ${notices} ${folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/doc/ja/kelvorn.1 ${folder}/kelvorn.ja.1
  COMMAND ${CMAKE_COMMAND} -E copy ${completions}/kelvorn.bash ${completions}/_kelvorn
    ${completions}/kelvorn.fish ${folder}/complete
  COMMAND ${KELVORN_TAR} --create --file=${stage}/${KELVORN_TARBALL_NAME}.tar --directory=${stage}
    --format=gnu --sort=name --owner=0 --group=0 --numeric-owner
    --mtime=@${KELVORN_SOURCE_DATE_EPOCH} --mode=u+w,go-w,a+rX ${KELVORN_TARBALL_NAME}
  COMMAND ${KELVORN_GZIP} -9nf ${stage}/${KELVORN_TARBALL_NAME}.tar
  COMMAND ${CMAKE_COMMAND} -E rename ${stage}/${KELVORN_TARBALL_NAME}.tar.gz ${KELVORN_TARBALL}
  DEPENDS kelvorn ${PROJECT_BINARY_DIR}/doc/kelvorn.1 ${PROJECT_BINARY_DIR}/doc/ja/kelvorn.1
    ${PROJECT_SOURCE_DIR}/README.md
    ${PROJECT_SOURCE_DIR}/LICENSE ${notices} ${completions}/kelvorn.bash ${completions}/_kelvorn
    ${completions}/kelvorn.fish
  COMMENT "Packing ${KELVORN_TARBALL}"
  VERBATIM)
add_custom_target(kelvorn_tarball DEPENDS ${KELVORN_TARBALL})
