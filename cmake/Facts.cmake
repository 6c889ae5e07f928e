# SPDX-License-Identifier: MIT
# The facts of the top-level CMakeLists.txt and the game window's form, handed
# to whatever is not compiled with AppFacts.h: the test scripts, the drivers
# and the developer scripts source facts.sh from the build folder.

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
    message(FATAL_ERROR "The game window's form has no ${start}")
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
  verdania_ui_text("${CMAKE_MATCH_1}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names that UI's <addaction> lines after PREFIX add, in order.
function(verdania_ui_actions ui prefix out)
  string(REGEX MATCHALL "${prefix}<addaction name=\"[A-Za-z0-9_]+\"/>" actions "${ui}")
  list(TRANSFORM actions REPLACE ".*name=\"([^\"]+)\".*" "\\1")
  set(${out} "${actions}" PARENT_SCOPE)
endfunction()

# The menus of the form FILE, in menu-bar order: VERDANIA_MENU_TITLES, and for
# each title T the list VERDANIA_MENU_<T> of its entries' texts, top to bottom.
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
  endforeach()
  set(VERDANIA_MENU_TITLES "${titles}" PARENT_SCOPE)
endfunction()

verdania_read_menus(${PROJECT_SOURCE_DIR}/src/MainWindow.ui)
list(LENGTH VERDANIA_FLOWER_NAMES VERDANIA_FLOWER_KINDS)

# --- For AppFacts.h ---
# A C++ string literal of TEXT.
function(verdania_c_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
# Each a list of C++ items joined by ", ".
function(verdania_c_strings out)
  set(items "")
  foreach(item IN LISTS ARGN)
    verdania_c_string("${item}" item)
    list(APPEND items "${item}")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "${items}" PARENT_SCOPE)
endfunction()
list(JOIN VERDANIA_ICON_SIZES ", " VERDANIA_CXX_ICON_SIZES)
verdania_c_strings(VERDANIA_CXX_FLOWER_NAMES ${VERDANIA_FLOWER_NAMES})
set(menus "")
foreach(title IN LISTS VERDANIA_MENU_TITLES)
  verdania_c_string("${title}" quoted)
  verdania_c_strings(entries ${VERDANIA_MENU_${title}})
  list(APPEND menus "{${quoted}, {${entries}}}")
endforeach()
list(JOIN menus ", " VERDANIA_CXX_MENUS)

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

set(facts "# Written by CMake from the top-level CMakeLists.txt and src/MainWindow.ui.
# shellcheck shell=bash disable=SC2034
version=${PROJECT_VERSION}
app_id=${VERDANIA_APP_ID}
design_width=${VERDANIA_DESIGN_WIDTH}
design_height=${VERDANIA_DESIGN_HEIGHT}
flower_kinds=${VERDANIA_FLOWER_KINDS}
play_interval_ms=${VERDANIA_PLAY_INTERVAL_MS}
")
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
