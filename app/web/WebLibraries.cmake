# The libraries of the browser build, under the target names the desktop build uses.
# VORLIX_WEB_PREFIX is the prefix scripts/install-web-deps built (make web passes it).
set(VORLIX_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly libraries (scripts/install-web-deps --print-prefix)")
if(NOT VORLIX_WEB_PREFIX OR NOT EXISTS "${VORLIX_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "VORLIX_WEB_PREFIX must name a prefix built by scripts/install-web-deps; 'make web' does both")
endif()
# A new prefix (new source versions): what was found in the old one is looked up again.
if(DEFINED VORLIX_WEB_PREFIX_FOUND AND NOT VORLIX_WEB_PREFIX_FOUND STREQUAL VORLIX_WEB_PREFIX)
  foreach(var FREETYPE_INCLUDE_DIR_freetype2 FREETYPE_INCLUDE_DIR_ft2build FREETYPE_LIBRARY_RELEASE FREETYPE_LIBRARY_DEBUG)
    unset(${var} CACHE)
  endforeach()
endif()
set(VORLIX_WEB_PREFIX_FOUND "${VORLIX_WEB_PREFIX}" CACHE INTERNAL "")
list(APPEND CMAKE_PREFIX_PATH "${VORLIX_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${VORLIX_WEB_PREFIX}")

# Ours, not the toolchain's own sdl2-config.cmake, which asks for the downloaded SDL port.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  set(${lib}_DIR "${VORLIX_WEB_PREFIX}/lib/cmake/${lib}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 CONFIG REQUIRED)
# libpng, which the game reads pictures with (SDL2_image itself decodes with its stb backend).
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG INTERFACE "${VORLIX_WEB_PREFIX}/include")
target_link_libraries(PNG::PNG INTERFACE "${VORLIX_WEB_PREFIX}/lib/libpng16.a" "${VORLIX_WEB_PREFIX}/lib/libz.a")
# Static builds export only their -static targets.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} CONFIG REQUIRED)
  add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
endforeach()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${VORLIX_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
  "${VORLIX_WEB_PREFIX}/lib/libBulletDynamics.a" "${VORLIX_WEB_PREFIX}/lib/libBulletCollision.a"
  "${VORLIX_WEB_PREFIX}/lib/libLinearMath.a")

# WebGL2 comes with the toolchain: its GLES3 headers, and the link flag in WebSite.cmake.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)

# Header-only libraries come from the host's Debian packages. Only their own folders are put on
# the include path: the host's /usr/include must never be seen by the WebAssembly compiler.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-web-deps installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()
foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${host_headers})
endforeach()

# Exceptions stop at file boundaries (a damaged save, a bad configuration, a bad option); the
# browser build needs them compiled in, or any throw aborts.
add_compile_options(-fexceptions)
# The toolchain's clang 14 takes C++20 coroutines from <experimental/coroutine> (see
# platform/compat/Coroutine.hpp) and warns that it will stop doing so in a later version.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
set(VORLIX_TESTS OFF CACHE BOOL "" FORCE)
set(VORLIX_BENCH OFF CACHE BOOL "" FORCE)

# Size of the module against the cost of a frame, measured with bench/web/measure.mjs (--bench
# tower:1000) for -O3, -Os and -Oz, with and without link-time optimisation and a further
# wasm-opt pass: VORLIX_WEB_OPT sets the level for compiling and linking, VORLIX_WEB_LTO adds
# -flto, VORLIX_WEB_WASM_OPT names the flags of a wasm-opt pass over the linked module ("" for
# none).
set(VORLIX_WEB_OPT "-Oz" CACHE STRING "Optimisation level of the browser build (-O3, -Os, -Oz)")
option(VORLIX_WEB_LTO "Link-time optimisation of the game's own code in the browser build" ON)
set(VORLIX_WEB_WASM_OPT "" CACHE STRING "Flags of a wasm-opt pass over the linked module (empty: none)")
set(CMAKE_C_FLAGS_RELEASE "${VORLIX_WEB_OPT} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${VORLIX_WEB_OPT} -DNDEBUG")
add_link_options(${VORLIX_WEB_OPT})
if(VORLIX_WEB_LTO)
  add_compile_options(-flto)
  add_link_options(-flto)
endif()
