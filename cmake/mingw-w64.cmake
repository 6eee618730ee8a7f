# Cross-building the Qt-free libraries and their tests for 64-bit Windows with
# MinGW-w64 (the posix-threads compilers, which std::thread and friends need).
# The tests run under Wine: CMake puts the emulator in front of every test
# program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVOLET_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVOLET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVOLET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVOLET_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVOLET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no MinGW runtime DLLs to put on Wine's path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(TAVOLET_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TAVOLET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVOLET_WINE})
endif()
