# Layers are object libraries: a static library would drop the factories and tags that register themselves.

file(GLOB_RECURSE UNCLAIMED_SOURCES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    Common/*.cpp Common/*.rc QuarnExt/*.cpp QuarnExt/*.rc PluginsFilters/*.cpp Tests/*.cpp)

# claim_folders(LAYER FOLDER...): sets LAYER_SOURCES and LAYER_TESTS to what no earlier layer took from these folders
# and from their mirrors under Tests/.
macro(claim_folders layer)
    string(JOIN "|" folders ${ARGN})
    set(${layer}_SOURCES ${UNCLAIMED_SOURCES})
    set(${layer}_TESTS ${UNCLAIMED_SOURCES})
    list(FILTER ${layer}_SOURCES INCLUDE REGEX "^(Common/)?(${folders})/")
    list(FILTER ${layer}_TESTS INCLUDE REGEX "^Tests/(${folders})/")
    list(FILTER UNCLAIMED_SOURCES EXCLUDE REGEX "^(Common/|Tests/)?(${folders})/")
endmacro()

# link_layers(TARGET LAYER...): links these layers and all below them.
function(link_layers target)
    foreach(layer ${ARGN})
        get_property(layers GLOBAL PROPERTY ${layer}_WITH_LOWER_LAYERS)
        target_link_libraries(${target} PRIVATE ${layers})
    endforeach()
endfunction()

# add_layer(LAYER [ON LOWER_LAYER...] [LIBRARIES LIBRARY...]): the layer's target and its test program LAYER_tests,
# which links nothing from above, so that an upward dependency fails to link.
function(add_layer layer)
    cmake_parse_arguments(arg "" "" "ON;LIBRARIES" ${ARGN})

    set(layers ${layer})
    foreach(lower ${arg_ON})
        get_property(below GLOBAL PROPERTY ${lower}_WITH_LOWER_LAYERS)
        list(APPEND layers ${below})
    endforeach()
    list(REMOVE_DUPLICATES layers)
    set_property(GLOBAL PROPERTY ${layer}_WITH_LOWER_LAYERS ${layers})

    if(${layer}_SOURCES)
        add_library(${layer} OBJECT ${${layer}_SOURCES})
        target_compile_options(${layer} PRIVATE ${PRODUCT_OPTIMIZATION})
        target_link_libraries(${layer} PUBLIC ${arg_ON} ${arg_LIBRARIES})
    else()
        add_library(${layer} INTERFACE)
        target_link_libraries(${layer} INTERFACE ${arg_ON} ${arg_LIBRARIES})
    endif()

    if(${layer}_TESTS)
        add_executable(${layer}_tests ${${layer}_TESTS})
        link_layers(${layer}_tests ${layer})
        target_link_libraries(${layer}_tests PRIVATE test_main test_heap)
        add_test(NAME ${layer} COMMAND ${PROJECT_SOURCE_DIR}/Tools/run-test.sh $<TARGET_FILE:${layer}_tests>)
        set_tests_properties(${layer} PROPERTIES TIMEOUT 900)
        # There is one focus, one mouse and one registry to a prefix.
        if(toolkit IN_LIST layers OR layer MATCHES "dshow|host|system")
            set_tests_properties(${layer} PROPERTIES RESOURCE_LOCK desktop)
        endif()
    endif()
endfunction()
