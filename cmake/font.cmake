# The Japanese font the game ships: IPAex Gothic from Debian's
# fonts-ipaexfont-gothic, copied with its licence into the game folder at
#   game/resource/font/ipaexg.ttf
#   game/resource/font/ipaexg-license.txt
# and installed beside the rest of resource/. The game opens it first and asks
# fontconfig for a system font only when it is missing.
# The font is a file of the building machine, found there in a cross build too.
find_file(HOLLOWMERE_FONT_FILE ipaexg.ttf
          PATHS /usr/share/fonts/opentype/ipaexfont-gothic /usr/share/fonts/truetype/ipaexfont-gothic
                /usr/share/fonts/opentype/ipaexfont /usr/share/fonts/truetype/fonts-japanese-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "IPAex Gothic (ipaexg.ttf), bundled with the game")
find_file(HOLLOWMERE_FONT_LICENSE copyright
          PATHS /usr/share/doc/fonts-ipaexfont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "The licence of the bundled font (Debian's copyright file of fonts-ipaexfont-gothic)")
if(NOT HOLLOWMERE_FONT_FILE OR NOT HOLLOWMERE_FONT_LICENSE)
  message(FATAL_ERROR "The game ships IPAex Gothic: install fonts-ipaexfont-gothic "
                      "(scripts/setup-debian.sh), or set HOLLOWMERE_FONT_FILE and "
                      "HOLLOWMERE_FONT_LICENSE")
endif()

set(HOLLOWMERE_FONT_DIR ${CMAKE_BINARY_DIR}/game/resource/font)
add_custom_command(
  OUTPUT ${HOLLOWMERE_FONT_DIR}/ipaexg.ttf ${HOLLOWMERE_FONT_DIR}/ipaexg-license.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HOLLOWMERE_FONT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${HOLLOWMERE_FONT_FILE} ${HOLLOWMERE_FONT_DIR}/ipaexg.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${HOLLOWMERE_FONT_LICENSE}
          ${HOLLOWMERE_FONT_DIR}/ipaexg-license.txt
  DEPENDS ${HOLLOWMERE_FONT_FILE} ${HOLLOWMERE_FONT_LICENSE}
  COMMENT "Bundling the IPAex Gothic font")
add_custom_target(bundled_font ALL DEPENDS ${HOLLOWMERE_FONT_DIR}/ipaexg.ttf
                                           ${HOLLOWMERE_FONT_DIR}/ipaexg-license.txt)
