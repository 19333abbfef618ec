# Cross-compiles for 64-bit Windows with the mingw-w64 tools of a Debian host
# (g++-mingw-w64-x86-64-posix). The posix-thread compilers, as Qt needs them
# for std::thread and std::mutex: code built with the win32-thread ones does
# not mix with a Qt built this way.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVO_MINGW_PREFIX}-windres)

# Headers and libraries come from the Windows sysroots only: mingw's own
# and, for the whole program, the one scripts/windows-sysroot.sh builds
# (KELVO_WINDOWS_SYSROOT); build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KELVO_MINGW_PREFIX} ${KELVO_WINDOWS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
