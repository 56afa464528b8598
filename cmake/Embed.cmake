# kestov_embed(<target> <symbol> <file> [DEPENDS <targets>...])
# Links the bytes of <file> into <target>; the accessor
#   std::span<const unsigned char> <symbol>();
# is declared by the caller inside namespace embedded.
# The file is read at build time, so a generated file works as well as a packaged one.
function(kestov_embed target symbol file)
  cmake_parse_arguments(EMB "" "" "DEPENDS" ${ARGN})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND kestov-embed "${symbol}" "${file}" "${out}"
    DEPENDS kestov-embed "${file}" ${EMB_DEPENDS}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
