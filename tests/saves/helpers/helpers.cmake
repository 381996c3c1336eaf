# Programs the save tests start as real child processes: a stand-in for
# touchHLE that records how it was started, and a save writer that the kill
# tests kill mid-write. Both land beside the test program.
add_executable(ov_touchhle_standin ${CMAKE_CURRENT_LIST_DIR}/touchhle_standin.cpp)
add_executable(ov_save_writer ${CMAKE_CURRENT_LIST_DIR}/save_writer.cpp)
target_link_libraries(ov_save_writer PRIVATE ov_saves)
if(WIN32)
  target_link_libraries(ov_touchhle_standin PRIVATE shell32)
endif()
set_target_properties(ov_touchhle_standin ov_save_writer PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# ov_saves_test_paths(<test target>): where the test finds the two programs.
function(ov_saves_test_paths target)
  if(NOT TARGET ${target})
    return()
  endif()
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    set(_dir "Z:${_dir}")
  endif()
  target_compile_definitions(${target} PRIVATE
    OV_TOUCHHLE_STANDIN="${_dir}/$<TARGET_FILE_NAME:ov_touchhle_standin>"
    OV_SAVE_WRITER="${_dir}/$<TARGET_FILE_NAME:ov_save_writer>")
endfunction()
