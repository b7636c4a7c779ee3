# Helpers that register tests, fuzz targets and benchmarks the same way everywhere.
include(GoogleTest)
find_package(GTest REQUIRED)

# Builds every target of the chosen test set; tools/test.sh builds only this in the fuzz and tsan builds.
add_custom_target(kel_test_set)

# kel_add_test(NAME name SOURCES ... LIBS ... [THREADS] [TIMEOUT seconds])
# One GoogleTest executable, linked with tests/support; each test runs in its own process under CTest. THREADS marks executables whose
# tests exercise several threads: they also run under ThreadSanitizer. TIMEOUT ends each of its tests that runs
# longer (tests that start servers or programs set one, so nothing they wait for can hold CI up).
function(kel_add_test)
    cmake_parse_arguments(T "THREADS" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(KEL_TEST_SET STREQUAL "fuzz")
        return()
    endif()
    if(KEL_TEST_SET STREQUAL "tsan" AND NOT T_THREADS)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kel_test_support GTest::gtest GTest::gtest_main GTest::gmock)
    if(T_TIMEOUT)
        gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
    else()
        gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
    add_dependencies(kel_test_set ${T_NAME})
endfunction()

# kel_add_fuzzer(NAME name SOURCES ... LIBS ... SEEDS folder SECONDS n)
# A libFuzzer target, linked with tests/support, run by CTest for a bounded time from a copy of its seed corpus.
function(kel_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SEEDS;SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT KEL_TEST_SET STREQUAL "fuzz")
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} kel_test_support)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kel_test_set ${F_NAME})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
    add_test(NAME ${F_NAME}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                $<TARGET_FILE:${F_NAME}> -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048
                -print_final_stats=1 ${corpus} ${F_SEEDS})
    set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 600)
    file(MAKE_DIRECTORY ${corpus})
endfunction()

# kel_add_benchmark(NAME name SOURCES ... LIBS ...)
# Built with the plain build so it keeps compiling; run by hand, never by CTest.
function(kel_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
