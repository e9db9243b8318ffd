# Host-side driver: builds the win32 and win64 trees as external projects under
# ${CMAKE_BINARY_DIR}/win32 and /win64 and makes ctest in this tree run both.
include(ExternalProject)

set(ZORQ_SEVENZIP_DIR "" CACHE PATH "Folder holding ia32/ and x64/ with 7-Zip's 7z.dll and 7z.exe")
set(ZORQ_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type of both cross trees")

set(previous "")
foreach(arch win32 win64)
  if(arch STREQUAL "win32")
    set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake)
  else()
    set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-x86_64.cmake)
  endif()
  ExternalProject_Add(${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${arch}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${toolchain}
      -DCMAKE_BUILD_TYPE=${ZORQ_BUILD_TYPE}
      -DZORQ_SEVENZIP_DIR=${ZORQ_SEVENZIP_DIR}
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
