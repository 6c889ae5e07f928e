# SPDX-License-Identifier: MIT
# The facts of the top-level CMakeLists.txt, the forms and the model, handed
# to whatever is not compiled with AppFacts.h: the test scripts, the drivers
# and the developer scripts source facts.sh from the build folder, and the
# browser page's builder and its tests read facts.json from there.

# The forms and the model's header, read with a real XML parser
# (read-forms.py): a form it cannot read, or one that lacks a menu, an entry's
# text or the About text, stops the configure here, naming the form and what
# it lacks.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VERDANIA_FORMS ${PROJECT_SOURCE_DIR}/src/desktop/MainWindow.ui ${PROJECT_SOURCE_DIR}/src/desktop/dlgAbout.ui)
set(game_h ${PROJECT_SOURCE_DIR}/src/model/Game.h)
set(reader ${PROJECT_SOURCE_DIR}/cmake/read-forms.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VERDANIA_FORMS} ${game_h} ${reader})
execute_process(COMMAND ${Python3_EXECUTABLE} ${reader}
    --main-window ${PROJECT_SOURCE_DIR}/src/desktop/MainWindow.ui
    --about ${PROJECT_SOURCE_DIR}/src/desktop/dlgAbout.ui
    --model ${game_h} --output ${PROJECT_BINARY_DIR}/forms.json
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Reading the forms failed: ${error}")
endif()
file(READ ${PROJECT_BINARY_DIR}/forms.json VERDANIA_FORMS_JSON)

# The menus of the game window, in menu-bar order: VERDANIA_MENU_TITLES and
# VERDANIA_MENU_NAMES (the menus' object names), and for each title T the
# lists VERDANIA_MENU_<T> of its entries' texts, top to bottom, and
# VERDANIA_MENU_<T>_ACTIONS of their action names.
set(VERDANIA_MENU_TITLES "")
set(VERDANIA_MENU_NAMES "")
string(JSON menu_count LENGTH "${VERDANIA_FORMS_JSON}" menus)
math(EXPR last "${menu_count} - 1")
foreach(menu RANGE ${last})
  string(JSON title GET "${VERDANIA_FORMS_JSON}" menus ${menu} title)
  string(JSON name GET "${VERDANIA_FORMS_JSON}" menus ${menu} name)
  list(APPEND VERDANIA_MENU_TITLES "${title}")
  list(APPEND VERDANIA_MENU_NAMES "${name}")
  set(VERDANIA_MENU_${title} "")
  set(VERDANIA_MENU_${title}_ACTIONS "")
  string(JSON entry_count LENGTH "${VERDANIA_FORMS_JSON}" menus ${menu} entries)
  math(EXPR last_entry "${entry_count} - 1")
  foreach(entry RANGE ${last_entry})
    string(JSON text GET "${VERDANIA_FORMS_JSON}" menus ${menu} entries ${entry} text)
    string(JSON action GET "${VERDANIA_FORMS_JSON}" menus ${menu} entries ${entry} name)
    list(APPEND VERDANIA_MENU_${title} "${text}")
    list(APPEND VERDANIA_MENU_${title}_ACTIONS "${action}")
  endforeach()
endforeach()
list(LENGTH VERDANIA_FLOWER_NAMES VERDANIA_FLOWER_KINDS)

# The About box's title and text, as its form stores them.
string(JSON VERDANIA_ABOUT_TITLE GET "${VERDANIA_FORMS_JSON}" aboutTitle)
string(JSON VERDANIA_ABOUT_TEXT GET "${VERDANIA_FORMS_JSON}" aboutText)

# The garden's side, as the model declares it.
string(JSON VERDANIA_GARDEN_SIZE GET "${VERDANIA_FORMS_JSON}" gardenSize)

# The page names every cell within half an interval, at most
# VERDANIA_RENAME_SLICE_MOST cells every VERDANIA_RENAME_SLICE_MS: a shorter
# interval would step again before the last cells have their names.
math(EXPR slices "(${VERDANIA_GARDEN_SIZE} * ${VERDANIA_GARDEN_SIZE} + ${VERDANIA_RENAME_SLICE_MOST} - 1) / ${VERDANIA_RENAME_SLICE_MOST}")
math(EXPR VERDANIA_PLAY_INTERVAL_FLOOR_MS "2 * ${slices} * ${VERDANIA_RENAME_SLICE_MS}")
if(VERDANIA_PLAY_INTERVAL_MS LESS VERDANIA_PLAY_INTERVAL_FLOOR_MS)
  message(FATAL_ERROR "VERDANIA_PLAY_INTERVAL_MS is ${VERDANIA_PLAY_INTERVAL_MS}, below its floor of "
    "${VERDANIA_PLAY_INTERVAL_FLOOR_MS} ms: the page names ${VERDANIA_RENAME_SLICE_MOST} cells every "
    "${VERDANIA_RENAME_SLICE_MS} ms and must name all of them within half an interval")
endif()

# --- Words for the configured prose (man page, metainfo, READMEs) ---
# A count as the prose writes it: a word up to twelve, else digits.
function(verdania_number_word number out)
  set(words zero one two three four five six seven eight nine ten eleven twelve)
  if(number LESS_EQUAL 12)
    list(GET words ${number} number)
  endif()
  set(${out} "${number}" PARENT_SCOPE)
endfunction()
verdania_number_word(${VERDANIA_FLOWER_KINDS} VERDANIA_FLOWER_KINDS_WORD)
verdania_number_word(${VERDANIA_GARDEN_SIZE} VERDANIA_GARDEN_SIZE_WORD)
# How often the clock steps, to follow "grow" or "change": "once a second".
math(EXPR seconds "${VERDANIA_PLAY_INTERVAL_MS} / 1000")
math(EXPR rest "${VERDANIA_PLAY_INTERVAL_MS} % 1000")
if(VERDANIA_PLAY_INTERVAL_MS EQUAL 1000)
  set(VERDANIA_PLAY_INTERVAL_WORDS "once a second")
elseif(rest EQUAL 0)
  verdania_number_word(${seconds} seconds)
  set(VERDANIA_PLAY_INTERVAL_WORDS "once every ${seconds} seconds")
else()
  set(VERDANIA_PLAY_INTERVAL_WORDS "once every ${VERDANIA_PLAY_INTERVAL_MS} milliseconds")
endif()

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
# The desktop's background as red, green, blue: the window colour of Qt's
# default (Fusion) palette, which the page takes for its own.
string(JSON json SET "${json}" background "[239, 239, 239]")
string(JSON json SET "${json}" flowers "[${flowers}]")
string(JSON json SET "${json}" playIntervalMs ${VERDANIA_PLAY_INTERVAL_MS})
string(JSON json SET "${json}" playIntervalFloorMs ${VERDANIA_PLAY_INTERVAL_FLOOR_MS})
string(JSON json SET "${json}" renameSliceMs ${VERDANIA_RENAME_SLICE_MS})
string(JSON json SET "${json}" renameSliceMost ${VERDANIA_RENAME_SLICE_MOST})
string(JSON json SET "${json}" aboutText "${VERDANIA_CXX_ABOUT_TEXT}")
verdania_string_literal("${VERDANIA_ABOUT_TITLE}" about_title)
string(JSON json SET "${json}" aboutTitle "${about_title}")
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
