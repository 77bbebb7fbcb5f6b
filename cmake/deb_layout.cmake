# Run by CPack before it builds the Debian package (CPACK_PRE_BUILD_SCRIPTS): the game
# goes to /usr/games, where Debian keeps games (the tools stay in /usr/bin). The game finds
# its data in ../share/hollowmere beside its folder from either.
file(GLOB _roots ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(_root IN LISTS _roots)
  if(EXISTS ${_root}/usr/bin/hollowmere)
    file(MAKE_DIRECTORY ${_root}/usr/games)
    file(RENAME ${_root}/usr/bin/hollowmere ${_root}/usr/games/hollowmere)
  endif()
endforeach()
