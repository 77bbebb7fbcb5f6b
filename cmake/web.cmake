# The web build (Emscripten): the game and the replay program as .js/.wasm
# pairs for the pages in src/platform/web/. scripts/build-web.sh configures
# it with emcmake, HOLLOWMERE_WEB_PREFIX pointing at SDL2 and its companions
# built for the web, and assembles dist/web/ from the results. The demo
# story's data comes from a native build (its tools run on this machine) and
# is packaged by that script.
set(HOLLOWMERE_WEB_PREFIX "" CACHE PATH "Where the libraries built for the web are installed")
if(NOT EXISTS ${HOLLOWMERE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "HOLLOWMERE_WEB_PREFIX must hold SDL2 built for the web "
                      "(scripts/build-web.sh builds it)")
endif()

add_library(web_libraries INTERFACE)
target_include_directories(web_libraries INTERFACE ${HOLLOWMERE_WEB_PREFIX}/include)
foreach(_lib SDL2_ttf freetype SDL2_image png16 SDL2_mixer mpg123 z SDL2)
  target_link_libraries(web_libraries INTERFACE ${HOLLOWMERE_WEB_PREFIX}/lib/lib${_lib}.a)
endforeach()

add_library(hollowmere_core STATIC ${CORE_SOURCES})
target_include_directories(hollowmere_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(hollowmere_core PUBLIC web_libraries)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
# Asyncify lets the frame loop and the modal text entry keep their own loops:
# each sleep hands the browser its turn and resumes where it left off.
set(WEB_LINK_OPTIONS
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    # What SDL's browser audio calls from its JavaScript (library.js).
    --js-library ${WEB_DIR}/library.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[hollowmere_sdl_script_needs]
    -lidbfs.js
    # (SHELL: keeps each --pre-js with its file: CMake drops repeated options.)
    "SHELL:--pre-js ${WEB_DIR}/pre.js"
    "SHELL:--pre-js ${WEB_DIR}/files.js")

foreach(_program hollowmere hollowmere-replay)
  if(_program STREQUAL "hollowmere")
    add_executable(${_program} src/app/game_main.cpp)
  else()
    add_executable(${_program} src/app/replay_main.cpp)
  endif()
  target_link_libraries(${_program} PRIVATE hollowmere_core)
  target_link_options(${_program} PRIVATE ${WEB_LINK_OPTIONS})
  set_target_properties(${_program} PROPERTIES SUFFIX ".js" LINK_DEPENDS
                                                 "${WEB_DIR}/pre.js;${WEB_DIR}/files.js;${WEB_DIR}/library.js")
endforeach()
