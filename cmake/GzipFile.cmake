# SPDX-License-Identifier: MIT
# Compresses a file at build time the way Debian wants its manual pages and
# changelogs: gzip -9 without a timestamp, so every build gives the same bytes.
find_program(VERDANIA_GZIP gzip REQUIRED)

# verdania_gzip_file(<target> <source>): builds gzip/<name>.gz in the current binary
# folder as part of ALL and sets <target>_FILE to its path.
function(verdania_gzip_file target source)
  get_filename_component(name ${source} NAME)
  # A folder of its own: gzip replaces its input, which may be a configured
  # file of the same name in the binary folder.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/gzip)
  set(output ${folder}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folder}/${name}
    COMMAND ${VERDANIA_GZIP} -9nf ${folder}/${name}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  set(${target}_FILE ${output} PARENT_SCOPE)
endfunction()
