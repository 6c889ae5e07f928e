# SPDX-License-Identifier: MIT
# The facts of the top-level CMakeLists.txt, the forms and the model, handed
# to whatever is not compiled with AppFacts.h: the test scripts, the drivers
# and the developer scripts source facts.sh from the build folder, and the
# browser page's builder and its tests read facts.json from there.

# The text of a form's element, with the XML escapes undone.
function(verdania_ui_text xml out)
  string(REPLACE "&lt;" "<" xml "${xml}")
  string(REPLACE "&gt;" ">" xml "${xml}")
  string(REPLACE "&quot;" "\"" xml "${xml}")
  string(REPLACE "&amp;" "&" xml "${xml}")
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()

# The part of UI from the element that opens with START up to its end tag END.
function(verdania_ui_element ui start end out)
  string(FIND "${ui}" "${start}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "A form has no ${start}")
  endif()
  string(SUBSTRING "${ui}" ${at} -1 rest)
  string(FIND "${rest}" "${end}" length)
  string(SUBSTRING "${rest}" 0 ${length} element)
  set(${out} "${element}" PARENT_SCOPE)
endfunction()

# The string property PROPERTY of the element of UI from START to END.
function(verdania_ui_string ui start end property out)
  verdania_ui_element("${ui}" "${start}" "${end}" element)
  string(REGEX MATCH "<property name=\"${property}\">[ \n]*<string>([^<]*)</string>" found "${element}")
  # An empty text would also drop out of the lists below.
  if(NOT found OR CMAKE_MATCH_1 STREQUAL "")
    message(FATAL_ERROR "A form has no ${property} in ${start}")
  endif()
  verdania_ui_text("${CMAKE_MATCH_1}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names that UI's <addaction> lines after PREFIX add, in order.
function(verdania_ui_actions ui prefix out)
  string(REGEX MATCHALL "${prefix}<addaction name=\"[A-Za-z0-9_]+\"/>" actions "${ui}")
  list(TRANSFORM actions REPLACE ".*name=\"([^\"]+)\".*" "\\1")
  set(${out} "${actions}" PARENT_SCOPE)
endfunction()

# The menus of the form FILE, in menu-bar order: VERDANIA_MENU_TITLES and
# VERDANIA_MENU_NAMES (the menus' object names), and for each title T the
# lists VERDANIA_MENU_<T> of its entries' texts, top to bottom, and
# VERDANIA_MENU_<T>_ACTIONS of their action names.
function(verdania_read_menus file)
  file(READ ${file} ui)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  verdania_ui_element("${ui}" "<widget class=\"QMenuBar\"" "\n  </widget>" bar)
  # The bar's own entries are its menus, one level less indented than theirs.
  verdania_ui_actions("${bar}" "\n   " menus)
  set(titles "")
  foreach(menu IN LISTS menus)
    set(start "<widget class=\"QMenu\" name=\"${menu}\">")
    verdania_ui_string("${bar}" "${start}" "</widget>" title title)
    verdania_ui_element("${bar}" "${start}" "</widget>" element)
    verdania_ui_actions("${element}" "" actions)
    set(entries "")
    foreach(action IN LISTS actions)
      verdania_ui_string("${ui}" "<action name=\"${action}\">" "</action>" text text)
      list(APPEND entries "${text}")
    endforeach()
    list(APPEND titles "${title}")
    set(VERDANIA_MENU_${title} "${entries}" PARENT_SCOPE)
    set(VERDANIA_MENU_${title}_ACTIONS "${actions}" PARENT_SCOPE)
  endforeach()
  set(VERDANIA_MENU_TITLES "${titles}" PARENT_SCOPE)
  set(VERDANIA_MENU_NAMES "${menus}" PARENT_SCOPE)
endfunction()

verdania_read_menus(${PROJECT_SOURCE_DIR}/src/desktop/MainWindow.ui)
list(LENGTH VERDANIA_FLOWER_NAMES VERDANIA_FLOWER_KINDS)

# The About box's text, as its form stores it: found by the text's name, as
# its class is the program's own.
set(about_ui ${PROJECT_SOURCE_DIR}/src/desktop/dlgAbout.ui)
file(READ ${about_ui} ui)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${about_ui})
verdania_ui_string("${ui}" "name=\"Memo1\">" "</widget>" plainText VERDANIA_ABOUT_TEXT)

# The garden's side, as the model declares it.
set(game_h ${PROJECT_SOURCE_DIR}/src/model/Game.h)
file(STRINGS ${game_h} line REGEX "^constexpr int GardenSize = [0-9]+")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${game_h})
if(NOT line MATCHES "GardenSize = ([0-9]+)")
  message(FATAL_ERROR "${game_h} declares no GardenSize")
endif()
set(VERDANIA_GARDEN_SIZE ${CMAKE_MATCH_1})

