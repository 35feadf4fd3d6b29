# Shared compile settings for every target of the project.
add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE -Wall -Wextra -Wpedantic)
if(VELMORA_WERROR)
    target_compile_options(velmora_options INTERFACE -Werror)
endif()
if(VELMORA_SANITIZE)
    target_compile_options(velmora_options INTERFACE -fsanitize=address,undefined
                                                     -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(velmora_options INTERFACE -fsanitize=address,undefined)
    # For the few checks the sanitizers' own allocator would falsify (resident memory).
    target_compile_definitions(velmora_options INTERFACE VELMORA_SANITIZED)
    # clang 14 cannot emit the function-type check inside coroutines ("Cannot represent a
    # difference across sections"); the other checks stay.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(velmora_options INTERFACE -fno-sanitize=function)
    endif()
endif()
target_compile_definitions(velmora_options INTERFACE QT_NO_KEYWORDS)

# velmora_add_library(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [LIBS ...]
#                     [DEPENDENCIES ...])
# One static library with its own QML module. DEPENDENCIES names the QML modules whose types
# its C++ types use (QtQuick for colors, sizes, rects), so QML tooling can resolve them.
function(velmora_add_library target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;DEPENDENCIES" ${ARGN})
    add_library(${target} STATIC)
    # Files in subfolders (a page's own folder) sit at the module's root: sibling types by name,
    # one flat resource path per view, and the type registration finds every header.
    foreach(qml ${ARG_QML_FILES})
        get_filename_component(qml_name ${qml} NAME)
        if(NOT qml STREQUAL qml_name)
            set_source_files_properties(${qml} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
        endif()
    endforeach()
    foreach(source ${ARG_SOURCES})
        get_filename_component(source_dir ${source} DIRECTORY)
        if(source_dir)
            target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${source_dir})
        endif()
    endforeach()
    string(REPLACE "." "/" module_path ${ARG_URI})
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_path}
        SOURCES ${ARG_SOURCES}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES}
        DEPENDENCIES ${ARG_DEPENDENCIES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${target} PUBLIC velmora_options ${ARG_LIBS})
endfunction()

# velmora_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [ENV ...] [XVFB])
# A Qt Test executable run by CTest. Offscreen unless XVFB asks for a real X server.
function(velmora_add_test name)
    cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE velmora_options Qt6::Test ${ARG_LIBS})
    if(ARG_XVFB)
        add_test(NAME ${name}
                 COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-in-xvfb $<TARGET_FILE:${name}>)
        set(env "")
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "${env};LC_ALL=C.UTF-8;${ARG_ENV}")
endfunction()
