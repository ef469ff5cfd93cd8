# What `cmake --install` lays out besides the programs (whose own CMakeLists
# install them: bin/kelvaro, bin/kelvaro-cli, libexec/kelvaro/kelvaro-decode):
# the desktop entry, icon and AppStream data, man pages, bash completion, licence.
include(GNUInstallDirs)

set(KELVARO_APP_ID org.example.kelvaro)
# The day the version in project() was released, for the AppStream data and
# the package's changelog.
set(KELVARO_RELEASE_DAY "Tue, 15 Dec 2026")
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)" day "${KELVARO_RELEASE_DAY}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day_of_month ${CMAKE_MATCH_1})
if(day_digits EQUAL 1)
  set(day_of_month 0${day_of_month})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(KELVARO_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day_of_month})
set(KELVARO_CHANGELOG_DATE "${KELVARO_RELEASE_DAY} 00:00:00 +0000")
set(KELVARO_MAINTAINER "Kelvaro developers <maintainers@kelvaro.example.org>")
set(KELVARO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)
set(data ${PROJECT_SOURCE_DIR}/data)
set(generated ${PROJECT_BINARY_DIR}/data)

# Man pages from the programs' own --help and --version, so that they never
# drift from what the programs say.
find_program(HELP2MAN help2man REQUIRED)
function(kelvaro_man_page program summary)
  set(page ${generated}/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
    COMMAND ${HELP2MAN} --no-info --section=1 --name=${summary} --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

kelvaro_man_page(kelvaro-cli "correct the fisheye effect of photographs without a window")
install(FILES ${data}/kelvaro-cli.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kelvaro-cli)

if(TARGET kelvaro)
  kelvaro_man_page(kelvaro "remove the fisheye effect from photographs")
  configure_file(${data}/${KELVARO_APP_ID}.metainfo.xml ${generated}/${KELVARO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${data}/${KELVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated}/${KELVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${data}/kelvaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Debian's place for the licence and the changelog (gzip -n: the same bytes on every build).
configure_file(${data}/copyright ${generated}/copyright @ONLY)
configure_file(${data}/changelog ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
  COMMAND gzip -9nc ${generated}/changelog > ${generated}/changelog.gz
  DEPENDS ${generated}/changelog
  VERBATIM)
add_custom_target(kelvaro_changelog ALL DEPENDS ${generated}/changelog.gz)
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${KELVARO_DOC_DIR})
