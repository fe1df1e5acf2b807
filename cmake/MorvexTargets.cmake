# Helpers that gather sources by folder, so adding a file needs no CMake edit.

set(MORVEX_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# morvex_add_library(name DIRECTORIES dir... LINKS target...)
function(morvex_add_library name)
    cmake_parse_arguments(ARG "" "" "DIRECTORIES;LINKS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
            "${PROJECT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${found})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
endfunction()

# morvex_add_test(name DIRECTORIES dir... LINKS target...)
# One GoogleTest binary per folder group, each test registered with CTest.
function(morvex_add_test name)
    cmake_parse_arguments(ARG "" "" "DIRECTORIES;LINKS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} morvex_test_support GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/tests"
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600)
endfunction()

# morvex_add_benchmark(name SOURCES file... LINKS target...)
function(morvex_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
endfunction()
