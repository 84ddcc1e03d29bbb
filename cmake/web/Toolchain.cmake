# Emscripten's own CMake toolchain, with the compiler's versions asked only once. Every check a
# library's configure makes (SDL2's makes some 160) is a small project of its own that reads the
# toolchain again, and each reading runs emcc -v twice: a Python start and a clang start each
# time. scripts/web-env.sh asks once and puts the answers in the environment; without them the
# toolchain asks as usual.
if(NOT CMAKE_C_COMPILER_VERSION AND NOT "$ENV{BF_EMCC_CLANG_VERSION}" STREQUAL "")
  set(CMAKE_C_COMPILER_VERSION "$ENV{BF_EMCC_CLANG_VERSION}")
  set(CMAKE_CXX_COMPILER_VERSION "$ENV{BF_EMCC_CLANG_VERSION}")
endif()
if(NOT EMSCRIPTEN_VERSION AND NOT "$ENV{BF_EMCC_VERSION}" STREQUAL "")
  set(EMSCRIPTEN_VERSION "$ENV{BF_EMCC_VERSION}")
endif()
include("$ENV{BF_EMSCRIPTEN_TOOLCHAIN}")
