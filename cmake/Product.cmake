# The DLL with its data folder, and the programs in Tools/.

add_library(Ambrel MODULE ${module_SOURCES} QuarnExt/DXPlugin/Module/Ambrel.def)
set_target_properties(Ambrel PROPERTIES PREFIX "")
target_compile_options(Ambrel PRIVATE ${PRODUCT_OPTIMIZATION})
# 32-bit entry points are exported under their plain names, as the .def file lists them.
target_link_options(Ambrel PRIVATE -Wl,--enable-stdcall-fixup)
link_layers(Ambrel host editor opengl)
if(AMBREL_CHECKED)
    target_link_libraries(Ambrel PRIVATE test_heap)
endif()
install(TARGETS Ambrel DESTINATION .)

include(cmake/DataFolder.cmake)
add_dependencies(Ambrel data_folder)

# The test host's pieces, which the tests and the benchmarks share. They know the plug-in only through COM.
file(GLOB host_pieces CONFIGURE_DEPENDS Tools/TestHost/*.cpp)
list(FILTER host_pieces EXCLUDE REGEX "/Main.cpp$")
add_library(testhost_pieces STATIC ${host_pieces})
target_compile_options(testhost_pieces PRIVATE ${PRODUCT_OPTIMIZATION})
target_link_libraries(testhost_pieces PUBLIC dshow png gdi32 winmm)
target_link_libraries(host_tests PRIVATE testhost_pieces)

add_executable(testhost Tools/TestHost/Main.cpp)
target_link_libraries(testhost PRIVATE testhost_pieces)
link_layers(testhost dshow)

# The system tests find the DLL and the test host beside their own program.
target_link_libraries(system_tests PRIVATE testhost_pieces)
add_dependencies(system_tests Ambrel testhost)

file(GLOB bench_sources CONFIGURE_DEPENDS Tools/Bench/*.cpp)
add_executable(bench ${bench_sources})
target_compile_options(bench PRIVATE ${PRODUCT_OPTIMIZATION})
target_link_libraries(bench PRIVATE testhost_pieces)
link_layers(bench host editor)
add_dependencies(bench Ambrel)
