# The DLL with its data folder, and the programs in Tools/.

if(module_SOURCES)
    add_library(Ambrel MODULE ${module_SOURCES} QuarnExt/DXPlugin/Module/Ambrel.def)
    set_target_properties(Ambrel PROPERTIES PREFIX "")
    target_compile_options(Ambrel PRIVATE ${PRODUCT_OPTIMIZATION})
    link_layers(Ambrel host editor opengl)
    if(AMBREL_CHECKED)
        target_link_libraries(Ambrel PRIVATE test_heap)
    endif()
    install(TARGETS Ambrel DESTINATION .)
endif()

file(GLOB bench_sources CONFIGURE_DEPENDS Tools/Bench/*.cpp)
if(bench_sources)
    add_executable(bench ${bench_sources})
    target_compile_options(bench PRIVATE ${PRODUCT_OPTIMIZATION})
    link_layers(bench host editor)
endif()
