# The layering rules, checked over a source tree: which folder may include which, and which
# system headers only a backend may see. Run as
#   cmake -DROOT=<tree> -P include_rules.cmake
# Prints every violation and fails when there is one.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT (the tree to check) is not set")
endif()

# Project folders each folder may include, besides the standard library and its own
# dependencies (GTest, Aspell). The longest matching folder decides.
set(allowed_platform       platform)
set(allowed_platform/posix platform platform/posix)
set(allowed_platform/sim   platform platform/sim)
set(allowed_platform/gtk   platform platform/gtk)
# The Wayland desktop shares the GTK toolkit code with the X11 one.
set(allowed_platform/wayland platform platform/gtk platform/wayland)
set(allowed_platform/win32 platform platform/win32)
set(allowed_resources      platform resources)
set(allowed_app            platform app)
set(allowed_frontend       platform resources app frontend)
set(allowed_checker_dialog platform resources app checker_dialog)
set(allowed_checker_external platform resources app checker_external)
set(allowed_editions       platform resources app frontend checker_dialog checker_external editions)
# Tests and benchmarks drive the logic on the simulated desktop, never on a real one.
set(tree_folders platform platform/posix platform/sim resources app frontend checker_dialog
  checker_external editions tests bench)
# The Windows desktop's portable conversions (no Windows call in them) are tested on the host.
set(allowed_tests ${tree_folders} platform/win32)
set(allowed_bench ${tree_folders})
# The Linux desktop's own widget tests run on a virtual X display.
set(allowed_tests/gtk platform platform/gtk checker_dialog tests tests/gtk)
# The Wayland providers' own tests, and the e2e tests' tools that drive a real session
# through those providers.
set(allowed_tests/wayland platform platform/gtk platform/wayland tests tests/wayland)
set(allowed_tests/e2e/tools platform platform/gtk platform/wayland tests)
# A desktop's main (main_*.cpp in its folder) wires an edition to it: it may reach the
# editions' entry points and the options they take.
set(main_extra editions checker_dialog checker_external resources app platform/wayland)

set(folders platform/posix platform/sim platform/gtk platform/wayland platform/win32 platform resources app
  frontend checker_dialog checker_external editions tests/gtk tests/wayland tests/e2e/tools tests bench)
# Folders that hold logic: they see the seam's types only, never the operating system's or
# a desktop's headers.
set(logic_folders platform resources app frontend checker_dialog checker_external editions)
set(os_headers_regex
  "^(windows|winuser|winbase|shellapi|shlobj|commctrl|io|direct|process|unistd|fcntl|poll|dlfcn|pthread|signal|spawn|termios|pty|dirent|pwd|glob|wordexp)\\.h$|^(sys|X11|gtk|gdk|glib|gio|gobject|gdk-pixbuf|xcb|linux|arpa|netinet)/|^(glib|gtk|gdk)")

function(folder_of path out)
  set(best "")
  foreach(f ${folders})
    string(LENGTH "${f}" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    string(LENGTH "${path}" pn)
    if(head STREQUAL f AND pn GREATER n)
      string(SUBSTRING "${path}" ${n} 1 next)
      if(next STREQUAL "/")
        string(LENGTH "${best}" bn)
        if(n GREATER bn)
          set(best "${f}")
        endif()
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The tree's own folders only: a build folder (with a Wine prefix in it) is never walked.
file(GLOB top RELATIVE "${ROOT}" "${ROOT}/*")
set(sources "")
foreach(entry ${top})
  if(entry MATCHES "^(build|\\.)" OR NOT IS_DIRECTORY "${ROOT}/${entry}")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${entry}/*.h" "${ROOT}/${entry}/*.cpp")
  list(APPEND sources ${found})
endforeach()
set(violations "")
foreach(src ${sources})
  if(src MATCHES "^build" OR src MATCHES "^tests/rules/")
    continue()
  endif()
  folder_of("${src}" folder)
  if(folder STREQUAL "")
    continue()
  endif()
  set(allowed ${allowed_${folder}})
  get_filename_component(name "${src}" NAME)
  if(name MATCHES "^main_" AND folder MATCHES "^platform/")
    list(APPEND allowed ${main_extra})
  endif()
  list(FIND logic_folders "${folder}" logic)
  file(STRINGS "${ROOT}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target MATCHES "/")
        continue()  # beside the file: its own folder
      endif()
      folder_of("${target}" target_folder)
      if(target_folder STREQUAL "")
        continue()  # generated or outside the project's folders
      endif()
      list(FIND allowed "${target_folder}" ok)
      if(ok EQUAL -1)
        string(REPLACE ";" " " list_text "${allowed}")
        list(APPEND violations "${src}: includes ${target}, but ${folder}/ may include only: ${list_text}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(logic GREATER -1 AND target MATCHES "${os_headers_regex}")
        list(APPEND violations
          "${src}: includes <${target}>, an operating system or desktop header, in a logic folder")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH violations count)
if(count GREATER 0)
  foreach(v ${violations})
    message(NOTICE "${v}")
  endforeach()
  message(FATAL_ERROR "${count} include rule violation(s); the rules are in docs/architecture.md")
endif()
message(STATUS "include rules hold")
