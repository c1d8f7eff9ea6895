# Cross build for Windows with Debian's MinGW-w64, posix thread flavour (which
# has std::mutex and std::thread for GoogleTest). The programs are 32-bit
# (ZU_WIN_ARCH i686, the default); tools/build.sh makes an x86_64 tree of the
# same sources to run the tests on machines that cannot execute 32-bit code.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT ZU_WIN_ARCH)
  set(ZU_WIN_ARCH i686)
endif()
set(ZU_WIN_ARCH ${ZU_WIN_ARCH} CACHE STRING "i686 or x86_64")
set(CMAKE_SYSTEM_PROCESSOR ${ZU_WIN_ARCH})
set(_triple ${ZU_WIN_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER   ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Target programs and tests run under Wine; the wrapper sets up the private prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-exec.sh)

# Programs need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
