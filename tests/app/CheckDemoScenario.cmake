# Runs the shipped demo scenario through the real executable, as other tools run it, and checks
# what it promises: it exits with status 0, no step fails, and in its last dump (the objects after
# the game was closed and opened again) the garden ball sits on the bench.
#
#   cmake -DPLUMVALE=path/to/plumvale -DSCENARIO=path/to/Demo.json -P CheckDemoScenario.cmake

foreach(var PLUMVALE SCENARIO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckDemoScenario: -D${var}=... is required")
  endif()
endforeach()

execute_process(
  COMMAND "${PLUMVALE}" --headless --scenario "${SCENARIO}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the demo exited with status ${status}\n${err}")
endif()
string(FIND "${out}" "\"error\":" failed)
if(NOT failed EQUAL -1)
  message(FATAL_ERROR "a step of the demo failed:\n${out}")
endif()

# The last dump line of the output.
string(FIND "${out}" "\"do\":\"dump\"" at REVERSE)
if(at EQUAL -1)
  message(FATAL_ERROR "the demo printed no dump:\n${out}")
endif()
string(SUBSTRING "${out}" 0 ${at} before)
string(FIND "${before}" "\n" start REVERSE)
math(EXPR start "${start} + 1")
string(SUBSTRING "${out}" ${start} -1 rest)
string(FIND "${rest}" "\n" end)
string(SUBSTRING "${rest}" 0 ${end} last)

string(JSON count ERROR_VARIABLE bad LENGTH "${last}" objects)
if(bad)
  message(FATAL_ERROR "the last dump is not the objects: ${bad}\n${last}")
endif()
set(ball_parent "")
set(ball_found FALSE)
set(bench_guid "")
math(EXPR last_index "${count} - 1")
foreach(i RANGE ${last_index})
  string(JSON object GET "${last}" objects ${i})
  string(JSON kind GET "${object}" kind)
  string(JSON name GET "${object}" name)
  if(kind STREQUAL "Ball")
    if(ball_found)
      message(FATAL_ERROR "the last dump has more than one ball")
    endif()
    set(ball_found TRUE)
    string(JSON ball_parent GET "${object}" parent)
  elseif(name STREQUAL "Bench")
    string(JSON bench_guid GET "${object}" guid)
  endif()
endforeach()
if(NOT ball_found OR bench_guid STREQUAL "")
  message(FATAL_ERROR "the last dump lacks the ball or the bench (ball: ${ball_found}, bench: '${bench_guid}')")
endif()
if(NOT ball_parent STREQUAL bench_guid)
  message(FATAL_ERROR "the ball is not on the bench after reopening: its parent is '${ball_parent}', the bench is '${bench_guid}'")
endif()
message(STATUS "the demo ran to its end and the ball is on the bench (${count} objects)")
