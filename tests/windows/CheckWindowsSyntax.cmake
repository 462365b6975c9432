# Compiles every source of the programs for Windows in syntax-only mode with the MinGW cross compiler, so the
# Q_OS_WIN branches are compiled although Qt for Windows is not installed: the Linux Qt headers serve, as
# Qt's platform tests follow the compiler (_WIN32), not the headers. Nothing is linked or run.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DCOMPILER=name -DSQLITE_HEADER=.../sqlite3.h -DCURL_HEADERS=.../curl
#         -DZLIB_HEADERS=folder of zlib.h -DKEYCHAIN_HEADERS=.../qt6keychain -DNINJA=...
#         -P CheckWindowsSyntax.cmake
# Without the cross compiler it says "Windows syntax check skipped" (the test's skip expression).
cmake_minimum_required(VERSION 3.25)

find_program(cross_compiler NAMES ${COMPILER})
if(NOT cross_compiler)
  message("Windows syntax check skipped: ${COMPILER} is not installed (Debian: g++-mingw-w64-x86-64-posix)")
  return()
endif()

set(compile_commands "${BUILD_DIR}/compile_commands.json")
if(NOT EXISTS "${compile_commands}")
  message(FATAL_ERROR "${compile_commands} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
endif()
if(NOT EXISTS "${SQLITE_HEADER}")
  message(FATAL_ERROR "sqlite3.h not found (${SQLITE_HEADER}): install libsqlite3-dev")
endif()

if(NOT EXISTS "${CURL_HEADERS}/curl.h")
  message(FATAL_ERROR "curl/curl.h not found (${CURL_HEADERS}): install libcurl4-openssl-dev")
endif()
if(NOT EXISTS "${KEYCHAIN_HEADERS}/keychain.h")
  message(FATAL_ERROR "qt6keychain/keychain.h not found (${KEYCHAIN_HEADERS}): install qtkeychain-qt6-dev")
endif()

if(NOT EXISTS "${ZLIB_HEADERS}/zlib.h" OR NOT EXISTS "${ZLIB_HEADERS}/zconf.h")
  message(FATAL_ERROR "zlib.h or zconf.h not found (${ZLIB_HEADERS}): install zlib1g-dev")
endif()

# Kept between runs: Ninja rechecks only the sources whose flags, text or headers changed since they passed.
set(work "${BUILD_DIR}/windows-syntax")
# The cross compiler does not search /usr/include; the headers of SQLite, libcurl, zlib and QtKeychain alone are
# given to it, nothing else of Linux's (these libraries' headers serve every platform).
file(COPY "${SQLITE_HEADER}" "${CURL_HEADERS}" "${ZLIB_HEADERS}/zlib.h" "${ZLIB_HEADERS}/zconf.h" "${KEYCHAIN_HEADERS}"
     DESTINATION "${work}/include")

# What of a Linux compile line also holds for Windows: the definitions, the include folders, the language
# standard and the warnings. Optimisation, code generation and output flags do not apply to a syntax check;
# the object file's name (-o) names the check's own files.
function(windows_arguments command arguments_out object_out)
  separate_arguments(words UNIX_COMMAND "${command}")
  set(kept "")
  set(object "")
  set(next "")
  foreach(word IN LISTS words)
    if(next STREQUAL "keep")
      list(APPEND kept "${word}")
      set(next "")
    elseif(next STREQUAL "object")
      set(object "${word}")
      set(next "")
    elseif(word MATCHES "^-(isystem|iquote|idirafter|include)$")
      list(APPEND kept "${word}")
      set(next "keep")
    elseif(word STREQUAL "-o")
      set(next "object")
    elseif(word MATCHES "^-([DUI].|std=|W)")
      list(APPEND kept "${word}")
    endif()
  endforeach()
  set(${arguments_out} "${kept}" PARENT_SCOPE)
  set(${object_out} "${object}" PARENT_SCOPE)
endfunction()

# One argument per line in gcc's response file syntax (backslash before quotes, backslashes and blanks),
# rewritten only when it changes, so that Ninja sees unchanged flags as unchanged.
function(write_response_file path arguments)
  set(text "")
  foreach(argument IN LISTS arguments)
    string(REGEX REPLACE "([\\\\\"' \t])" "\\\\\\1" quoted "${argument}")
    string(APPEND text "${quoted}\n")
  endforeach()
  set(old_text "")
  if(EXISTS "${path}")
    file(READ "${path}" old_text)
  endif()
  if(NOT old_text STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()

function(ninja_escape text out)
  string(REGEX REPLACE "([$ :])" "$\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

file(READ "${compile_commands}" json)
string(JSON count LENGTH "${json}")

# Each compile writes its messages to its own log and, only when clean, its stamp; the depfile lets Ninja
# recheck a source when a header it includes changes.
ninja_escape("${cross_compiler}" ninja_compiler)
string(CONCAT ninja_text
       "rule check\n"
       "  command = rm -f $out && \"${ninja_compiler}\" @$in -MD -MF $out.d -MT $out > $log 2>&1 && touch $out\n"
       "  depfile = $out.d\n  deps = gcc\n  description = Windows syntax check $source\n")
set(checked 0)
set(stamps "")
set(shown_sources "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON command GET "${json}" ${index} command)
  windows_arguments("${command}" arguments output)
  # The test and benchmark programs drive the Linux build (POSIX calls) and are not built for Windows.
  if(output STREQUAL "" OR output MATCHES "^(tests|bench|fuzz)/")
    continue()
  endif()
  string(JSON source GET "${json}" ${index} file)
  # -Werror: nobody else sees a warning of the Windows branches.
  list(APPEND arguments "-I${work}/include" -Werror -fsyntax-only "${source}")
  write_response_file("${work}/${output}.rsp" "${arguments}")
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
  list(APPEND shown_sources "${shown}")
  list(APPEND stamps "${output}")
  ninja_escape("${output}" ninja_output_path)
  string(REPLACE "$" "$$" ninja_shown "${shown}")
  string(APPEND ninja_text "build ${ninja_output_path}.ok: check ${ninja_output_path}.rsp\n"
                           "  log = ${ninja_output_path}.log\n  source = ${ninja_shown}\n")
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "${compile_commands} lists no sources of the programs")
endif()
file(WRITE "${work}/build.ninja" "${ninja_text}")

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND "${NINJA}" -C "${work}" -k 0 -j ${cores} --quiet
                RESULT_VARIABLE ninja_result OUTPUT_VARIABLE ninja_messages ERROR_VARIABLE ninja_messages)

set(failures "")
set(failed 0)
math(EXPR last "${checked} - 1")
foreach(index RANGE ${last})
  list(GET stamps ${index} output)
  if(EXISTS "${work}/${output}.ok")
    continue()
  endif()
  math(EXPR failed "${failed} + 1")
  list(GET shown_sources ${index} shown)
  set(log "${work}/${output}.log")
  if(NOT EXISTS "${log}")
    message(FATAL_ERROR "ninja did not check ${shown}:\n${ninja_messages}")
  endif()
  file(STRINGS "${log}" first_error REGEX "(error|warning):" LIMIT_COUNT 1 ENCODING UTF-8)
  if(NOT first_error)
    file(STRINGS "${log}" first_error LIMIT_COUNT 1 ENCODING UTF-8)
  endif()
  string(REPLACE "\\;" ";" first_error "${first_error}")
  string(APPEND failures "${shown}: ${first_error}\n    all its messages: ${log}\n")
endforeach()

if(failed GREATER 0)
  message("${failures}")
  message(FATAL_ERROR "${failed} of ${checked} sources do not compile for Windows (${cross_compiler} -fsyntax-only)")
endif()
if(NOT ninja_result EQUAL 0)
  message(FATAL_ERROR "ninja failed:\n${ninja_messages}")
endif()
message("All ${checked} sources of the programs compile for Windows (${cross_compiler} -fsyntax-only)")
