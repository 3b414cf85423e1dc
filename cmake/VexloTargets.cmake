# Shared compile settings for every Vexlo target.
add_library(vexlo_options INTERFACE)
target_compile_options(vexlo_options INTERFACE -Wall -Wextra -Wpedantic)
if(VEXLO_WARNINGS_AS_ERRORS)
    target_compile_options(vexlo_options INTERFACE -Werror)
endif()
if(VEXLO_SANITIZE)
    target_compile_options(vexlo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(vexlo_options INTERFACE -fsanitize=address,undefined)
endif()
# Linked programs keep their debug information compressed: a checkout's test programs would fill tens of gigabytes.
target_link_options(vexlo_options INTERFACE $<$<CONFIG:Debug>:LINKER:--compress-debug-sections=zlib>)
# Headers are included from the repository root: "platform/core/Clock.h".
target_include_directories(vexlo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(vexlo_options INTERFACE QT_NO_KEYWORDS)

# Sanitizer builds keep Mesa's GL driver loaded in programs that render (see the source for why).
if(VEXLO_SANITIZE)
    add_library(vexlo_keep_gl_driver OBJECT ${PROJECT_SOURCE_DIR}/tests/support/KeepGlDriverLoaded.cpp)
    target_link_libraries(vexlo_keep_gl_driver PRIVATE vexlo_options ${CMAKE_DL_LIBS})
endif()

# vexlo_link_gl_driver_keeper(TARGET): for executables that render with OpenGL.
function(vexlo_link_gl_driver_keeper target)
    if(VEXLO_SANITIZE)
        target_link_libraries(${target} PRIVATE vexlo_keep_gl_driver ${CMAKE_DL_LIBS})
    endif()
endfunction()

# vexlo_library(NAME SOURCES... [LINK libs...])
# One static library per platform/ or app/ directory.
function(vexlo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC vexlo_options ${ARG_LINK})
endfunction()

# vexlo_test(NAME SOURCES... [LINK libs...] [GUI] [RESOURCE_LOCK name])
# GUI tests run under the display that scripts/test starts (Xvfb). RESOURCE_LOCK keeps every test of the program
# from running beside another that holds the same lock (something all processes share, such as the clipboard).
function(vexlo_test name)
    cmake_parse_arguments(ARG "GUI" "RESOURCE_LOCK" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE vexlo_options vexlo_gui_test_main ${ARG_LINK})
        vexlo_link_gl_driver_keeper(${name})
    else()
        target_link_libraries(${name} PRIVATE vexlo_options vexlo_test_main ${ARG_LINK})
    endif()
    set(lock)
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "VEXLO_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" ${lock})
endfunction()

# Adds each listed subdirectory that has a CMakeLists.txt; one that is not in the tree is skipped.
function(vexlo_add_subdirectories)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# vexlo_qml_module(TARGET URI uri [QML_FILES ...] [SOURCES ...] [other qt_add_qml_module args])
# Every module is generated under <build>/qml/<uri as path>, one import path for the app, the tests and qmllint.
function(vexlo_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "" ${ARGN})
    string(REPLACE "." "/" uri_path ${ARG_URI})
    # Qt's generated type registrations include each registered class's header by its bare name.
    get_target_property(sources ${target} SOURCES)
    set(header_dirs)
    foreach(source ${sources})
        if(source MATCHES "\\.h$")
            get_filename_component(header_dir ${source} DIRECTORY)
            list(APPEND header_dirs ${header_dir})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES header_dirs)
    if(header_dirs)
        target_include_directories(${target} PRIVATE ${header_dirs})
    endif()
    # A module's sources sit in sub-folders by job, but the module stays flat: every file keeps its name at the
    # module's root, so the files of one module see each other by name and keep their resource addresses.
    foreach(qml_file ${ARG_UNPARSED_ARGUMENTS})
        if(qml_file MATCHES "/[^/]+\\.qml$")
            get_filename_component(qml_name ${qml_file} NAME)
            set_source_files_properties(${qml_file} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
        endif()
    endforeach()
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
        ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# vexlo_bench(NAME SOURCES... [LINK libs...])
# Built by the release preset for scripts/bench; CI builds each too and checks that it runs on a small data set.
# NAME starts with bench_: scripts/bench runs the programs of that name (bench/CMakeLists.txt checks that it finds
# every one).
function(vexlo_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vexlo_options vexlo_bench_main ${ARG_LINK})
    vexlo_link_gl_driver_keeper(${name})
    set_property(GLOBAL APPEND PROPERTY VEXLO_BENCHMARKS ${name})
    if(VEXLO_BUILD_TESTS)
        add_test(NAME ${name}_runs COMMAND ${name} --benchmark_min_time=0)
        # A goal line says "not run" when a goal names a benchmark that did not run; a colour code in front of a
        # goal line would hide it from whoever reads the log for lines that start with "bench ".
        string(ASCII 27 escape)
        set_tests_properties(${name}_runs PROPERTIES ENVIRONMENT "VEXLO_BENCH_SMOKE=1" LABELS bench
                             FAIL_REGULAR_EXPRESSION "bench [^\n]*: not run;${escape}")
    endif()
endfunction()

# vexlo_write_link_graph(FILE): every library of platform/, app/, shield/ and server/ with the libraries it links, one
# "name|source directory|links" line each, for the layering check.
function(vexlo_collect_libraries dir out)
    set(lines ${${out}})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^(platform|app|shield|server)_")
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(source_dir ${target} SOURCE_DIR)
            string(JOIN "," links_text ${links})
            list(APPEND lines "${target}|${source_dir}|${links_text}")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        vexlo_collect_libraries(${subdir} lines)
    endforeach()
    set(${out} ${lines} PARENT_SCOPE)
endfunction()

function(vexlo_write_link_graph file)
    set(lines)
    vexlo_collect_libraries(${PROJECT_SOURCE_DIR} lines)
    string(JOIN "\n" text ${lines})
    file(WRITE ${file} "${text}\n")
endfunction()
