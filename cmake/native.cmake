# Native build: the portable core over the POSIX seam, the builder, the tests.

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${SRC}/platform/posix/*.cpp)

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The decoder links alone: its own units and the system's CRC, nothing of the
# archive, the extraction or the platform (deciphering is the archive
# reader's business).
file(GLOB DECODE_SOURCES CONFIGURE_DEPENDS ${SRC}/decode/*.cpp)
list(APPEND DECODE_SOURCES ${SRC}/common/crc32.cpp ${SRC}/common/crc32_tables.cpp)

set(CORE_ONLY_SOURCES ${CORE_SOURCES})
list(REMOVE_ITEM CORE_ONLY_SOURCES ${DECODE_SOURCES})

add_library(qxdecode STATIC ${DECODE_SOURCES})
target_include_directories(qxdecode PUBLIC ${SRC})
target_compile_options(qxdecode PRIVATE ${WARNINGS})

add_library(qxcore STATIC ${CORE_ONLY_SOURCES} ${PLATFORM_SOURCES} ${UNINSTALL_SOURCES})
target_include_directories(qxcore PUBLIC ${SRC})
target_compile_options(qxcore PRIVATE ${WARNINGS})
target_link_libraries(qxcore PUBLIC qxdecode)

if(QX_FUZZ)
  # Fuzz targets only: clang with libFuzzer, ASan and UBSan.
  target_compile_options(qxcore PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  # The decoder's table loops compare on every entry; tracing those
  # comparisons would cost more than the rest of a run.
  target_compile_options(qxdecode PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                         -fno-sanitize-coverage=trace-cmp)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${FUZZ_SOURCES})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_link_libraries(${name} qxcore)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
  return()
endif()

find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

# A builder for the release archive needs only the C library: fmt compiled
# in, the C++ runtime linked statically.
option(QX_PORTABLE_BUILDER "Link quorvix with fmt header-only and a static C++ runtime" OFF)
set(QX_FMT fmt::fmt)
if(QX_PORTABLE_BUILDER)
  set(QX_FMT fmt::fmt-header-only)
endif()

add_library(qxbuilder STATIC ${BUILDER_SOURCES})
target_include_directories(qxbuilder PUBLIC ${SRC} ${HOST_LIBS})
target_link_libraries(qxbuilder PUBLIC qxcore ${QX_FMT} Threads::Threads)
target_compile_options(qxbuilder PRIVATE ${WARNINGS})

add_executable(quorvix ${SRC}/builder/main.cpp)
target_link_libraries(quorvix qxbuilder)
if(QX_PORTABLE_BUILDER)
  target_link_options(quorvix PRIVATE -static-libstdc++ -static-libgcc)
endif()

enable_testing()
find_package(GTest REQUIRED)
file(GLOB UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TESTS})
target_link_libraries(unit_tests qxbuilder GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(unit_tests PRIVATE QX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  QX_TEST_STUB="${CMAKE_SOURCE_DIR}/build/x86_64/setup.exe")  # signing needs a real PE; tests skip without it
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

# The decoder's tests, linked with the decoder alone.
file(GLOB DECODE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/decode/*.cpp)
add_executable(decode_tests ${DECODE_TESTS})
target_link_libraries(decode_tests qxdecode GTest::gtest GTest::gtest_main)
gtest_discover_tests(decode_tests DISCOVERY_TIMEOUT 60)

if(QX_BENCH AND NOT QX_SANITIZE)
  find_package(benchmark QUIET)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  if(benchmark_FOUND AND BENCH_SOURCES)
    add_executable(qxbench ${BENCH_SOURCES})
    target_link_libraries(qxbench qxbuilder benchmark::benchmark z zstd deflate)
  endif()
endif()

# ---- Installation -----------------------------------------------------------
# cmake --install puts the builder into bin/ and the stubs it builds on into
# share/quorvix/, where the builder looks for them (../share/quorvix from its
# own folder). The stubs come from the i686 MinGW tree (./run build makes
# both); QX_STUB_BUILD_DIR names another.
set(QX_STUB_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/i686 CACHE PATH "the MinGW build tree whose setup.exe and uninstall.exe are installed")
install(TARGETS quorvix RUNTIME DESTINATION bin)
install(FILES ${QX_STUB_BUILD_DIR}/setup.exe ${QX_STUB_BUILD_DIR}/uninstall.exe DESTINATION share/quorvix)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/quorvix)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/quorvix/docs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/doc/quorvix/examples)
