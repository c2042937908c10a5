# Makes one deliverable's per-user installer from the files of its zip (STAGE) with makensis:
#   cmake -DMAKENSIS=... -DNSI=... -DSTAGE=... -DPRODUCT=... -DPROGRAM=... -DVERSION=... -DICON=...
#     -DWORK=... -DOUTFILE=... -P WindowsInstaller.cmake
foreach(var MAKENSIS NSI STAGE PRODUCT PROGRAM VERSION ICON WORK OUTFILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# The uninstaller removes what was installed and nothing else: every file, then every folder
# (the deepest first, and only when it is empty then).
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
set(lines "")
set(dirs "")
foreach(f ${files})
  string(REPLACE "/" "\\" w "${f}")
  string(APPEND lines "  Delete \"$INSTDIR\\${w}\"\n")
  get_filename_component(d "${f}" DIRECTORY)
  while(d)
    list(APPEND dirs "${d}")
    get_filename_component(d "${d}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs)
list(REVERSE dirs)
foreach(d ${dirs})
  string(REPLACE "/" "\\" w "${d}")
  string(APPEND lines "  RMDir \"$INSTDIR\\${w}\"\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/files.nsh" "${lines}")

execute_process(
  COMMAND "${MAKENSIS}" -V2 -NOCD "-DPRODUCT=${PRODUCT}" "-DPROGRAM=${PROGRAM}" "-DVERSION=${VERSION}"
    "-DSTAGE=${STAGE}" "-DICON=${ICON}" "-DFILES=${WORK}/files.nsh" "-DOUTFILE=${OUTFILE}" "${NSI}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis could not make ${OUTFILE}")
endif()
