set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let clones and worktrees share their objects.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

include_directories(${PROJECT_SOURCE_DIR}/Common ${PROJECT_SOURCE_DIR})
add_compile_definitions(_WIN32_WINNT=0x0601)
add_link_options(-static)

# Bin indexes and layout pixels depend on how floats round: no fused operations, and no x87 arithmetic.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffp-contract=off>)
if(AMBREL_ARCH STREQUAL x86)
    # Hosts call us on stacks that are aligned to four bytes only.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse;-mstackrealign>")
endif()

add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-Wa,-mbig-obj>")

if(AMBREL_CHECKED)
    add_compile_definitions(AMBREL_CHECKED _GLIBCXX_ASSERTIONS)
    set(traps -fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${traps}>")
    set(PRODUCT_OPTIMIZATION $<$<COMPILE_LANGUAGE:C,CXX>:-Og>)
else()
    set(PRODUCT_OPTIMIZATION $<$<COMPILE_LANGUAGE:C,CXX>:-O2>)
endif()
