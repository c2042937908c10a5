# Makes one deliverable's zip: the program, Aspell's files for it, README.txt and the licences,
# all at the zip's top level so that it unpacks into the folder the user chose. Run as
#   cmake -DEXE=... -DASPELL_DIR=... -DASPELL_FILES="a;b" -DREADME=... -DLICENSE=... -DSTAGE=... -DZIP=...
#     -P WindowsZip.cmake
foreach(var EXE ASPELL_DIR ASPELL_FILES README LICENSE STAGE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${EXE}" DESTINATION "${STAGE}")
foreach(item ${ASPELL_FILES} licenses)
  if(NOT EXISTS "${ASPELL_DIR}/${item}")
    message(FATAL_ERROR "Aspell for Windows has no ${item} in ${ASPELL_DIR}")
  endif()
  file(COPY "${ASPELL_DIR}/${item}" DESTINATION "${STAGE}")
endforeach()

# The texts a Windows user opens in Notepad: CR LF line ends, whatever the source has.
function(crlf_copy from to)
  file(READ "${from}" text)
  string(REGEX REPLACE "\r*\n" "\r\n" text "${text}")
  file(WRITE "${to}" "${text}")
endfunction()
get_filename_component(readme_name "${README}" NAME)
crlf_copy("${README}" "${STAGE}/${readme_name}")
crlf_copy("${LICENSE}" "${STAGE}/LICENSE.txt")
file(GLOB licence_texts "${STAGE}/licenses/*.txt")
foreach(f ${licence_texts})
  crlf_copy("${f}" "${f}")
endforeach()

file(GLOB entries RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT entries)
file(REMOVE "${ZIP}")
# A fixed time stamp: the same files make the same zip.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "--mtime=2026-01-01 00:00:00" -- ${entries}
  WORKING_DIRECTORY "${STAGE}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
