# Read by ctest (a test include file of each test executable), never by the
# configure step. Registers the executable's cases as a few ctest entries,
# each running one shard of them in one process through GoogleTest's own
# sharding, so that the process and Qt start-up is paid once per shard
# instead of once per case.
#
# Set by the including file:
#   karbo_exe        the test executable
#   karbo_name       its target name (the prefix of the entries)
#   karbo_per_shard  about how many cases one process runs
#   karbo_shard_timeout  a shard's time limit in seconds
#   karbo_env        (optional) more of the shards' environment, VAR=value;...
#   karbo_no_reports (optional) no XML reports: a second run of cases counted
#                    in another
#
# The executable's list of cases is kept beside it and made anew whenever
# the executable is newer. When KARBO_TEST_REPORTS names a folder, every
# shard writes its XML report there, so that the test command can count the
# cases that ran against the cases listed.

# ctest reads every executable's file in one scope: the optional settings
# of this one must not reach the next.
set(_env "")
if(karbo_env)
  set(_env ";${karbo_env}")
endif()
set(_no_reports "${karbo_no_reports}")
unset(karbo_env)
unset(karbo_no_reports)

if(NOT EXISTS "${karbo_exe}")
  # Not built (yet): ctest reports the missing executable by this entry.
  add_test("${karbo_name}.NOT_BUILT" "${karbo_exe}")
  return()
endif()

set(_list "${karbo_exe}.cases")
if(NOT EXISTS "${_list}" OR "${karbo_exe}" IS_NEWER_THAN "${_list}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${karbo_exe}" --gtest_list_tests
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(WARNING "${karbo_exe} --gtest_list_tests failed (${_rc}): ${_err}")
    add_test("${karbo_name}.LIST_FAILED" "${karbo_exe}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${_list}" "${_out}")
endif()

# A case is an indented line of the listing; a suite is a line at column 0.
# The cases of a suite whose name ends in "InOwnProcess" need a process that
# no other case ran in before (state of the platform that a case cannot put
# back): each runs alone, under its own name.
file(STRINGS "${_list}" _lines)
set(_count 0)
set(_own)
set(_suite "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  ([^ ]+)")
    set(_case "${CMAKE_MATCH_1}")
    if(_suite MATCHES "InOwnProcess\\.$")
      list(APPEND _own "${_suite}${_case}")
    else()
      math(EXPR _count "${_count} + 1")
    endif()
  endif()
endforeach()

set(_reports "$ENV{KARBO_TEST_REPORTS}")
if(_no_reports)
  set(_reports "")
endif()
set(_n 0)
foreach(_case IN LISTS _own)
  set(_test "${karbo_name}.${_case}")
  set(_args "--gtest_filter=${_case}")
  if(_reports)
    list(APPEND _args "--gtest_output=xml:${_reports}/${karbo_name}.own${_n}.xml")
  endif()
  add_test("${_test}" "${karbo_exe}" ${_args})
  set_tests_properties("${_test}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen${_env}" TIMEOUT 300)
  math(EXPR _n "${_n} + 1")
endforeach()

if(_count EQUAL 0)
  return()
endif()
math(EXPR _shards "(${_count} + ${karbo_per_shard} - 1) / ${karbo_per_shard}")
math(EXPR _last "${_shards} - 1")
foreach(_i RANGE ${_last})
  set(_test "${karbo_name}.shard${_i}")
  if(_reports)
    add_test("${_test}" "${karbo_exe}" "--gtest_output=xml:${_reports}/${karbo_name}.${_i}.xml")
  else()
    add_test("${_test}" "${karbo_exe}")
  endif()
  # Each shard runs about karbo_per_shard cases; a case may take a few
  # seconds when it opens stores or starts the program.
  set_tests_properties("${_test}" PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_FILTER=-*InOwnProcess.*;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}${_env}"
    TIMEOUT ${karbo_shard_timeout})
endforeach()
