# Installs the build into a fresh prefix, moves the prefix, and starts the installed game from there with
# nothing of the checkout to lean on: the program must find its assets from where it runs.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallAndRun.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/first
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code})")
endif()
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/moved)
set(game ${WORK_DIR}/moved/bin/longshot)
execute_process(COMMAND ${game} validate RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out
                WORKING_DIRECTORY ${WORK_DIR})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game's validate exited ${code}: ${out}")
endif()
execute_process(COMMAND ${game} --headless --autoplay --frames 20 RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err WORKING_DIRECTORY ${WORK_DIR})
# 0 or 1 is a played run (complete or not); 2 would be bad input, e.g. no assets found.
if(NOT (code EQUAL 0 OR code EQUAL 1) OR NOT out MATCHES "\"frames\": 20")
  message(FATAL_ERROR "the installed game did not play (${code}): ${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
