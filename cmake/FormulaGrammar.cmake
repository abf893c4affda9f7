# Generates the formula language's lexer and parser into the math layer.

set(grammar ${PROJECT_SOURCE_DIR}/Common/Quarn/SkinEngine/Formula/Formula.g)
set(generated ${PROJECT_BINARY_DIR}/generated)
set(sources ${generated}/FormulaLexer.c ${generated}/FormulaParser.c)

# The generator's own C templates draw many harmless warnings; its output is shown only when it fails.
add_custom_command(
    OUTPUT ${sources} ${generated}/FormulaLexer.h ${generated}/FormulaParser.h
    COMMAND sh -c "antlr3 -fo \"$0\" \"$1\" >antlr.log 2>&1 || { cat antlr.log; exit 1; }" ${generated} ${grammar}
    DEPENDS ${grammar}
    COMMENT "Generating the formula parser"
    VERBATIM)

set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -w)
target_sources(math PRIVATE ${sources})
target_include_directories(math SYSTEM PRIVATE ${generated})
