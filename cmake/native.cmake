# Native build: the portable core over the POSIX seam, the builder, the tests.

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${SRC}/platform/posix/*.cpp)

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

add_library(qxcore STATIC ${CORE_SOURCES} ${PLATFORM_SOURCES})
target_include_directories(qxcore PUBLIC ${SRC})
target_compile_options(qxcore PRIVATE ${WARNINGS})

if(QX_FUZZ)
  # Fuzz targets only: clang with libFuzzer, ASan and UBSan.
  target_compile_options(qxcore PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${FUZZ_SOURCES})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_link_libraries(${name} qxcore)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
  return()
endif()

find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

add_library(qxbuilder STATIC ${BUILDER_SOURCES})
target_include_directories(qxbuilder PUBLIC ${SRC} ${HOST_LIBS})
target_link_libraries(qxbuilder PUBLIC qxcore fmt::fmt Threads::Threads)
target_compile_options(qxbuilder PRIVATE ${WARNINGS})
target_compile_definitions(qxbuilder PUBLIC QX_STUB_DEFAULT="${CMAKE_SOURCE_DIR}/build/i686/setup.exe")

add_executable(quorvix ${SRC}/builder/main.cpp)
target_link_libraries(quorvix qxbuilder)

enable_testing()
find_package(GTest REQUIRED)
file(GLOB UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TESTS})
target_link_libraries(unit_tests qxbuilder GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(unit_tests PRIVATE QX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  QX_TEST_STUB="${CMAKE_SOURCE_DIR}/build/x86_64/setup.exe")  # signing needs a real PE; tests skip without it
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

if(QX_BENCH AND NOT QX_SANITIZE)
  find_package(benchmark QUIET)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  if(benchmark_FOUND AND BENCH_SOURCES)
    add_executable(qxbench ${BENCH_SOURCES})
    target_link_libraries(qxbench qxbuilder benchmark::benchmark z zstd)
  endif()
endif()
