# Shared build rules: warnings, sanitizers, the two kinds of source file and
# the helpers that declare libraries, tests, fuzz targets and benchmarks.
#
# Source naming: a file ending in "Win32.cpp" needs windows.h and is built only
# for the target; a file ending in "Host.cpp" is the host's stand-in for such a
# seam and is built only on the host. Everything else builds in both trees.

if(ZU_TARGET_WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type)
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # The test tree runs under sanitizers; the benchmark tree (ZU_SANITIZE=OFF)
  # is an optimised build.
  option(ZU_SANITIZE "Build host code with AddressSanitizer and UBSan" ON)
  set(ZU_CAN_FUZZ OFF)
  if(ZU_SANITIZE)
    add_compile_options(-g -O1 -fno-omit-frame-pointer
                        -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Coverage instrumentation for the fuzz targets; harmless elsewhere.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      set(ZU_CAN_FUZZ ON)
      add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
  else()
    add_compile_options(-O2 -g)
  endif()
endif()

# GoogleTest from Debian's source package, built inside each tree.
set(ZU_GTEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
if(ZU_BUILD_TESTS AND EXISTS ${ZU_GTEST_DIR}/CMakeLists.txt AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${ZU_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# zu_sources(<out-var> <dir>...): the .cpp files of the folders that belong in
# this tree, by the naming rule above.
function(zu_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  if(ZU_TARGET_WIN32)
    list(FILTER files EXCLUDE REGEX "Host\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "Win32\\.cpp$")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zu_test(<name> SOURCES ... [LIBS ...] [HOST_ONLY] [TARGET_ONLY]
#         [TIMEOUT s] [LABELS ...] [ARGS ...])
# One GoogleTest executable, registered as one CTest test. Target tests run
# under Wine through the emulator set in the toolchain file.
function(zu_test name)
  cmake_parse_arguments(T "HOST_ONLY;TARGET_ONLY" "TIMEOUT" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  if(NOT ZU_BUILD_TESTS)
    return()
  endif()
  if(T_HOST_ONLY AND ZU_TARGET_WIN32)
    return()
  endif()
  if(T_TARGET_ONLY AND NOT ZU_TARGET_WIN32)
    return()
  endif()
  # Window tests under Wine wait on real windows; on a busy two-core machine
  # with other lanes running beside them they take several times longer.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(ZU_UNIT_TESTS_ON_DEMAND)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} zu_test_main gmock gtest)
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# zu_app_test(<name> SOURCES ...): a target test that runs zuchat's own
# application windows in process, so it compiles the program's app sources,
# its room windows and chat glue, and the window classes they reach, with
# the program's libraries and the resource library built first.
function(zu_app_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  if(NOT ZU_TARGET_WIN32)
    return()
  endif()
  file(GLOB app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/zuchat/app/*.cpp)
  file(GLOB room_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/zuchat/room/*Win32.cpp)
  file(GLOB chat_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/zuchat/chat/*AppWin32.cpp)
  zu_test(${name} TARGET_ONLY TIMEOUT 300
    SOURCES ${T_SOURCES} ${app_sources} ${room_sources} ${chat_sources}
            ${CMAKE_SOURCE_DIR}/zuchat/chat/ZuStatusBarWin32.cpp
            ${CMAKE_SOURCE_DIR}/zuchat/chat/PeopleListWin32.cpp ${CMAKE_SOURCE_DIR}/zuchat/chat/PeoplePageWin32.cpp
            ${CMAKE_SOURCE_DIR}/zuchat/chat/PplManagerWin32.cpp
            ${CMAKE_SOURCE_DIR}/zuchat/coupling/StateIndicatorWin32.cpp
    LIBS zucouplingui zudde zufiledialogs zufiletransfer zuchatui zuchatcore zuroomrules zumedia zububble afx zu tmy
         comctl32 comdlg32 winmm psapi wininet)
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE
      ${CMAKE_SOURCE_DIR}/zuchat/app ${CMAKE_SOURCE_DIR}/zuchat/chat ${CMAKE_SOURCE_DIR}/zuchat/coupling
      ${CMAKE_SOURCE_DIR}/zuchat/room ${CMAKE_SOURCE_DIR}/zures)
    add_dependencies(${name} zures)
  endif()
endfunction()

# zu_fuzzer(<name> SOURCES ... [LIBS ...]): a libFuzzer target (host, clang).
# tools/fuzz.sh runs every executable named fuzz_* for a few seconds.
function(zu_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(ZU_TARGET_WIN32 OR NOT ZU_CAN_FUZZ OR NOT ZU_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# zu_benchmark(<name> SOURCES ... [LIBS ...]): Google Benchmark on the host.
function(zu_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(ZU_TARGET_WIN32 OR NOT ZU_BUILD_TESTS)
    return()
  endif()
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# zu_forbid_raw_loops(<dir>...): every target-only source ("Win32.cpp") of the
# targets made in these folders and their sub-folders is compiled with
# lib/afx/src/AfxNoRawLoops.h forced in first, so a system call that runs a
# nested message loop, or waits on another program, fails to compile there:
# program code reaches those only through the framework, which marks them.
# The other sources build on the host too, where no such call exists. Called
# for the programs and their libraries; lib/afx itself, the tests, fuzz
# targets, benchmarks and tools make the system calls on purpose.
function(zu_forbid_raw_loops)
  if(NOT ZU_TARGET_WIN32)
    return()
  endif()
  set(header ${CMAKE_SOURCE_DIR}/lib/afx/src/AfxNoRawLoops.h)
  set(dirs ${ARGN})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${children})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      get_target_property(target_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        if(NOT source MATCHES "Win32\\.cpp$")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir})
        get_property(options SOURCE ${source} DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
        if(NOT options MATCHES "AfxNoRawLoops")
          set_property(SOURCE ${source} DIRECTORY ${dir} APPEND PROPERTY COMPILE_OPTIONS -include ${header})
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
