# Helpers that gather sources by folder, so adding a file needs no CMake edit.

set(MORVEX_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# morvex_remove_folders(list base dir...): drops from the list every file below base/dir.
function(morvex_remove_folders list base)
    set(kept ${${list}})
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE excluded CONFIGURE_DEPENDS "${base}/${dir}/*")
        if(excluded)
            list(REMOVE_ITEM kept ${excluded})
        endif()
    endforeach()
    set(${list} ${kept} PARENT_SCOPE)
endfunction()

# morvex_add_library(name DIRECTORIES dir... [EXCLUDE dir...] LINKS target... [PROGRAM program ENTRY file])
# EXCLUDE leaves out folders below the DIRECTORIES that another library builds.
# With PROGRAM, the ENTRY file (a path below the project) is left out of the library and becomes
# the program's only source, so tests can drive everything but the entry point.
function(morvex_add_library name)
    cmake_parse_arguments(ARG "" "PROGRAM;ENTRY" "DIRECTORIES;EXCLUDE;LINKS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
            "${PROJECT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${found})
    endforeach()
    morvex_remove_folders(sources "${PROJECT_SOURCE_DIR}" ${ARG_EXCLUDE})
    if(ARG_PROGRAM)
        list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${ARG_ENTRY}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
    if(ARG_PROGRAM)
        add_executable(${ARG_PROGRAM} "${PROJECT_SOURCE_DIR}/${ARG_ENTRY}")
        target_link_libraries(${ARG_PROGRAM} PRIVATE ${name})
        target_compile_options(${ARG_PROGRAM} PRIVATE ${MORVEX_WARNINGS})
    endif()
endfunction()

# morvex_add_test(name DIRECTORIES dir... [EXCLUDE dir...] LINKS target... [RESOURCE_LOCK lock] [RUN_SERIAL])
# One GoogleTest binary per folder group, each test registered with CTest. Tests that share a
# resource (such as top-level windows on the one display) name a lock and never run at once;
# tests that keep a realtime deadline run alone.
function(morvex_add_test name)
    cmake_parse_arguments(ARG "RUN_SERIAL" "RESOURCE_LOCK" "DIRECTORIES;EXCLUDE;LINKS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    morvex_remove_folders(sources "${PROJECT_SOURCE_DIR}/tests" ${ARG_EXCLUDE})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} morvex_test_support GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
    set(properties TIMEOUT 600)
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_RUN_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/tests"
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()

# morvex_add_benchmark(name SOURCES file... LINKS target...)
function(morvex_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    target_compile_options(${name} PRIVATE ${MORVEX_WARNINGS})
endfunction()
