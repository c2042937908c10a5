# Inside the mingw-w64 build: what makes a Windows program shippable on its own. The C and
# C++ runtimes and winpthreads are linked in, so an .exe needs only the system's DLLs; the
# icons, version information and manifest are compiled in by windres.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_link_options(-static -static-libgcc -static-libstdc++)
# What mingw-w64 offers of the hardening Debian's Linux builds have: the stack protector
# (libssp linked in), ASLR with high-entropy addresses, and DEP.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
# No link time in the PE header: the same sources make the same .exe and the same zip.
add_link_options(-Wl,--no-insert-timestamp)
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

# Makes <build>/<target>-<version>-windows-x64.zip with the program, the Aspell files it
# needs from ASPELL_WINDOWS_DIR, a README.txt and the licences; part of the default build.
function(spell_windows_zip target version)
  cmake_parse_arguments(ZIP "" "PRODUCT" "ASPELL_FILES;README_VARS" ${ARGN})
  set(readme ${CMAKE_BINARY_DIR}/resources/windows/${target}/README.txt)
  set(SPELL_PRODUCT ${ZIP_PRODUCT})
  set(SPELL_PROGRAM ${target})
  set(SPELL_TITLE "${ZIP_PRODUCT} ${version}")
  string(LENGTH "${SPELL_TITLE} for Windows (64-bit)" title_length)
  string(REPEAT "=" ${title_length} SPELL_UNDERLINE)
  foreach(pair ${ZIP_README_VARS})
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} key)
    math(EXPR value_start "${eq} + 1")
    string(SUBSTRING "${pair}" ${value_start} -1 value)
    set(${key} "${value}")
  endforeach()
  # Windows users read it in Notepad: CR LF line ends.
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/README-windows.txt.in ${readme} @ONLY NEWLINE_STYLE CRLF)

  get_filename_component(aspell_dir "${ASPELL_WINDOWS_DIR}" ABSOLUTE)
  if(NOT EXISTS "${aspell_dir}/aspell.conf")
    message(WARNING "No Aspell for Windows in ${aspell_dir} (-DASPELL_WINDOWS_DIR=...): ${target}'s zip is not made")
    return()
  endif()
  set(aspell_inputs)
  foreach(item ${ZIP_ASPELL_FILES} licenses)
    if(IS_DIRECTORY "${aspell_dir}/${item}")
      file(GLOB_RECURSE files "${aspell_dir}/${item}/*")
      list(APPEND aspell_inputs ${files})
    else()
      list(APPEND aspell_inputs "${aspell_dir}/${item}")
    endif()
  endforeach()

  set(zip ${CMAKE_BINARY_DIR}/${target}-${version}-windows-x64.zip)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DASPELL_DIR=${aspell_dir}
      "-DASPELL_FILES=${ZIP_ASPELL_FILES}" -DREADME=${readme} -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE
      -DSTAGE=${CMAKE_BINARY_DIR}/zips/${target} -DZIP=${zip}
      -P ${CMAKE_SOURCE_DIR}/cmake/WindowsZip.cmake
    DEPENDS ${target} ${readme} ${aspell_inputs} ${CMAKE_SOURCE_DIR}/cmake/WindowsZip.cmake ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Packing ${target}-${version}-windows-x64.zip"
    VERBATIM)
  add_custom_target(${target}_zip ALL DEPENDS ${zip})

  # The per-user installer of the same files (packaging/windows/installer.nsi).
  find_program(SPELL_MAKENSIS makensis)
  if(NOT SPELL_MAKENSIS)
    message(WARNING "makensis (Debian's nsis) was not found: ${target}'s installer is not made")
    return()
  endif()
  set(setup ${CMAKE_BINARY_DIR}/${target}-${version}-windows-x64-setup.exe)
  add_custom_command(OUTPUT ${setup}
    COMMAND ${CMAKE_COMMAND} -DMAKENSIS=${SPELL_MAKENSIS} -DNSI=${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi
      -DSTAGE=${CMAKE_BINARY_DIR}/zips/${target} -DPRODUCT=${ZIP_PRODUCT} -DPROGRAM=${target} -DVERSION=${version}
      -DICON=${CMAKE_SOURCE_DIR}/resources/icons/large.ico -DWORK=${CMAKE_BINARY_DIR}/installers/${target}
      -DOUTFILE=${setup} -P ${CMAKE_SOURCE_DIR}/cmake/WindowsInstaller.cmake
    # The zip's inputs and its target, not the zip itself: a rule's output named by two
    # targets runs twice at once, and both runs rebuild the zip's folder.
    DEPENDS ${target}_zip ${target} ${readme} ${aspell_inputs} ${CMAKE_SOURCE_DIR}/LICENSE
      ${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi ${CMAKE_SOURCE_DIR}/cmake/WindowsInstaller.cmake
      ${CMAKE_SOURCE_DIR}/resources/icons/large.ico
    COMMENT "Making ${target}-${version}-windows-x64-setup.exe"
    VERBATIM)
  add_custom_target(${target}_installer ALL DEPENDS ${setup})
  # The installer reads the zip's folder, so it waits until the zip is made.
  add_dependencies(${target}_installer ${target}_zip)
endfunction()
