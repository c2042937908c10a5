# The Windows programs, cross-built with mingw-w64 into <build>/windows by the host build,
# so that one build command makes the Linux and the Windows programs.
option(SPELL_BUILD_WINDOWS "Cross-build the Windows programs into <build>/windows (needs mingw-w64)" ON)
# GNU Aspell for Windows is built here from its source with the project's patches
# (scripts/build-aspell-windows.sh), once per build folder; -DASPELL_WINDOWS_DIR=<folder>
# takes a ready one instead (its x86_64 folder, with sdk/ beside it).
set(ASPELL_WINDOWS_DIR "" CACHE PATH
  "A ready GNU Aspell for Windows (aspell-15.dll, aspell.exe, data, dict) for the zips; empty: build it from ASPELL_SOURCE")
set(ASPELL_SOURCE "${CMAKE_SOURCE_DIR}/../shared/aspell-src/aspell-0.60.8.2-git.tar.gz" CACHE FILEPATH
  "GNU Aspell 0.60.8.2's source: its release tarball, a git export of rel-0.60.8.2, or an unpacked tree")
set(SPELL_WINDOWS_DICTIONARIES "en en_US en_GB en_CA en_AU de fr es it pt_BR pt_PT nl pl ru sv" CACHE STRING
  "Debian's aspell-LANG dictionaries the Aspell built here carries, the first one pinned in aspell.conf")
set(SPELL_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
set(SPELL_WINDOWS_BUILT OFF)
set(SPELL_ASPELL_WINDOWS_BUILT_HERE OFF)

if(SPELL_BUILD_WINDOWS)
  find_program(SPELL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  find_program(SPELL_MINGW_WINDRES x86_64-w64-mingw32-windres)
  if(SPELL_MINGW_CXX AND SPELL_MINGW_WINDRES)
    set(SPELL_WINDOWS_BUILT ON)
  else()
    message(STATUS "mingw-w64 (g++-mingw-w64-x86-64-posix) not found: the Windows programs are not built")
  endif()
endif()

if(SPELL_WINDOWS_BUILT AND NOT ASPELL_WINDOWS_DIR AND NOT EXISTS "${ASPELL_SOURCE}")
  message(WARNING "No GNU Aspell source at ${ASPELL_SOURCE} (-DASPELL_SOURCE=...): the zips take "
    "the ready build beside the tree, if there is one")
  set(ASPELL_WINDOWS_DIR "${CMAKE_SOURCE_DIR}/../shared/aspell-windows/x86_64")
endif()
if(SPELL_WINDOWS_BUILT AND NOT ASPELL_WINDOWS_DIR)
  set(SPELL_ASPELL_WINDOWS_BUILT_HERE ON)
  set(ASPELL_WINDOWS_DIR ${CMAKE_BINARY_DIR}/aspell-windows/x86_64)
  file(GLOB aspell_patches ${CMAKE_SOURCE_DIR}/packaging/aspell-patches/*.patch)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/aspell-windows-dictionaries.txt CONTENT "${SPELL_WINDOWS_DICTIONARIES}\n")
  # Made once; again only when the script, a patch, the source or the manifest changes.
  add_custom_command(OUTPUT ${ASPELL_WINDOWS_DIR}/aspell-15.dll ${ASPELL_WINDOWS_DIR}/aspell.exe
    COMMAND ${CMAKE_COMMAND} -E env "DICTIONARIES=${SPELL_WINDOWS_DICTIONARIES}"
      bash -c "bash \"$0\" \"$1\" \"$2\" > \"$3\" 2>&1 || { tail -40 \"$3\"; exit 1; }"
      ${CMAKE_SOURCE_DIR}/scripts/build-aspell-windows.sh ${CMAKE_BINARY_DIR}/aspell-windows ${ASPELL_SOURCE}
      ${CMAKE_BINARY_DIR}/aspell-windows.log
    # A change of the dictionaries' list reconfigures, and the stamp below makes that a rebuild.
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/build-aspell-windows.sh ${aspell_patches} ${ASPELL_SOURCE}
      ${CMAKE_BINARY_DIR}/aspell-windows-dictionaries.txt
      ${CMAKE_SOURCE_DIR}/resources/windows/program.manifest.in
    COMMENT "Building GNU Aspell for Windows (log: aspell-windows.log)"
    VERBATIM)
  add_custom_target(aspell_windows DEPENDS ${ASPELL_WINDOWS_DIR}/aspell-15.dll)
endif()

if(SPELL_WINDOWS_BUILT)
  include(ExternalProject)
  get_filename_component(aspell_windows_dir "${ASPELL_WINDOWS_DIR}" ABSOLUTE)
  ExternalProject_Add(windows_programs
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${SPELL_WINDOWS_BINARY_DIR}
    PREFIX ${CMAKE_BINARY_DIR}/windows-stamps
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DSPELL_WERROR=${SPELL_WERROR}
      -DASPELL_WINDOWS_DIR=${aspell_windows_dir}
    # The sub-build decides itself what is out of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD OFF)
  if(SPELL_ASPELL_WINDOWS_BUILT_HERE)
    add_dependencies(windows_programs aspell_windows)
  endif()
endif()
