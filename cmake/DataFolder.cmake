# Assembles the folder "Ambrel data" beside the DLL: what Data/ holds, the skin's images, the manual and the licences.

set(data_dir "${PROJECT_BINARY_DIR}/Ambrel data")
set(data_files)
# Debian's own interpreter is the one that sees Debian's modules.
set(python /usr/bin/python3)

# ship(SOURCE NAME): copies a file into the data folder.
macro(ship source name)
    add_custom_command(OUTPUT "${data_dir}/${name}" DEPENDS ${source}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} "${data_dir}/${name}" COMMENT "Copying ${name}" VERBATIM)
    list(APPEND data_files "${data_dir}/${name}")
endmacro()

# generate(NAMES SCRIPT ARGUMENT...): runs a script of Tools/Data, whose results are the list NAMES. DEPENDS may follow.
macro(generate names script)
    set(outputs ${names})
    list(TRANSFORM outputs PREPEND "${data_dir}/")
    add_custom_command(OUTPUT ${outputs} DEPENDS Tools/Data/${script}
        COMMAND ${CMAKE_COMMAND} -E make_directory "${data_dir}"
        COMMAND ${python} Tools/Data/${script} ${ARGN}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Running ${script}" VERBATIM)
    list(APPEND data_files ${outputs})
endmacro()

file(GLOB_RECURSE written_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/Data Data/*)
foreach(file ${written_files})
    ship(${PROJECT_SOURCE_DIR}/Data/${file} ${file})
endforeach()

# Every picture is an output, so that one that goes missing is drawn again.
execute_process(COMMAND ${python} Tools/Data/draw_skin_images.py --names WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE skin_images OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS Tools/Data/draw_skin_images.py)
list(TRANSFORM skin_images PREPEND Skins/default/)
generate("${skin_images}" draw_skin_images.py "${data_dir}/Skins/default")
generate(manual.pdf make_manual.py Docs/user-guide.md "${data_dir}/manual.pdf"
    DEPENDS Docs/user-guide.md Docs/editor.png)

file(GLOB library_licenses RELATIVE ${LIBRARIES_DIR}/licenses ${LIBRARIES_DIR}/licenses/*)
foreach(file ${library_licenses})
    ship(${LIBRARIES_DIR}/licenses/${file} Legal/${file})
endforeach()
ship(/usr/share/doc/libz-mingw-w64-dev/copyright Legal/zlib.txt)
ship(/usr/share/doc/mingw-w64-common/copyright Legal/mingw-w64-runtime.txt)
ship(/usr/share/doc/gcc-mingw-w64-base/copyright Legal/gcc-runtime.txt)
# The notices above refer to these texts.
ship(/usr/share/common-licenses/Apache-2.0 Legal/Apache-2.0.txt)
ship(/usr/share/common-licenses/GPL-3 Legal/GPL-3.txt)

add_custom_target(data_folder DEPENDS ${data_files})
install(DIRECTORY "${data_dir}" DESTINATION .)