# --- String literals for AppFacts.h and facts.json ---
# A string literal of TEXT, which C++ and JSON write alike.
function(verdania_string_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
# The string literals of ARGN, joined by ", ".
function(verdania_string_literals out)
  set(items "")
  foreach(item IN LISTS ARGN)
    verdania_string_literal("${item}" item)
    list(APPEND items "${item}")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# --- For AppFacts.h ---
list(JOIN VERDANIA_ICON_SIZES ", " VERDANIA_CXX_ICON_SIZES)
verdania_string_literal("${VERDANIA_ABOUT_TEXT}" VERDANIA_CXX_ABOUT_TEXT)
verdania_string_literals(VERDANIA_CXX_FLOWER_NAMES ${VERDANIA_FLOWER_NAMES})

# --- For the shell: facts.sh ---

# A bash array assignment NAME=("item" ...).
function(verdania_shell_array name out)
  set(items "")
  foreach(item IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    string(REPLACE "$" "\\$" item "${item}")
    string(REPLACE "`" "\\`" item "${item}")
    string(APPEND items " \"${item}\"")
  endforeach()
  set(${out} "${name}=(${items} )" PARENT_SCOPE)
endfunction()

# A bash string assignment NAME="text".
function(verdania_shell_string name text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE "`" "\\`" text "${text}")
  set(${out} "${name}=\"${text}\"" PARENT_SCOPE)
endfunction()

set(facts "# Written by CMake from the top-level CMakeLists.txt, src/desktop/MainWindow.ui,
# src/desktop/dlgAbout.ui and src/model/Game.h.
# shellcheck shell=bash disable=SC2034
version=${PROJECT_VERSION}
app_id=${VERDANIA_APP_ID}
design_width=${VERDANIA_DESIGN_WIDTH}
design_height=${VERDANIA_DESIGN_HEIGHT}
garden_size=${VERDANIA_GARDEN_SIZE}
flower_kinds=${VERDANIA_FLOWER_KINDS}
play_interval_ms=${VERDANIA_PLAY_INTERVAL_MS}
about_max_length=${VERDANIA_ABOUT_MAX_LENGTH}
")
verdania_shell_string(about_text "${VERDANIA_ABOUT_TEXT}" line)
string(APPEND facts "${line}\n")
verdania_shell_array(icon_sizes line ${VERDANIA_ICON_SIZES})
string(APPEND facts "${line}\n")
verdania_shell_array(flower_names line ${VERDANIA_FLOWER_NAMES})
string(APPEND facts "${line}\n")
verdania_shell_array(menu_titles line ${VERDANIA_MENU_TITLES})
string(APPEND facts "${line}\n")
foreach(title IN LISTS VERDANIA_MENU_TITLES)
  string(TOLOWER "${title}" name)
  string(MAKE_C_IDENTIFIER "${name}" name)
  verdania_shell_array(${name}_menu line ${VERDANIA_MENU_${title}})
  string(APPEND facts "${line}\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/facts.sh CONTENT "${facts}" @ONLY)

# --- For the browser page and its tests: facts.json ---
verdania_string_literal("${PROJECT_VERSION}" version)
verdania_string_literals(flowers ${VERDANIA_FLOWER_NAMES})
set(json "{}")
string(JSON json SET "${json}" version "${version}")
string(JSON json SET "${json}" designWidth ${VERDANIA_DESIGN_WIDTH})
string(JSON json SET "${json}" designHeight ${VERDANIA_DESIGN_HEIGHT})
string(JSON json SET "${json}" gardenSize ${VERDANIA_GARDEN_SIZE})
string(JSON json SET "${json}" flowers "[${flowers}]")
string(JSON json SET "${json}" playIntervalMs ${VERDANIA_PLAY_INTERVAL_MS})
string(JSON json SET "${json}" aboutText "${VERDANIA_CXX_ABOUT_TEXT}")
string(JSON json SET "${json}" aboutMaxLength ${VERDANIA_ABOUT_MAX_LENGTH})
# Each menu as {name, title, entries: [{name, text}]}, texts with their & marks.
string(JSON json SET "${json}" menus "[]")
set(index 0)
foreach(title menu IN ZIP_LISTS VERDANIA_MENU_TITLES VERDANIA_MENU_NAMES)
  verdania_string_literal("${menu}" name)
  verdania_string_literal("${title}" text)
  string(JSON json SET "${json}" menus ${index} "{\"name\": ${name}, \"title\": ${text}, \"entries\": []}")
  set(entry 0)
  foreach(action label IN ZIP_LISTS VERDANIA_MENU_${title}_ACTIONS VERDANIA_MENU_${title})
    verdania_string_literal("${action}" name)
    verdania_string_literal("${label}" text)
    string(JSON json SET "${json}" menus ${index} entries ${entry} "{\"name\": ${name}, \"text\": ${text}}")
    math(EXPR entry "${entry} + 1")
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/facts.json CONTENT "${json}\n" @ONLY)
