# Replays the demo path in the game folder and checks its trace: no picture,
# sound or script fails to load, the path reaches the tutorial table, the
# morning, the second table, the lost ending, the staff roll and the title.
#   cmake -DREPLAY=... -DGAME_DIR=... -DLOG=... -DTRACE=... -P check_demo_path.cmake
execute_process(COMMAND ${REPLAY} --trace ${TRACE} ${LOG}
                WORKING_DIRECTORY ${GAME_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hollowmere-replay exited with ${rc}")
endif()
file(STRINGS ${TRACE} loads REGEX " Load(Image|ImageDivided|Sound) ")
set(failed "")
foreach(l IN LISTS loads)
  if(l MATCHES " fail$")
    list(APPEND failed "${l}")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "missing files on the demo path:\n  ${failed}")
endif()

# Each waypoint must come after the one before it.
set(waypoints
    "LoadImage resource/img/bg/bgstation.png ok"   # text0
    "LoadImage resource/img/bg/bglake.png ok"      # lake
    "LoadImage resource/img/bg/GameBG.png ok"      # tutorial table
    "LoadImage resource/img/bg/bginn.png ok"       # text1
    "ReadTextInput 80 524 8 1"                     # the name entered
    "LoadImage resource/img/bg/GameBG.png ok"      # second table
    "LoadSound resource/bgm/BGM04.mp3 ok"          # end2
    "LoadImage resource/img/system/roll1.png ok"   # staff roll
    "LoadImage resource/img/system/titlebg.png ok") # back on the title
file(STRINGS ${TRACE} lines REGEX " (LoadImage|LoadSound|ReadTextInput) ")
set(at 0)
list(LENGTH lines count)
foreach(w IN LISTS waypoints)
  set(found -1)
  while(at LESS count)
    list(GET lines ${at} l)
    math(EXPR at "${at} + 1")
    string(FIND "${l}" "${w}" pos)
    if(NOT pos EQUAL -1)
      set(found ${at})
      break()
    endif()
  endwhile()
  if(found EQUAL -1)
    message(FATAL_ERROR "the demo path never reached: ${w}")
  endif()
endforeach()
