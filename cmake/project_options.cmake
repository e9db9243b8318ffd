if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ZORQ_ARCH win32)
else()
  set(ZORQ_ARCH win64)
endif()
set(ZORQ_SEVENZIP_DIR "" CACHE PATH "Folder holding ia32/ and x64/ with 7-Zip's 7z.dll and 7z.exe")

# Compile settings and small helpers shared by every target of a cross tree.

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
# Warnings are errors, so none piles up unseen. Flags are per compiler: the system's own
# code also builds with MSVC against the real frameworks.
if(MSVC)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:/W4> $<$<COMPILE_LANGUAGE:C,CXX>:/WX>)
else()
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>
                      $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Code called back by MSVC-built DLLs (7z.dll, the wizard engine) may only rely on a
    # 4-byte aligned stack.
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-mstackrealign>)
  endif()
endif()

# zorq_add_unittests(<name> SOURCES ... LIBS ...)
# One GoogleTest executable per subsystem folder, run under Wine by ctest.
function(zorq_add_unittests name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main)
  add_test(NAME ${ZORQ_ARCH}.${name} COMMAND ${name})
endfunction()

# zorq_unicode_entry(<target>): the program starts at wWinMain or wmain. MSVC picks the
# wide entry point by itself; MinGW needs to be told.
function(zorq_unicode_entry target)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/copy_beside.cmake)
