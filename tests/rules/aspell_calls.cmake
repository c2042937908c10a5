# The full edition reaches Aspell only through its table of functions (aspell_api.h): on
# Windows there is no library to link, so a direct call builds on Linux and breaks the
# Windows program's link. This fails for every direct call in checker_dialog/. Run as
#   cmake -DROOT=<tree> -P aspell_calls.cmake
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT (the tree to check) is not set")
endif()
file(GLOB sources RELATIVE "${ROOT}" "${ROOT}/checker_dialog/*.cpp" "${ROOT}/checker_dialog/*.h")
set(violations "")
foreach(src ${sources})
  # The table itself and its binding to the linked library name the functions.
  if(src MATCHES "/aspell_api")
    continue()
  endif()
  file(STRINGS "${ROOT}/${src}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*" "" code "${line}")
    # A call not reached through an object (api. or ->): `name(`.
    if(code MATCHES "(^|[^.>_A-Za-z0-9])((new_|delete_|to_)?aspell_[a-z_]+)[ \t]*\\(")
      list(APPEND violations "${src}:${n}: ${CMAKE_MATCH_2} called directly, not through the context's api()")
    endif()
  endforeach()
endforeach()
list(LENGTH violations count)
if(count GREATER 0)
  foreach(v ${violations})
    message(NOTICE "${v}")
  endforeach()
  message(FATAL_ERROR "${count} direct Aspell call(s)")
endif()
message(STATUS "Aspell is called through its table only")
