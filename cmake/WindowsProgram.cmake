# Inside the mingw-w64 build: what makes a Windows program shippable on its own. The C and
# C++ runtimes and winpthreads are linked in, so an .exe needs only the system's DLLs; the
# icons, version information and manifest are compiled in by windres.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_link_options(-static -static-libgcc -static-libstdc++)
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  # The zips ship the programs without symbols.
  add_link_options(-s)
endif()

set(ASPELL_WINDOWS_DIR "${CMAKE_SOURCE_DIR}/../shared/aspell-windows/x86_64"
  CACHE PATH "GNU Aspell for Windows (aspell-15.dll, aspell.exe, data, dict) that the zips carry")

# Gives `target` (a deliverable's .exe) its resources: resources/windows/<target>.rc with
# the generated manifest and version header beside it.
function(spell_windows_resources target version)
  set(generated ${CMAKE_BINARY_DIR}/resources/windows/${target})
  set(SPELL_MANIFEST_NAME ${target})
  set(SPELL_MANIFEST_VERSION ${version}.0.0)
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/program.manifest.in
    ${generated}/${target}.manifest @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/resources/windows/${target}.rc)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/windows/${target}.rc TARGET_DIRECTORY ${target} APPEND PROPERTY
    OBJECT_DEPENDS ${generated}/${target}.manifest
    ${CMAKE_SOURCE_DIR}/resources/icons/large.ico ${CMAKE_SOURCE_DIR}/resources/icons/small.ico)
  target_include_directories(${target} PRIVATE ${generated})
endfunction()
