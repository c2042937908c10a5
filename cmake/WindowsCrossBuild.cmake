# The Windows programs, cross-built with mingw-w64 into <build>/windows by the host build,
# so that one build command makes the Linux and the Windows programs.
option(SPELL_BUILD_WINDOWS "Cross-build the Windows programs into <build>/windows (needs mingw-w64)" ON)
set(ASPELL_WINDOWS_DIR "${CMAKE_SOURCE_DIR}/../shared/aspell-windows/x86_64"
  CACHE PATH "GNU Aspell for Windows (aspell-15.dll, aspell.exe, data, dict) that the zips carry")
set(SPELL_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
set(SPELL_WINDOWS_BUILT OFF)

if(SPELL_BUILD_WINDOWS)
  find_program(SPELL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  find_program(SPELL_MINGW_WINDRES x86_64-w64-mingw32-windres)
  if(SPELL_MINGW_CXX AND SPELL_MINGW_WINDRES)
    set(SPELL_WINDOWS_BUILT ON)
  else()
    message(STATUS "mingw-w64 (g++-mingw-w64-x86-64-posix) not found: the Windows programs are not built")
  endif()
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
endif()
