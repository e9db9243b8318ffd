# Files that test and benchmark programs expect next to themselves, copied after each
# build of the program.

# zorq_copy_sevenzip_beside(<target>): copies the real 7z.dll and 7z.exe next to a test or
# benchmark program after each build; such programs find them beside themselves.
if(ZORQ_SEVENZIP_DIR STREQUAL "")
  message(WARNING "ZORQ_SEVENZIP_DIR is not set: archive tests will not find 7z.dll")
endif()
function(zorq_copy_sevenzip_beside target)
  if(ZORQ_SEVENZIP_DIR STREQUAL "")
    return()
  endif()
  if(ZORQ_ARCH STREQUAL "win32")
    set(dir ${ZORQ_SEVENZIP_DIR}/ia32)
  else()
    set(dir ${ZORQ_SEVENZIP_DIR}/x64)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dir}/7z.dll ${dir}/7z.exe
      $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# zorq_copy_test_images_beside(<target>): the three test images next to a test program.
function(zorq_copy_test_images_beside target)
  set(images payload_test_image payload_test_image_no_engine payload_test_image_no_storage)
  add_dependencies(${target} ${images})
  foreach(image IN LISTS images)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${image}>
        $<TARGET_FILE_DIR:${target}>
      VERBATIM)
  endforeach()
endfunction()
