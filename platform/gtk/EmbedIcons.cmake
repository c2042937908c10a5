# Generates a C++ source that holds an edition's PNG icons as byte arrays, so the program
# finds its icons wherever it is run from.
#   spell_embed_icons(OUT <var> EDITION <name> LARGE <png> SMALL <png>)
function(spell_embed_icons)
  cmake_parse_arguments(E "" "OUT;EDITION;LARGE;SMALL" "" ${ARGN})
  set(body "")
  foreach(kind LARGE SMALL)
    file(READ "${E_${kind}}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const unsigned char k${kind}[] = {${bytes}};\n")
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/icons_${E_EDITION}.cpp")
  file(WRITE "${out}.tmp"
"// Generated from ${E_LARGE} and ${E_SMALL}; do not edit.
#include \"platform/gtk/edition_icons.h\"

#include \"resources/resource_ids.h\"

namespace {
${body}}

namespace gtkdesk {

std::vector<IconData> ${E_EDITION}Icons() {
    return {{IDI_LARGE, kLARGE, sizeof kLARGE}, {IDI_SMALL, kSMALL, sizeof kSMALL}};
}

}  // namespace gtkdesk
")
  file(COPY_FILE "${out}.tmp" "${out}" ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${E_LARGE}" "${E_SMALL}")
  set(${E_OUT} "${out}" PARENT_SCOPE)
endfunction()
