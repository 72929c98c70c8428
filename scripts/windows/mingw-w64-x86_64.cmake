# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads: JUCE needs
# std::thread). Everything links statically, so the plug-in imports only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(pondrel_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${pondrel_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${pondrel_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${pondrel_mingw_triple}-windres)
set(CMAKE_AR ${pondrel_mingw_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${pondrel_mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Static image libraries built by scripts/build-windows go in PONDREL_WINDOWS_PREFIX; the
# MinGW sysroot holds Debian's zlib.
set(CMAKE_FIND_ROOT_PATH /usr/${pondrel_mingw_triple})
if(DEFINED ENV{PONDREL_WINDOWS_PREFIX})
  set(PONDREL_WINDOWS_PREFIX "$ENV{PONDREL_WINDOWS_PREFIX}" CACHE PATH "Static Windows libraries")
endif()
if(PONDREL_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${PONDREL_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package is the host's (juceaide stays a Linux program).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Prefer static archives over import libraries (libz.dll.a sits beside libz.a; FindZLIB has a
# switch of its own for that, set below).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
# A shipped plug-in carries no symbols (they are most of a release DLL's size).
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
