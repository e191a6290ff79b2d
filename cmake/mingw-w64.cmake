# Cross-builds the Windows platform layer for 64-bit Windows with Debian's mingw-w64, in its
# POSIX thread model (std::thread and std::mutex). Test programs run under Wine when it is
# installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Self-contained programs: no mingw runtime DLLs to put beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(QPM_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
if(NOT QPM_WINE)
  find_program(QPM_WINE NAMES wine64 wine)
endif()
if(QPM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QPM_WINE}")
endif()
