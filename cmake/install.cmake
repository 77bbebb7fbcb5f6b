# Installation: the programs, the demo story's data folder, an icon and a
# desktop entry, in the usual places under CMAKE_INSTALL_PREFIX.
#   bin/hollowmere, bin/hollowmere-replay, bin/hollowmere-script
#   share/hollowmere/resource/...            the game folder's data
#   share/hollowmere/resource/font/          the bundled font and its licence
#   share/icons/hicolor/scalable/apps/hollowmere.svg and NxN/apps/hollowmere.png
#   share/applications/hollowmere.desktop
#   share/metainfo/io.github.hollowmere.Hollowmere.metainfo.xml
#   share/doc/hollowmere/            LICENSE and the licences of what the game carries, the
#                                    changelog and the script language's reference
#   share/man/man6/hollowmere.6.gz, share/man/man1/hollowmere-{replay,script}.1.gz
# The game looks for its data there when neither its working directory nor
# its own folder holds resource/; saves then go to the player's own folder.
include(GNUInstallDirs)

set(HOLLOWMERE_INSTALL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/hollowmere)
target_compile_definitions(hollowmere PRIVATE
                           HOLLOWMERE_DATA_DIR="${HOLLOWMERE_INSTALL_DATA_DIR}")

install(TARGETS hollowmere hollowmere-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET hollowmere-script)
  install(TARGETS hollowmere-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/hollowmere.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/hollowmere.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME io.github.hollowmere.Hollowmere.metainfo.xml)
set(HOLLOWMERE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/hollowmere)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${HOLLOWMERE_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${HOLLOWMERE_DOC_DIR} RENAME copyright)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/licenses/ DESTINATION ${HOLLOWMERE_DOC_DIR}/licenses)

install(FILES ${HOLLOWMERE_FONT_OUTPUTS}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/resource/font)

if(TARGET story_data)
  # The whole built resource/ folder; save thumbnails made while playing in
  # the build tree are left behind.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/game/resource
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere
          PATTERN "img/save/SS*.png" EXCLUDE
          PATTERN "font" EXCLUDE)
  install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/savedata)
  # The menu icon: the game's own icon drawing as SVG, and PNGs of the sizes
  # desktops ask for, drawn from it.
  set(_icon_svg ${CMAKE_BINARY_DIR}/story/work/img_system_icon.png.svg)
  set(_icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(_icon_outputs ${_icon_dir}/hollowmere.svg)
  set(_icon_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${_icon_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${_icon_svg} ${_icon_dir}/hollowmere.svg)
  foreach(_size 16 24 32 48 64 128 256)
    list(APPEND _icon_outputs ${_icon_dir}/hollowmere-${_size}.png)
    list(APPEND _icon_commands COMMAND ${HOLLOWMERE_rsvg_convert} -w ${_size} -h ${_size}
         ${_icon_svg} -o ${_icon_dir}/hollowmere-${_size}.png)
    install(FILES ${_icon_dir}/hollowmere-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME hollowmere.png)
  endforeach()
  add_custom_command(OUTPUT ${_icon_outputs} ${_icon_commands}
                     DEPENDS story_data ${CMAKE_BINARY_DIR}/game/resource/img/system/icon.png
                     COMMENT "Drawing the menu icons" VERBATIM)
  add_custom_target(desktop_icons ALL DEPENDS ${_icon_outputs})
  install(FILES ${_icon_dir}/hollowmere.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The story template that `hollowmere-script new` copies.
if(TARGET hollowmere-script)
  target_compile_definitions(hollowmere-script PRIVATE
                             HOLLOWMERE_TEMPLATE_DIR="${HOLLOWMERE_INSTALL_DATA_DIR}/template"
                             HOLLOWMERE_REFERENCE_FILE="${CMAKE_INSTALL_FULL_DATADIR}/doc/hollowmere/script-language.md")
  # The script language's reference, where `new` says it is.
  install(FILES ${CMAKE_SOURCE_DIR}/docs/script-language.md DESTINATION ${HOLLOWMERE_DOC_DIR})
endif()
if(TARGET story_template)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/template/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/template
          PATTERN "img/save/SS*.png" EXCLUDE)
endif()

# Manual pages from the programs' --help: the game in section 6, the tools in section 1
# (where the programs run on the machine that builds them).
if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
set(_man_dir ${CMAKE_BINARY_DIR}/man)
set(_man_outputs "")
foreach(_row "hollowmere;6;visual novel with a blackjack table in its plot"
             "hollowmere-replay;1;play a recorded input log of Hollowmere frame by frame"
             "hollowmere-script;1;compile, check, walk and package Hollowmere stories")
  list(GET _row 0 _name)
  list(GET _row 1 _section)
  list(GET _row 2 _summary)
  if(NOT TARGET ${_name})
    continue()
  endif()
  set(_page ${_man_dir}/${_name}.${_section}.gz)
  add_custom_command(
    OUTPUT ${_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man_dir}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${_name}> -DNAME=${_name}
            -DSECTION=${_section} -DSUMMARY=${_summary} -DVERSION=${PROJECT_VERSION}
            -DOUT=${_page} -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${_name} ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Writing the manual page of ${_name}"
    VERBATIM)
  list(APPEND _man_outputs ${_page})
  install(FILES ${_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${_man_outputs})

# The changelog the package carries (a native package's: changelog.gz).
set(HOLLOWMERE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>"
    CACHE STRING "The Debian package's maintainer, \"Name <mail>\" (default: DEBFULLNAME and DEBEMAIL)")
if(HOLLOWMERE_MAINTAINER STREQUAL " <>")
  set(HOLLOWMERE_MAINTAINER "The Hollowmere authors <hollowmere@localhost>" CACHE STRING "" FORCE)
endif()
if(HOLLOWMERE_MAINTAINER MATCHES "@localhost>")
  message(STATUS "The Debian package's maintainer is ${HOLLOWMERE_MAINTAINER}: give a real "
                 "address with -DHOLLOWMERE_MAINTAINER=\"Name <mail>\" (or DEBFULLNAME and DEBEMAIL)")
endif()
string(TIMESTAMP _changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/changelog
     "hollowmere (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Hollowmere ${PROJECT_VERSION}: the engine, the demo story and the author's tools.\n\n"
     " -- ${HOLLOWMERE_MAINTAINER}  ${_changelog_date}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND gzip -9n -f -k ${CMAKE_BINARY_DIR}/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${HOLLOWMERE_DOC_DIR})
endif()

# The Debian package: cmake --build build --target package writes
# build/hollowmere_VERSION_ARCH.deb with everything installed above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hollowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hollowmere authors")
set(CPACK_PACKAGE_CONTACT "${HOLLOWMERE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual novel with a blackjack table in its plot")
set(CPACK_PACKAGE_DESCRIPTION
    "A story typed out one character at a time over backgrounds, portraits,
snow and screen effects, with music, sound and voice; the player plays
blackjack against a dealer who cheats, and the table decides the ending.
With the demo story, the replay program and the story author's tool.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs, and the game in /usr/games (cmake/deb_layout.cmake).
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_layout.cmake)
# The libraries the programs link are found by dpkg-shlibdeps; the font is the
# game's own.
include(CPack)
