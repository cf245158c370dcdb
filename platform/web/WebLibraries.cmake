# The libraries of the web build, as the targets the rest of the build links:
# scripts/build-web.sh builds them for the web into GARDEN_WEB_PREFIX (a cache
# outside the clone). No libcurl: the browser's fetch asks the network.
set(GARDEN_WEB_PREFIX "$ENV{GARDEN_WEB_PREFIX}" CACHE PATH "Where scripts/build-web.sh installed the web libraries")
if(NOT EXISTS "${GARDEN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${GARDEN_WEB_PREFIX}': build with scripts/build-web.sh, which makes them")
endif()

function(garden_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files "${GARDEN_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${files})
  target_include_directories(${name} SYSTEM INTERFACE "${GARDEN_WEB_PREFIX}/include")
endfunction()

# Order matters to the linker: each library before what it uses.
garden_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype SDL2)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${GARDEN_WEB_PREFIX}/include/SDL2")
garden_web_library(SQLite::SQLite3 sqlite3)
garden_web_library(box2d::box2d box2d)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${GARDEN_WEB_PREFIX}/include")

# Exceptions are on: the store and the loaders report failures by throwing.
# The web library has only the older coroutine header, which clang 14 warns of.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Its C++ library lacks floating-point to_chars / from_chars: supplied here.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/platform/web/FloatCharconv.h")
