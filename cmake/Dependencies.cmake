# SDL3 comes from tools/setup.sh (built from Debian's source package into a fixed
# prefix); stb and nlohmann/json are Debian's header packages.
if(WIN32)
  set(_sdl_prefix "${ORVANTA_DEPS}/sdl3-3.2.10-mingw64")
  list(APPEND CMAKE_FIND_ROOT_PATH "${_sdl_prefix}")
else()
  set(_sdl_prefix "${ORVANTA_DEPS}/sdl3-3.2.10-linux")
endif()
list(APPEND CMAKE_PREFIX_PATH "${_sdl_prefix}")
find_package(SDL3 3.2 REQUIRED CONFIG)
set(ORVANTA_SDL_PREFIX "${_sdl_prefix}")

# Header-only libraries are reached through links in the build folder, so that a
# cross build sees them without seeing the rest of /usr/include.
set(_hdr "${CMAKE_BINARY_DIR}/deps-include")
file(MAKE_DIRECTORY "${_hdr}")
foreach(_pair "nlohmann=/usr/include/nlohmann" "stb=/usr/include/stb")
  string(REPLACE "=" ";" _kv "${_pair}")
  list(GET _kv 0 _name)
  list(GET _kv 1 _src)
  if(NOT EXISTS "${_src}")
    message(FATAL_ERROR "${_src} is missing: run tools/setup.sh first")
  endif()
  if(NOT EXISTS "${_hdr}/${_name}")
    file(CREATE_LINK "${_src}" "${_hdr}/${_name}" SYMBOLIC)
  endif()
endforeach()

add_library(ov_json INTERFACE)
target_include_directories(ov_json SYSTEM INTERFACE "${_hdr}")
target_compile_definitions(ov_json INTERFACE JSON_NOEXCEPTION=1)

add_library(ov_stb INTERFACE)
target_include_directories(ov_stb SYSTEM INTERFACE "${_hdr}/stb")

if(WIN32)
  add_library(ov_opengl INTERFACE)
  target_link_libraries(ov_opengl INTERFACE opengl32)
  # Programs must run with only SDL3.dll beside them.
  add_link_options(-static-libgcc -static-libstdc++ -static)
else()
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED)
  add_library(ov_opengl INTERFACE)
  target_link_libraries(ov_opengl INTERFACE OpenGL::GL)
endif()

find_package(Threads REQUIRED)
find_package(Python3 COMPONENTS Interpreter)
