# SPDX-License-Identifier: MIT
# Compresses a file at build time the way Debian wants its manual pages and
# changelogs: gzip -9 without a timestamp, so every build gives the same bytes.
find_program(VERDANIA_GZIP gzip REQUIRED)

# verdania_gzip_file(<target> <source>): builds <name>.gz in the current binary
# folder as part of ALL and sets <target>_FILE to its path.
function(verdania_gzip_file target source)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${name}
    COMMAND ${VERDANIA_GZIP} -9nf ${name}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  set(${target}_FILE ${output} PARENT_SCOPE)
endfunction()
