# The program folder: both programs and what they need at run time, laid out as
# they look for it (the game beside the launcher, "fonts/" beside the launcher,
# SDL3.dll once on Windows), so the folder as built is the folder a player runs.
# The Windows package is a zip of the same files (cmake/packaging.cmake).
set(ORVANTA_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin")
file(GLOB ORVANTA_FONT_FILES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/res/fonts/*.ttf ${PROJECT_SOURCE_DIR}/res/fonts/*.txt)
# What a Windows player reads first: what this is, what they must bring, where their files go.
set(ORVANTA_PLAYER_TEXT "${PROJECT_SOURCE_DIR}/res/package/README.txt")

set(_fill COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVANTA_PROGRAM_DIR}/fonts")
if(ORVANTA_FONT_FILES)
  list(APPEND _fill COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVANTA_FONT_FILES} "${ORVANTA_PROGRAM_DIR}/fonts")
endif()
if(WIN32)
  list(APPEND _fill COMMAND ${CMAKE_COMMAND} -E copy_if_different
    $<TARGET_FILE:SDL3::SDL3-shared> "${ORVANTA_PLAYER_TEXT}" "${ORVANTA_PROGRAM_DIR}")
endif()
add_custom_target(ov_program_folder ${_fill} VERBATIM)

# Each program lands in the folder, which then holds what it needs to start.
function(ov_program_in_folder target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ORVANTA_PROGRAM_DIR}")
  add_dependencies(${target} ov_program_folder)
endfunction()
