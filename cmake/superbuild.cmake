# Host-side driver: builds the win64 and win32 trees as external projects under
# ${CMAKE_BINARY_DIR}/win64 and /win32 and makes ctest in this tree run both. The 64-bit
# tree goes first: the 32-bit tree packs its client folder into the shipped installer.
include(ExternalProject)

set(ZORQ_SEVENZIP_DIR "" CACHE PATH "Folder holding ia32/ and x64/ with 7-Zip's 7z.dll and 7z.exe")
set(ZORQ_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type of both cross trees")

set(previous "")
foreach(arch win64 win32)
  if(arch STREQUAL "win32")
    set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake)
    set(client_folder -DZORQ_CLIENT_FOLDER=${CMAKE_BINARY_DIR}/win64/client)
  else()
    set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-x86_64.cmake)
    set(client_folder "")
  endif()
  ExternalProject_Add(${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${arch}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${toolchain}
      -DCMAKE_BUILD_TYPE=${ZORQ_BUILD_TYPE}
      -DZORQ_SEVENZIP_DIR=${ZORQ_SEVENZIP_DIR}
      ${client_folder}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON
    DEPENDS ${previous})
  # One tree after the other: each already uses every core.
  set(previous ${arch})
endforeach()

enable_testing()
file(WRITE ${CMAKE_BINARY_DIR}/arch_trees.cmake "subdirs(win32 win64)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/arch_trees.cmake)
