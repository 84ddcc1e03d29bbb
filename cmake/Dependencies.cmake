# The libraries of the design, found once for the whole tree.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(Bullet REQUIRED) # CMake's own find module; Debian's config file is broken
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(bf_recast INTERFACE)
target_include_directories(bf_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
foreach(_lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${_lib}_LIBRARY ${_lib} REQUIRED)
  target_link_libraries(bf_recast INTERFACE ${RECAST_${_lib}_LIBRARY})
endforeach()

add_library(bf_bullet INTERFACE)
target_include_directories(bf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bf_bullet INTERFACE ${BULLET_LIBRARIES})

if(BF_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
