# The third-party libraries, built once into the user's cache.

set(recipe ${PROJECT_SOURCE_DIR}/Tools/Setup/libraries.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe} ${PROJECT_SOURCE_DIR}/Tools/Setup/common.sh)
execute_process(COMMAND ${recipe} ${AMBREL_ARCH}
    OUTPUT_VARIABLE LIBRARIES_DIR OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include_directories(SYSTEM ${LIBRARIES_DIR}/include)

function(import_library name)
    cmake_parse_arguments(arg "" "" "ARCHIVES;DEFINITIONS" ${ARGN})
    list(TRANSFORM arg_ARCHIVES PREPEND ${LIBRARIES_DIR}/lib/)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_ARCHIVES})
    target_compile_definitions(${name} INTERFACE ${arg_DEFINITIONS})
endfunction()

import_library(tinyxml ARCHIVES libtinyxml.a DEFINITIONS TIXML_USE_STL)
import_library(xerces ARCHIVES libxerces-c.a DEFINITIONS XERCES_STATIC_LIBRARY)
import_library(png ARCHIVES libpng16.a libz.a)
import_library(antlr3c ARCHIVES libantlr3c.a DEFINITIONS ANTLR3_NODEBUGGER)
import_library(googletest ARCHIVES libgmock.a libgtest.a)
