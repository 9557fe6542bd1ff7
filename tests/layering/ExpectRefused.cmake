# Runs CheckLayers on the fixture tree, which holds includes against the layering and a circle
# of sub-folders next to allowed ones, and passes only when exactly the planted ones are refused.
#   cmake -DCHECKER=CheckLayers.cmake -DROOT=fixture -DRULES=... -DTEST_ONLY=... -P ExpectRefused.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} "-DRULES=${RULES}" -DTEST_ONLY=${TEST_ONLY} -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the checker accepted the fixture's wrong includes:\n${output}")
endif()
foreach(expected
    "core/main/Planted.cpp: includes screens/title/TitleUI.hpp: core/ may use only engine, platform"
    "gameplay/Reaches.hpp: includes ads/AdScene.hpp: gameplay/ may use only core, engine, platform"
    "level/UsesADouble.cpp: includes engine/testing/Double.hpp: test-only code"
    "core/main/Controller.cpp: includes core/scenes/Screen.hpp: closes a circle of sub-folders: core/main -> core/scenes -> core/main"
    "core/scenes/Screen.hpp: includes core/main/Fine.hpp: closes a circle of sub-folders: core/scenes -> core/main -> core/scenes")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not refuse \"${expected}\":\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]*: includes [^\n]*" lines "${output}")
foreach(line ${lines})
  foreach(allowed "screens/" "ads/" "level/Allowed.cpp" "platform/" "core/main/Fine.hpp" "core/theme/")
    string(FIND "${line}" "${allowed}" at)
    if(at EQUAL 0)
      message(FATAL_ERROR "the checker refused an allowed include:\n${line}")
    endif()
  endforeach()
endforeach()
list(LENGTH lines count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "the checker refused ${count} includes, not the 5 planted ones:\n${output}")
endif()
