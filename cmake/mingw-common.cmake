# Shared part of the two cross toolchains. MINGW_TRIPLE is set by the including file.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix variants: the default -win32 threading model has no std::thread or std::mutex.
set(CMAKE_C_COMPILER   /usr/bin/${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  /usr/bin/${MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
foreach(mode LIBRARY INCLUDE PACKAGE)
  set(CMAKE_FIND_ROOT_PATH_MODE_${mode} ONLY)
endforeach()

# Static runtime: every produced image runs under Wine without libstdc++/libgcc/libwinpthread DLLs.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

# add_test(COMMAND <target>) runs the produced .exe through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/wine)
# Otherwise find_package(ZLIB) picks the import library that needs zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
