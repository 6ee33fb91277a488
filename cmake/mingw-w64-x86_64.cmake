# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads, for
# std::thread). UI_WIN_DEPS is the prefix setup-windows.sh builds FreeType,
# libpng and cJSON into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT UI_WIN_DEPS)
  set(UI_WIN_DEPS $ENV{UI_WIN_DEPS})
endif()
# The file is read again for every compiler check: keep the prefix for those.
set(ENV{UI_WIN_DEPS} "${UI_WIN_DEPS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES UI_WIN_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${UI_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the Windows libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${UI_WIN_DEPS}/lib/pkgconfig:/usr/${triple}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# One executable without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Test programs run under Wine.
find_program(UI_WINE NAMES wine wine64)
if(UI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${UI_WINE})
endif()
