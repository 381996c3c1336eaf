# The Windows package: a zip of the program folder named with the version, made
# by `cpack -G ZIP` (or the build's "package" target). Unpacked, its one top
# folder holds what the program folder holds.
set(ORVANTA_WINDOWS_PACKAGE "Orvanta-${PROJECT_VERSION}-win64")
if(NOT WIN32)
  return()
endif()

install(TARGETS OrvantaLauncher orvanta RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:SDL3::SDL3-shared> "${ORVANTA_PLAYER_TEXT}" DESTINATION .)
if(ORVANTA_FONT_FILES)
  install(FILES ${ORVANTA_FONT_FILES} DESTINATION fonts)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Orvanta)
set(CPACK_PACKAGE_VENDOR "")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "${ORVANTA_WINDOWS_PACKAGE}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")
include(CPack)
