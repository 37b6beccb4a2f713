# Cross-compiles for Windows. VOR_ARCHITECTURE is i686 or x86_64.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VOR_ARCHITECTURE)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VOR_ARCHITECTURE})
set(CMAKE_C_COMPILER ${VOR_ARCHITECTURE}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOR_ARCHITECTURE}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${VOR_ARCHITECTURE}-w64-mingw32-windres)
# Each architecture's own loader, so that x64 programs never depend on whether 32-bit Wine is installed.
if(VOR_ARCHITECTURE STREQUAL "x86_64")
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
endif()
