# One place for compiler flags, so every target of the project builds alike.

set(TARNEX_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(tarnex_apply_flags target)
  # -Wshadow: a name that hides another of an outer scope or a member is read as the wrong one;
  # -Wpedantic keeps compiler extensions out, so both compilers take the same language.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wpedantic -ffp-contract=off -fno-fast-math)
  # Outside headers (GoogleTest, Google Benchmark, pugixml) come in through imported targets as
  # system includes, so only a warning in our own code fails the build.
  if(TARNEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TARNEX_INVARIANTS)
    target_compile_definitions(${target} PRIVATE TARNEX_INVARIANTS)
  endif()
  if(TARNEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # Without counters in the libraries a fuzzer sees only its own target's branches and cannot tell
  # which of the reader's paths an input reached. The long runs' build turns it on; CI's short run
  # replays and mutates its seeds without it, so that its sanitizer tests keep their speed.
  if(TARNEX_FUZZ AND TARNEX_FUZZ_COVERAGE)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    # The coverage traces two of UndefinedBehaviorSanitizer's checks as input comparisons: the
    # alignment of every pointer read through, and the wrap-around of every step of a pointer.
    # Together they were a fifth to a third of a geometry target's time, telling the fuzzer
    # nothing. The long runs leave those two out, as the large fuzzing services'
    # undefined-behaviour builds do (x86 does not fault on the first, and AddressSanitizer still
    # stops every read or write outside a block); the sanitizer build, whose tests and fuzzers CI
    # runs, keeps both.
    if(TARNEX_SANITIZE)
      target_compile_options(${target} PRIVATE -fno-sanitize=alignment,pointer-overflow)
      # UndefinedBehaviorSanitizer writes its checks into the code before the inliner weighs it, so
      # the kernel's small helpers (a point near a segment, a direction from the table, two boxes
      # apart) outgrow the inliner's threshold and stay calls, each holding its arguments in
      # AddressSanitizer's guarded stack slots. A higher threshold inlines about what the plain
      # coverage build inlines (it has about as many counters); every check stays.
      target_compile_options(${target} PRIVATE "SHELL:-mllvm -inline-threshold=500")
    endif()
    # The compiler's guesses of which branches are taken and which calls are hot give way to the
    # fuzzers' own runs from their seeds: the first build records them, the second is laid out and
    # inlined by that record. The code and its checks are the same; the geometry targets replay
    # their corpora in 0.79 to 0.94 of the time. A record older than a function's code leaves that
    # function as it would be.
    if(TARNEX_FUZZ_PROFILE_GENERATE)
      target_compile_options(${target} PRIVATE -fprofile-instr-generate)
      target_link_options(${target} PRIVATE -fprofile-instr-generate)
    elseif(TARNEX_FUZZ_PROFILE)
      target_compile_options(${target} PRIVATE -fprofile-instr-use=${TARNEX_FUZZ_PROFILE} -Wno-profile-instr-out-of-date
                                               -Wno-profile-instr-unprofiled)
    endif()
    # No code reads errno after a mathematical function, and without it clang takes a square root
    # by one instruction instead of a call into the library (the same bits either way).
    target_compile_options(${target} PRIVATE -fno-math-errno)
    # The geometry kernel decides on reals, which the coverage never traces; the integers it
    # compares are its own counts of crossings, entity kinds and places in its lists, none a
    # value of the input that a mutation could copy in. Traced, those comparisons took an eighth
    # of the sweep target's time. Its branches are still counted, and every library that reads a
    # file keeps its comparisons traced.
    if(target MATCHES "^engine_geometry_")
      target_compile_options(${target} PRIVATE -fno-sanitize-coverage=trace-cmp)
    endif()
  endif()
endfunction()

# tarnex_library(name SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# The include root is the repository root, so headers are named by folder: "platform/CString.h".
function(tarnex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  set(kind STATIC)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
  if(TARNEX_SHARED_LIBRARIES AND NOT in_tests EQUAL 0)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  if(TARNEX_SHARED_LIBRARIES)
    # One precompiled header serves the shared libraries and the static test support alike.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_include_directories(${name} PUBLIC ${TARNEX_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  tarnex_apply_flags(${name})
  if(TARNEX_SANITIZE)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
  tarnex_header_check(${name} ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  tarnex_library_pch(${name} ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  if(TARNEX_LIBRARY_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARNEX_UNITY_BATCH})
  endif()
endfunction()

# The sanitizer build parses the standard and Qt headers of its libraries once, precompiled, as the
# tests do. Only a build without the header-alone check takes them for the libraries' sources: there
# a source file's own first include is what proves its header complete.
function(tarnex_library_pch target)
  if(NOT TARNEX_LIBRARY_PCH OR TARNEX_HEADER_CHECK)
    return()
  endif()
  tarnex_qt_kind(kind ${ARGN})
  tarnex_kind_pch(pch ${kind})
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# The precompiled standard and Qt headers of one kind (plain, core, widgets), made once per build.
function(tarnex_kind_pch out kind)
  set(pch tarnex_library_pch_${kind})
  if(NOT TARGET ${pch})
    set(headers <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string> <utility> <vector>)
    set(qt)
    # Qt's headers define emit, slots and signals as macros, which a file that includes no Qt
    # header may use as names: only the window libraries get them, and those use Qt throughout.
    if(kind STREQUAL "core")
      set(qt Qt6::Core)
    elseif(kind STREQUAL "widgets")
      list(APPEND headers <QString> <QWidget> <QDialog> <QLabel> <QLineEdit> <QComboBox> <QCheckBox>
        <QPushButton> <QPainter> <QImage> <QTimer>)
      set(qt Qt6::Widgets)
    endif()
    set(src ${CMAKE_BINARY_DIR}/library_pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// The precompiled headers of the libraries that take this kind.\n")
    add_library(${pch} OBJECT ${src})
    if(TARNEX_SHARED_LIBRARIES)
      set_target_properties(${pch} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_link_libraries(${pch} PRIVATE ${qt})
    tarnex_apply_flags(${pch})
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# Every public header must compile on its own, beside the precompiled standard and Qt headers. The
# sanitizer build turns this off: the plain build already proves it, and CI pays for every object
# twice. A header that its own source file of the same library includes before anything else is
# already compiled alone there, with the same flags, so it gets no second compile of its own; the
# others get a file that includes them twice. In a unity build only the first source of each batch
# is compiled with nothing before it, so only its header is proven that way (CMake batches the
# sources in the order they are listed). Which headers those are is read when the build is
# configured (CI always configures afresh).
function(tarnex_header_check target)
  if(NOT TARNEX_HEADER_CHECK)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  set(sources)
  set(index 0)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.cpp$")
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${srcdir})
      math(EXPR place "${index} % ${TARNEX_UNITY_BATCH}")
      if(NOT TARNEX_LIBRARY_UNITY OR place EQUAL 0)
        list(APPEND sources ${abs})
      endif()
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(checks)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.h$")
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${srcdir})
      file(RELATIVE_PATH rel ${TARNEX_ROOT} ${abs})
      string(REGEX REPLACE "\\.h$" ".cpp" own ${abs})
      if(own IN_LIST sources)
        file(STRINGS ${own} first REGEX "^[ \t]*#[ \t]*include" LIMIT_COUNT 1)
        if(first MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"" AND CMAKE_MATCH_1 STREQUAL rel)
          continue()
        endif()
      endif()
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(out ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n")
      list(APPEND checks ${out})
    endif()
  endforeach()
  if(checks)
    add_library(${target}_header_check OBJECT ${checks})
    target_link_libraries(${target}_header_check PRIVATE ${target})
    tarnex_apply_flags(${target}_header_check)
    # What the check proves is that a header brings in what it needs of the project: the standard
    # and Qt headers of its kind come precompiled, which halves the checks' processor time (Qt
    # Widgets' headers alone took three seconds a check to parse), a sixth of the plain build.
    tarnex_qt_kind(kind ${ARGN})
    tarnex_kind_pch(pch ${kind})
    target_precompile_headers(${target}_header_check REUSE_FROM ${pch})
  endif()
endfunction()

# What the tests' own code is compiled with, beyond the project's flags.
function(tarnex_test_flags target)
  tarnex_apply_flags(${target})
  # The code under test is the libraries' optimised build; the tests' own code is compiled without
  # optimisation, which builds it about three times faster and changes no result (IEEE doubles,
  # no contraction).
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  target_compile_definitions(${target} PRIVATE TARNEX_TEST_DATA="${TARNEX_ROOT}/tests/data")
endfunction()

# Sets out to TRUE when wanted reaches a target's compile through the usage requirements of deps
# (what CMake passes on: the interface links, not the private ones behind $<LINK_ONLY:>).
function(tarnex_uses out wanted)
  set(todo ${ARGN})
  set(seen)
  set(${out} FALSE PARENT_SCOPE)
  while(todo)
    list(POP_FRONT todo dep)
    if(dep IN_LIST seen OR dep MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${dep})
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(real ${dep} ALIASED_TARGET)
    if(real)
      set(dep ${real})
    endif()
    if(dep STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(libs ${dep} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
endfunction()

# Sets out to the Qt a target's compile takes through deps: widgets, core or plain (none).
function(tarnex_qt_kind out)
  tarnex_uses(widgets Qt6::Widgets ${ARGN})
  tarnex_uses(core Qt6::Core ${ARGN})
  if(widgets)
    set(${out} widgets PARENT_SCOPE)
  elseif(core)
    set(${out} core PARENT_SCOPE)
  else()
    set(${out} plain PARENT_SCOPE)
  endif()
endfunction()

# The headers nearly every test parses, precompiled once per build for all tests: GoogleTest and the
# standard library, and Qt Widgets for the window tests. A header is precompiled with one set of
# flags and Qt brings -fPIC and its own definitions, so there are three kinds and a test takes the
# one whose Qt (none, Core, Widgets) matches its own. Only the window tests get Qt's headers: those
# define slots, signals and emit as macros, which a test that includes no Qt header may use as names.
function(tarnex_test_pch kind out)
  set(pch tarnex_test_pch_${kind})
  set(${out} ${pch} PARENT_SCOPE)
  if(TARGET ${pch})
    return()
  endif()
  set(headers <gtest/gtest.h> <algorithm> <cmath> <cstdlib> <filesystem> <fstream> <functional> <map>
    <memory> <string> <utility> <vector>)
  if(kind STREQUAL "core")
    set(qt Qt6::Core)
  elseif(kind STREQUAL "widgets")
    list(APPEND headers <QApplication> <QCheckBox> <QComboBox> <QDir> <QImage> <QLabel> <QLineEdit>
      <QListWidget> <QPainter> <QPushButton> <QString> <QTimer> <QWidget>)
    set(qt Qt6::Widgets)
  endif()
  set(src ${CMAKE_BINARY_DIR}/test_pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// The precompiled headers of the tests that take this kind.\n")
  add_library(${pch} OBJECT ${src})
  target_link_libraries(${pch} PRIVATE GTest::gtest ${qt})
  tarnex_test_flags(${pch})
  target_precompile_headers(${pch} PRIVATE ${headers})
endfunction()

# A test program's sources compiled in batches, as the libraries' are (TARNEX_TEST_UNITY).
function(tarnex_test_unity target)
  if(TARNEX_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARNEX_UNITY_BATCH})
    # GCC takes a type of a file's anonymous namespace, once that file is included into a batch, for
    # one of a header's, and warns on every test fixture holding one.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Each case of a test program is a test of its own, named "<program>.<Suite>.<Case>", so that
# ctest names the case that failed and `ctest -R <program>` still runs the whole program. The
# cases are listed when ctest starts (a program is asked again only after it was built anew), not
# at build time, which would run every test program once more in the build.
option(TARNEX_TEST_CASES "One ctest test per GoogleTest case" ON)
include(GoogleTest)

# tarnex_test(name SOURCES ... DEPS ... [ENVIRONMENT ...])
function(tarnex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarnex_test_support GTest::gtest GTest::gtest_main)
  tarnex_test_flags(${name})
  tarnex_qt_kind(kind ${ARG_DEPS})
  tarnex_test_pch(${kind} pch)
  target_precompile_headers(${name} REUSE_FROM ${pch})
  tarnex_test_unity(${name})
  set(environment "QT_QPA_PLATFORM=offscreen" ${ARG_ENVIRONMENT})
  if(TARNEX_SANITIZE)
    list(APPEND environment "LSAN_OPTIONS=suppressions=${TARNEX_ROOT}/tools/lsan-suppressions.txt")
  endif()
  if(TARNEX_TEST_CASES)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
    # The environment goes onto the cases once they are listed: a list of variables does not pass
    # whole through the discovery's own properties.
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE "${file}" "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

include(Subdirs)

# tarnex_bench(name SOURCES ... DEPS ...): Google Benchmark suites; they run with `make bench`, never as tests.
function(tarnex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarnex_test_support benchmark::benchmark benchmark::benchmark_main)
  tarnex_apply_flags(${name})
  target_compile_definitions(${name} PRIVATE TARNEX_BENCH_DATA="${TARNEX_ROOT}/../shared/bench" TARNEX_TEST_DATA="${TARNEX_ROOT}/tests/data")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# tarnex_fuzz(name SOURCES ... DEPS ... CORPUS dir)
# Always builds a replay program that feeds every corpus file to the target (a plain test);
# with TARNEX_FUZZ it also builds the libFuzzer binary fuzz_<name>. Each file is compiled once per
# build: the replay main once for all, and targets of the same sources share one set of objects.
# In the sanitizer build the replay program links the fuzzer's objects, coverage hooks and all:
# the sanitizer runtime answers those hooks, so the corpus replays through the same code.
function(tarnex_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET tarnex_fuzz_replay_main)
    add_library(tarnex_fuzz_replay_main OBJECT ${TARNEX_ROOT}/fuzz/ReplayMain.cpp)
    tarnex_apply_flags(tarnex_fuzz_replay_main)
  endif()
  set(files)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  string(MD5 key "${files};${ARG_DEPS}")
  string(SUBSTRING ${key} 0 12 key)
  set(objects tarnex_fuzz_objects_${key})
  set(shared OFF)
  if(TARNEX_FUZZ AND TARNEX_SANITIZE)
    set(shared ON)
  endif()
  if(NOT TARGET ${objects})
    add_library(${objects} OBJECT ${ARG_SOURCES})
    target_link_libraries(${objects} PUBLIC ${ARG_DEPS})
    tarnex_apply_flags(${objects})
    if(shared)
      target_compile_options(${objects} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()
  add_executable(replay_${name} $<TARGET_OBJECTS:tarnex_fuzz_replay_main>)
  target_link_libraries(replay_${name} PRIVATE ${objects})
  tarnex_apply_flags(replay_${name})
  add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${ARG_CORPUS})
  if(TARNEX_FUZZ)
    if(shared)
      add_executable(fuzz_${name} $<TARGET_OBJECTS:${objects}>)
      target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    else()
      add_executable(fuzz_${name} ${ARG_SOURCES})
      target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
      target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    endif()
    tarnex_apply_flags(fuzz_${name})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    # Every fuzzer and nothing else, for the build of the long runs.
    if(NOT TARGET tarnex_fuzzers)
      add_custom_target(tarnex_fuzzers)
    endif()
    add_dependencies(tarnex_fuzzers fuzz_${name})
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers/${name}.corpus ${ARG_CORPUS})
  endif()
endfunction()

# Where the Python cross-checks remember the judgements that passed (tests/support/checked.py), so
# that a second build's run of a check on the same output skips judging it again; empty: none.
set(TARNEX_CHECK_CACHE "" CACHE PATH "Folder of the cross-checks' passed judgements (empty: always judge)")
if(TARNEX_CHECK_CACHE)
  file(MAKE_DIRECTORY ${TARNEX_CHECK_CACHE})
endif()

# Gives the named tests the folder of passed judgements, beside the environment they set already.
function(tarnex_check_cache)
  if(TARNEX_CHECK_CACHE)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT TARNEX_CHECK_CACHE=${TARNEX_CHECK_CACHE})
  endif()
endfunction()
