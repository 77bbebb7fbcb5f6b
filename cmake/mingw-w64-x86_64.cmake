# Cross compiling for 64-bit Windows with Debian's mingw-w64 toolchain.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# Libraries are looked up in the toolchain's own folder and in the prefixes
# given by CMAKE_PREFIX_PATH (the dependency build of scripts/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HOLLOWMERE_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HOLLOWMERE_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${HOLLOWMERE_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${HOLLOWMERE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${HOLLOWMERE_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${HOLLOWMERE_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${HOLLOWMERE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Prefixes outside the root path (the dependency build) are searched as they are.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# Only Windows' own DLLs and the SDL libraries beside the programs: the C++
# run time and the thread library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
