# Installation: the programs, the demo story's data folder, an icon and a
# desktop entry, in the usual places under CMAKE_INSTALL_PREFIX.
#   bin/hollowmere, bin/hollowmere-replay, bin/hollowmere-script
#   share/hollowmere/resource/...            the game folder's data
#   share/hollowmere/resource/font/          the bundled font and its licence
#   share/icons/hicolor/scalable/apps/hollowmere.svg and NxN/apps/hollowmere.png
#   share/applications/hollowmere.desktop
#   share/metainfo/io.github.hollowmere.Hollowmere.metainfo.xml
#   share/doc/hollowmere/            LICENSE and the licences of what the game carries, and
#                                    the script language's reference (script-language.md)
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

# The Debian package: cmake --build build --target package writes
# build/hollowmere_VERSION_ARCH.deb with everything installed above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hollowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hollowmere authors")
set(CPACK_PACKAGE_CONTACT "The Hollowmere authors <hollowmere@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual novel with a blackjack table in its plot")
set(CPACK_PACKAGE_DESCRIPTION
    "A story typed out one character at a time over backgrounds, portraits, snow and screen \
effects, with music, sound and voice; the player plays blackjack against a dealer who cheats, \
and the table decides the ending. With the demo story, the replay program and the story \
author's tool.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the programs link are found by dpkg-shlibdeps; the font is the
# game's own.
include(CPack)
