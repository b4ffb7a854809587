# The release that debian/changelog's newest entry describes, read once for
# everything that carries its version or date: the manual pages, the
# metadata, the Windows download and the Windows program's resources.
#   SLOPER_CHANGELOG_VERSION  the entry's version, without a Debian revision
#                             ("1.0.0" for "1.0.0-1"); the test package.version
#                             holds it to project(VERSION)
#   SLOPER_RELEASE_EPOCH      its date in seconds since 1970-01-01 UTC, as
#                             SOURCE_DATE_EPOCH takes it
#   SLOPER_RELEASE_DAY        its day, UTC, as 2026-12-16
#   SLOPER_RELEASE_MONTH_EN   its month and year in English, "December 2026"
#   SLOPER_RELEASE_MONTH_RU   the same in Russian, "Декабрь 2026"
# A changelog without a version or a signature line stops configure.

set(_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
endif()
file(STRINGS ${_changelog} _first LIMIT_COUNT 1)
file(STRINGS ${_changelog} _signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _first MATCHES "^[^ ]+ \\(([^)]+)\\)")
  message(FATAL_ERROR "${_changelog}: no version in its first line")
endif()
string(REGEX REPLACE "-[^-]*$" "" SLOPER_CHANGELOG_VERSION "${CMAKE_MATCH_1}")

# The signature's date, as RFC 5322 writes it: "Wed, 16 Dec 2026 12:00:00 +0000".
if(NOT _signature MATCHES
   ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "${_changelog}: no date in the newest entry's signature (${_signature})")
endif()
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(_months_en January February March April May June July August September October November December)
set(_months_ru Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь)
set(_group 0)
foreach(_name IN ITEMS day month_name year hour minute second zone_sign zone_hours zone_minutes)
  math(EXPR _group "${_group} + 1")
  set(_${_name} "${CMAKE_MATCH_${_group}}")
endforeach()
list(FIND _months "${_month_name}" _month)
if(_month LESS 0)
  message(FATAL_ERROR "${_changelog}: no month called ${_month_name}")
endif()
# Without their leading zeros, which math() does not take.
foreach(_name day hour minute second zone_hours zone_minutes)
  string(REGEX REPLACE "^0([0-9])" "\\1" _${_name} "${_${_name}}")
endforeach()
math(EXPR _zone "${_zone_hours} * 3600 + ${_zone_minutes} * 60")
if(_zone_sign STREQUAL "-")
  math(EXPR _zone "-${_zone}")
endif()

# Days since 1970-01-01 of the civil date (the proleptic Gregorian calendar;
# years from 1970 on), counted from 1 March of year 0 so that the leap day
# falls last.
math(EXPR _m "${_month} + 1")
if(_m LESS_EQUAL 2)
  math(EXPR _y "${_year} - 1")
  math(EXPR _shifted "${_m} + 9")
else()
  set(_y ${_year})
  math(EXPR _shifted "${_m} - 3")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _year_of_era "${_y} - ${_era} * 400")
math(EXPR _day_of_year "(153 * ${_shifted} + 2) / 5 + ${_day} - 1")
math(EXPR _days "${_era} * 146097 + ${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year} - 719468")
math(EXPR SLOPER_RELEASE_EPOCH "${_days} * 86400 + ${_hour} * 3600 + ${_minute} * 60 + ${_second} - ${_zone}")

# The day and month in UTC, as the tools that read SOURCE_DATE_EPOCH give them.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${SLOPER_RELEASE_EPOCH})
string(TIMESTAMP SLOPER_RELEASE_DAY "%Y-%m-%d" UTC)
string(TIMESTAMP _utc_month "%m" UTC)
string(TIMESTAMP _utc_year "%Y" UTC)
if(DEFINED _saved_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
string(REGEX REPLACE "^0" "" _utc_month "${_utc_month}")
math(EXPR _utc_month "${_utc_month} - 1")
list(GET _months_en ${_utc_month} _name)
set(SLOPER_RELEASE_MONTH_EN "${_name} ${_utc_year}")
list(GET _months_ru ${_utc_month} _name)
set(SLOPER_RELEASE_MONTH_RU "${_name} ${_utc_year}")
