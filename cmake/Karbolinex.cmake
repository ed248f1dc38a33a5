# karbo_library(<name> <folder> DEPS <libs...> [WIDGETS])
# One static library from every .cpp of a folder (not its subfolders).
function(karbo_library name dir)
  cmake_parse_arguments(A "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h
       ${PROJECT_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT srcs)
    # A folder whose code has not come yet still gives dependents a target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  file(GLOB hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_WIDGETS)
    target_precompile_headers(${name} REUSE_FROM karbo_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM karbo_pch_core)
  endif()
endfunction()

# karbo_pch(<name> <header> <libs...>)
# A precompiled header compiled once and shared by every target of its kind
# (REUSE_FROM), instead of once per target: the targets differ only in macros
# that the header does not use.
function(karbo_pch name header)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/${header})
endfunction()

# karbo_tests(<name> <folder> LIBS <libs...> [CORE] [PER_SHARD <n>] [ENV <VAR=value>] [ALONE <files...>])
# One GoogleTest executable from every .cpp of tests/<folder>. The ALONE
# files (paths under tests/) compile in units of their own: they take a
# definition of their own, such as a path in the build tree. CORE tests run
# on a QCoreApplication and link no GUI library; the others run on an
# offscreen QApplication. ctest runs the executable's cases in shards of
# about PER_SHARD cases, one process each (cmake/KarboTestShards.cmake), with
# ENV added to their environment.
function(karbo_tests name dir)
  cmake_parse_arguments(A "CORE" "PER_SHARD;ENV" "LIBS;ALONE" ${ARGN})
  list(TRANSFORM A_ALONE PREPEND ${PROJECT_SOURCE_DIR}/tests/)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp
       ${PROJECT_SOURCE_DIR}/tests/${dir}/*.h ${PROJECT_SOURCE_DIR}/tests/${dir}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  if(NOT A_PER_SHARD)
    set(A_PER_SHARD ${KARBO_CASES_PER_SHARD})
  endif()
  # Test sources share most of their headers and template instances:
  # compiled a few to one unit they cost a fraction of one each.
  # Each test file keeps its helpers in a namespace named after the file,
  # so that files of one unit do not meet. A file with QObject classes of
  # its own cannot: moc names a class with its namespace, and the system
  # names objects by their class names. Such a file compiles alone.
  # The units are written here rather than by CMake's UNITY_BUILD, which
  # names each file by its absolute path: a unit that names its files by
  # their path in the source tree is the same text in every checkout, so a
  # compiler cache filled by one clone serves the next.
  set(units)
  if(KARBO_TEST_UNITY)
    set(alone)
    set(batched)
    foreach(src IN LISTS srcs)
      if(src MATCHES "\\.cpp$")
        file(STRINGS ${src} qobject REGEX "Q_OBJECT" LIMIT_COUNT 1)
        if(qobject OR src IN_LIST A_ALONE)
          list(APPEND alone ${src})
        else()
          list(APPEND batched ${src})
        endif()
      else()
        list(APPEND alone ${src})
      endif()
    endforeach()
    set(srcs ${alone})
    set(unit_text "")
    set(in_unit 0)
    set(unit_no 0)
    list(LENGTH batched last)
    set(i 0)
    foreach(src IN LISTS batched)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(APPEND unit_text "#include \"${rel}\"\n")
      math(EXPR in_unit "${in_unit} + 1")
      math(EXPR i "${i} + 1")
      if(in_unit EQUAL KARBO_TEST_UNITY_BATCH OR i EQUAL last)
        set(unit "${CMAKE_CURRENT_BINARY_DIR}/${name}_units/unit_${unit_no}.cpp")
        # Rewritten only when its text changes, so a new configuration does
        # not rebuild every unit.
        file(CONFIGURE OUTPUT ${unit} CONTENT "// Generated: test sources compiled as one unit.\n${unit_text}" @ONLY)
        list(APPEND units ${unit})
        set(unit_text "")
        set(in_unit 0)
        math(EXPR unit_no "${unit_no} + 1")
      endif()
    endforeach()
  endif()
  add_executable(${name} ${srcs} ${units})
  # A fixture in a file's anonymous namespace is private to that file even
  # when the file is compiled inside a unit: the warning only knows the
  # unit's own file.
  target_compile_options(${name} PRIVATE ${KARBO_TEST_OPT} -Wno-subobject-linkage)
  if(A_CORE)
    target_link_libraries(${name} PRIVATE ${A_LIBS} karbo_test_support_core)
    target_precompile_headers(${name} REUSE_FROM karbo_pch_tests_core)
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} karbo_test_support)
    target_precompile_headers(${name} REUSE_FROM karbo_pch_tests)
  endif()
  set(settings "")
  if(A_ENV)
    set(settings "set(karbo_env \"${A_ENV}\")\n")
  endif()
  karbo_test_entries(${name} ${name} ${A_PER_SHARD} "${settings}")
endfunction()

# Registers the ctest entries of the test executable Name as Entries.shardN
# (cmake/KarboTestShards.cmake reads the file at test time); Settings are
# more lines of that file's settings.
# A shard's time limit: the sanitizers run the same cases several times slower.
if(KARBO_SANITIZE)
  set(KARBO_SHARD_TIMEOUT 5400)
else()
  set(KARBO_SHARD_TIMEOUT 1500)
endif()
function(karbo_test_entries name entries per_shard settings)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${entries}_shards.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(karbo_exe \"$<TARGET_FILE:${name}>\")
set(karbo_name ${entries})
set(karbo_per_shard ${per_shard})
set(karbo_shard_timeout ${KARBO_SHARD_TIMEOUT})
${settings}include(\"${PROJECT_SOURCE_DIR}/cmake/KarboTestShards.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# The cases of the test executable Name once more, as the entries Alias.shardN,
# with one more variable of the environment (VAR=value, the argument after
# Alias): the same suite on another store. They write no reports: each case
# is counted once, in the executable's own run.
function(karbo_tests_again name alias env)
  if(TARGET ${name})
    karbo_test_entries(${name} ${alias} ${KARBO_CASES_PER_SHARD} "set(karbo_env \"${env}\")\nset(karbo_no_reports 1)\n")
  endif()
endfunction()
