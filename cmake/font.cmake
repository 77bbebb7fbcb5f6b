# The fonts the game ships, each copied with its licence from a Debian package
# into the game folder's resource/font/ and installed beside the rest of
# resource/:
#   ipaexg.ttf        IPAex Gothic (fonts-ipaexfont-gothic): Japanese, the default face
#   GenBkBasR.ttf     Gentium Book Basic (fonts-sil-gentium-basic): Latin prose
#   NanumSquareR.ttf  NanumSquare (fonts-nanum): Hangul, so Korean text is never boxes
# The game opens them from there (the Japanese one, when missing, is looked
# for among the system's fonts through fontconfig). The fonts are files of the
# building machine, found there in a cross build too.
set(HOLLOWMERE_FONT_DIR ${CMAKE_BINARY_DIR}/game/resource/font)
set(HOLLOWMERE_FONT_OUTPUTS)
set(HOLLOWMERE_FONT_NAMES)

# hollowmere_bundle_font(NAME FILE PACKAGE FOLDER...): copies FILE, found in
# one of the FOLDERs, as NAME, and the package's copyright file as
# NAME-license.txt (NAME without its extension).
function(hollowmere_bundle_font name file package)
  string(MAKE_C_IDENTIFIER "${name}" id)
  find_file(HOLLOWMERE_FONT_${id} ${file} PATHS ${ARGN}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "${file}, bundled with the game")
  find_file(HOLLOWMERE_FONT_LICENSE_${id} copyright PATHS /usr/share/doc/${package}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "The licence of ${file} (${package})")
  if(NOT HOLLOWMERE_FONT_${id} OR NOT HOLLOWMERE_FONT_LICENSE_${id})
    message(FATAL_ERROR "The game ships ${file}: install ${package} (scripts/setup-debian.sh), "
                        "or set HOLLOWMERE_FONT_${id} and HOLLOWMERE_FONT_LICENSE_${id}")
  endif()
  get_filename_component(stem ${name} NAME_WE)
  add_custom_command(
    OUTPUT ${HOLLOWMERE_FONT_DIR}/${name} ${HOLLOWMERE_FONT_DIR}/${stem}-license.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOLLOWMERE_FONT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${HOLLOWMERE_FONT_${id}} ${HOLLOWMERE_FONT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${HOLLOWMERE_FONT_LICENSE_${id}}
            ${HOLLOWMERE_FONT_DIR}/${stem}-license.txt
    DEPENDS ${HOLLOWMERE_FONT_${id}} ${HOLLOWMERE_FONT_LICENSE_${id}}
    COMMENT "Bundling the font ${name}")
  set(HOLLOWMERE_FONT_OUTPUTS ${HOLLOWMERE_FONT_OUTPUTS} ${HOLLOWMERE_FONT_DIR}/${name}
      ${HOLLOWMERE_FONT_DIR}/${stem}-license.txt PARENT_SCOPE)
endfunction()

hollowmere_bundle_font(ipaexg.ttf ipaexg.ttf fonts-ipaexfont-gothic
  /usr/share/fonts/opentype/ipaexfont-gothic /usr/share/fonts/truetype/ipaexfont-gothic
  /usr/share/fonts/opentype/ipaexfont /usr/share/fonts/truetype/fonts-japanese-gothic)
hollowmere_bundle_font(GenBkBasR.ttf GenBkBasR.ttf fonts-sil-gentium-basic
  /usr/share/fonts/truetype/gentium-basic)
hollowmere_bundle_font(NanumSquareR.ttf NanumSquareR.ttf fonts-nanum
  /usr/share/fonts/truetype/nanum)

add_custom_target(bundled_font ALL DEPENDS ${HOLLOWMERE_FONT_OUTPUTS})
