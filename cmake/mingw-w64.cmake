# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads).
# VANTOR_MINGW_PREFIX may name a folder of libraries built for this target
# (scripts/windows-libs); it is searched before the compiler's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

if(DEFINED ENV{VANTOR_MINGW_PREFIX} AND NOT VANTOR_MINGW_PREFIX)
  set(VANTOR_MINGW_PREFIX $ENV{VANTOR_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH ${VANTOR_MINGW_PREFIX} /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks only at the cross-built libraries.
if(VANTOR_MINGW_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${VANTOR_MINGW_PREFIX}/lib/pkgconfig:${VANTOR_MINGW_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
# Cross-built test programs run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
