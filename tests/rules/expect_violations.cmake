# The include-rule check must fail on the planted tree and name each planted violation,
# and only those.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${PLANTED} -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted violations:\n${out}")
endif()
foreach(expected
    "app/reaches_up.h: includes frontend/cmain_dlg.h, but app/ may include only: platform app"
    "checker_external/os_call.h: includes <windows.h>, an operating system or desktop header"
    "checker_external/os_call.h: includes <sys/stat.h>, an operating system or desktop header"
    "platform/gtk/calls_logic.h: includes frontend/cmain_dlg.h"
    "tests/gtk/backend_test.h: includes platform/win32/win32_file_ops.h"
    "5 include rule violation")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${expected}\":\n${out}")
  endif()
endforeach()
foreach(allowed "frontend/fine.h" "platform/gtk/gtk_mnemonics.h")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include (${allowed}):\n${out}")
  endif()
endforeach()
