# The listed-sources check must fail on the planted tree and name exactly its unlisted files.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${PLANTED} -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with unlisted files:\n${out}")
endif()
foreach(expected "lib/forgotten.cpp: no CMakeLists.txt" "tests/e2e/too.sh: no CMakeLists.txt" "2 file(s)")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${expected}\":\n${out}")
  endif()
endforeach()
