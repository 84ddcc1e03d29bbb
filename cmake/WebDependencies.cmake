# The browser build's libraries: compiled to WebAssembly by scripts/web-setup.sh into a prefix
# outside the checkout (CMAKE_PREFIX_PATH points at it), with the same target names as the
# desktop's so that the rest of the tree links alike.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
# Built static: the packages name their targets -static.
foreach(_t SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${_t})
    add_library(${_t} INTERFACE IMPORTED)
    target_link_libraries(${_t} INTERFACE ${_t}-static)
  endif()
endforeach()

# WebGL2 comes with the browser: nothing to link.
add_library(OpenGL::GL INTERFACE IMPORTED)

# Header-only libraries, copied from the machine's -dev packages into the prefix.
find_path(BF_WEB_INCLUDE_DIR glm/glm.hpp REQUIRED)
foreach(_t glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${_t} INTERFACE IMPORTED)
  target_include_directories(${_t} SYSTEM INTERFACE ${BF_WEB_INCLUDE_DIR})
endforeach()
add_library(bf_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c)
target_include_directories(bf_stb SYSTEM PUBLIC ${BF_WEB_INCLUDE_DIR})
add_library(PkgConfig::STB ALIAS bf_stb)

find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
add_library(bf_bullet INTERFACE)
target_include_directories(bf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIR})
foreach(_lib BulletDynamics BulletCollision LinearMath)
  find_library(BULLET_${_lib}_LIBRARY ${_lib} REQUIRED)
  target_link_libraries(bf_bullet INTERFACE ${BULLET_${_lib}_LIBRARY})
endforeach()

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(bf_recast INTERFACE)
target_include_directories(bf_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
foreach(_lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${_lib}_LIBRARY ${_lib} REQUIRED)
  target_link_libraries(bf_recast INTERFACE ${RECAST_${_lib}_LIBRARY})
endforeach()
