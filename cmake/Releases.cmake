# SPDX-License-Identifier: MIT
# Reads packaging/releases.txt, the one list of releases, into what the
# metainfo and the Debian changelog are written from:
#   VERDANIA_METAINFO_RELEASES  the <release> elements, newest first
#   VERDANIA_DEBIAN_CHANGELOG   the changelog's entries, newest first
# The newest release must be the version of project(), so a bump cannot
# leave the history behind.

set(releases_file ${PROJECT_SOURCE_DIR}/packaging/releases.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${releases_file})
file(STRINGS ${releases_file} release_lines REGEX "^[^#]")

# The date's day of the week and month as Debian's changelog writes them
# (RFC 5322), from the civil-date arithmetic of days since 1970-01-01.
function(verdania_rfc_date date out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" valid "${date}")
  if(NOT valid)
    message(FATAL_ERROR "${releases_file}: ${date} is not a date YYYY-MM-DD")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${m} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(days_of_week Sun Mon Tue Wed Thu Fri Sat)
  list(GET days_of_week ${weekday} day_name)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${m} - 1")
  list(GET months ${month_index} month_name)
  set(${out} "${day_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# TEXT as changelog lines: "  * " before the first, indented after, within 80 columns.
function(verdania_changelog_item text out)
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 79 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND lines "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${lines}${line}\n" PARENT_SCOPE)
endfunction()

set(VERDANIA_METAINFO_RELEASES "")
set(VERDANIA_DEBIAN_CHANGELOG "")
set(newest "")
foreach(line IN LISTS release_lines)
  if(NOT line MATCHES "^([0-9][0-9.]*) ([0-9-]+) (.+)$")
    message(FATAL_ERROR "${releases_file}: not \"version date text\": ${line}")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(date ${CMAKE_MATCH_2})
  set(text "${CMAKE_MATCH_3}")
  if(NOT newest)
    set(newest ${version})
  endif()
  verdania_rfc_date(${date} rfc_date)

  string(REPLACE "&" "&amp;" xml "${text}")
  string(REPLACE "<" "&lt;" xml "${xml}")
  string(REPLACE ">" "&gt;" xml "${xml}")
  string(APPEND VERDANIA_METAINFO_RELEASES
    "    <release version=\"${version}\" date=\"${date}\">\n"
    "      <description>\n        <p>${xml}</p>\n      </description>\n    </release>\n")

  verdania_changelog_item("${text}" item)
  if(VERDANIA_DEBIAN_CHANGELOG)
    string(APPEND VERDANIA_DEBIAN_CHANGELOG "\n")
  endif()
  string(APPEND VERDANIA_DEBIAN_CHANGELOG
    "verdania (${version}) unstable; urgency=medium\n\n${item}\n"
    " -- ${VERDANIA_DEB_MAINTAINER}  ${rfc_date}\n")
endforeach()
if(NOT newest VERSION_EQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${releases_file} ends at ${newest}, but project() is at ${PROJECT_VERSION}: add the release")
endif()
