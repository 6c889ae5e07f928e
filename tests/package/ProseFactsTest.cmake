# SPDX-License-Identifier: MIT
# Every configured text says the facts it is given: filled with other facts
# (seven kinds, a twelve-cell side, a step every two seconds), none still
# says the shipped ones.
# Usage: cmake -DSOURCE=<source folder> -DWORK=<folder> -P ProseFactsTest.cmake
set(VERDANIA_FLOWER_KINDS_WORD seven)
set(VERDANIA_GARDEN_SIZE 12)
set(VERDANIA_GARDEN_SIZE_WORD twelve)
set(VERDANIA_PLAY_INTERVAL_WORDS "once every two seconds")
set(templates packaging/linux/verdania.6.in packaging/linux/verdania.metainfo.xml.in
  packaging/windows/README.txt.in packaging/debian/description.txt.in)
set(failures "")
foreach(template IN LISTS templates)
  get_filename_component(name ${template} NAME_WE)
  configure_file(${SOURCE}/${template} ${WORK}/${name}.txt @ONLY)
  file(READ ${WORK}/${name}.txt text)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  foreach(said "seven kinds" "once every two seconds")
    string(FIND "${text}" "${said}" at)
    if(at EQUAL -1)
      string(APPEND failures "\n  ${template} does not say \"${said}\"")
    endif()
  endforeach()
  foreach(stale "six kinds" "once a second" "every second" "ten by ten" "10 x 10" "10 \\(mu 10" "10 rows")
    string(FIND "${text}" "${stale}" at)
    if(NOT at EQUAL -1)
      string(APPEND failures "\n  ${template} still says \"${stale}\"")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Texts that do not follow the facts:${failures}")
endif()
