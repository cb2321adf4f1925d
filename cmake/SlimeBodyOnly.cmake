# The slime body's kernel and its tests alone, with nothing of the platform: the build that
# proves the kernel on other targets (see cmake/aarch64-linux-gnu.cmake and
# scripts/test-arm64.sh). Included from the top-level list when GLOOPERY_BODY_ONLY is on.

# GLM is headers only; the host's copy serves every target. Only its folder is put on the
# include path, never the host's whole /usr/include.
find_path(GLOOPERY_GLM_DIR glm/glm.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GLOOPERY_GLM_DIR)
  message(FATAL_ERROR "glm/glm.hpp not found: run scripts/install-deps.sh (package libglm-dev)")
endif()
set(GLOOPERY_GLM_ONLY "${CMAKE_BINARY_DIR}/glm-include")
file(MAKE_DIRECTORY "${GLOOPERY_GLM_ONLY}")
file(CREATE_LINK "${GLOOPERY_GLM_DIR}/glm" "${GLOOPERY_GLM_ONLY}/glm" SYMBOLIC)

add_library(slime_body STATIC
  game/body/BlobMesh.cpp game/body/DeformerKernel.cpp game/body/DeformerReference.cpp
  game/body/DenormalFlush.cpp engine/src/render/Mesh.cpp)
target_include_directories(slime_body PUBLIC ${CMAKE_SOURCE_DIR} engine/include)
target_include_directories(slime_body SYSTEM PUBLIC "${GLOOPERY_GLM_ONLY}")
set_source_files_properties(game/body/DeformerKernel.cpp PROPERTIES COMPILE_OPTIONS "-O3")
if(GLOOPERY_PORTABLE_KERNEL)
  target_compile_definitions(slime_body PRIVATE GLOOPERY_PORTABLE_KERNEL)
endif()

# The body's frame timed where it runs (bench/web_bench.py runs the web builds' in a browser).
add_executable(slime_body_frame_bench bench/web/body_frame.cpp)
target_link_libraries(slime_body_frame_bench PRIVATE slime_body)

if(GLOOPERY_TESTS)
  enable_testing()
  # GoogleTest from the sources Debian ships (package googletest), built for the target.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  add_executable(slime_body_tests tests/game/body/DeformerKernelTest.cpp tests/game/body/KernelResultsTest.cpp)
  target_link_libraries(slime_body_tests PRIVATE slime_body GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(slime_body_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endif()
