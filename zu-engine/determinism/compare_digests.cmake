# Runs the baseline and the -march=native kernel digest programs (PLAIN, NATIVE) and fails
# unless they print the same digests. Run as: cmake -DPLAIN=... -DNATIVE=... -P compare_digests.cmake
foreach(which PLAIN NATIVE)
  execute_process(COMMAND ${${which}} OUTPUT_VARIABLE out_${which} ERROR_VARIABLE err_${which}
                  RESULT_VARIABLE rc_${which})
  if(NOT rc_${which} EQUAL 0)
    message(FATAL_ERROR "${${which}} failed (${rc_${which}}):\n${err_${which}}")
  endif()
  message(STATUS "${which}: ${err_${which}}")
endforeach()
if(NOT out_PLAIN STREQUAL out_NATIVE)
  message(FATAL_ERROR "The kernels' results differ between the builds.\n"
                      "baseline:\n${out_PLAIN}\nnative:\n${out_NATIVE}")
endif()
message(STATUS "identical digests:\n${out_PLAIN}")
