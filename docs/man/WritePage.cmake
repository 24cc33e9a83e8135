# cmake -DPROGRAM=... -DPAGE=... -P WritePage.cmake: the program's --help in man(7) markup, written
# whole or not at all. Leak reports of a sanitizer build are no part of a manual page.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TARNEX_HELP_FORMAT=man ASAN_OPTIONS=detect_leaks=0 DISPLAY= WAYLAND_DISPLAY= ${PROGRAM} --help
  OUTPUT_FILE ${PAGE}.new
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${PAGE}.new)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
file(RENAME ${PAGE}.new ${PAGE})
