# Installation: the programs, the demo story's data folder, an icon and a
# desktop entry, in the usual places under CMAKE_INSTALL_PREFIX.
#   bin/hollowmere, bin/hollowmere-replay, bin/hollowmere-script
#   share/hollowmere/resource/...            the game folder's data
#   share/hollowmere/resource/font/          the bundled font and its licence
#   share/icons/hicolor/64x64/apps/hollowmere.png
#   share/applications/hollowmere.desktop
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

install(FILES ${HOLLOWMERE_FONT_DIR}/ipaexg.ttf ${HOLLOWMERE_FONT_DIR}/ipaexg-license.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/resource/font)

if(TARGET story_data)
  # The whole built resource/ folder; save thumbnails made while playing in
  # the build tree are left behind.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/game/resource
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere
          PATTERN "img/save/SS*.png" EXCLUDE
          PATTERN "font" EXCLUDE)
  install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/savedata)
  install(FILES ${CMAKE_BINARY_DIR}/game/resource/img/system/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
          RENAME hollowmere.png)
endif()

# The story template that `hollowmere-script new` copies.
if(TARGET hollowmere-script)
  target_compile_definitions(hollowmere-script PRIVATE
                             HOLLOWMERE_TEMPLATE_DIR="${HOLLOWMERE_INSTALL_DATA_DIR}/template")
endif()
if(TARGET story_template)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/template/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/template
          PATTERN "img/save/SS*.png" EXCLUDE)
endif()
