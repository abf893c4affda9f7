/*
 * Runs formula text through the ANTLR lexer and parser and copies the resulting tree into
 * CFormulaNode values. Brackets are counted on the tokens before the parser starts, and CopyTree
 * limits the depth of the tree. Exceeding a limit or a syntax error counted by the parser gives
 * nullopt. Each runtime object uses the one created before it, and the owning pointers free them
 * in reverse order.
 */
#include "Quarn/SkinEngine/Formula/FormulaTree.h"

#include <cstring>
#include <memory>

#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace {

struct CRuntimeDeleter {
    template <class T>
    void operator()(T* object) const {
        // A runtime object carries its own free function as a member, so one deleter serves the
        // stream, lexer, token and parser types.
        object->free(object);
    }
};

/// Owns an object of the ANTLR runtime.
template <class T>
using TRuntimePtr = std::unique_ptr<T, CRuntimeDeleter>;

/// The runtime would print to the host's error stream. The errors are still counted.
void Silence(pANTLR3_BASE_RECOGNIZER recognizer) {
    recognizer->displayRecognitionError = [](pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*) {};
}

const char* CharsOf(pANTLR3_STRING text) { return reinterpret_cast<const char*>(text->chars); }

/// False when too many brackets are open at once, or one is closed that is not open.
bool HasParsableBrackets(ANTLR3_COMMON_TOKEN_STREAM& stream) {
    const pANTLR3_VECTOR tokens = stream.getTokens(&stream);
    int open = 0;
    for (ANTLR3_UINT32 i = 0; i < tokens->count; ++i) {
        const auto token = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, i));
        if (token->getType(token) == LPAREN && ++open > kMaxFormulaBrackets) return false;
        if (token->getType(token) == RPAREN && --open < 0) return false;
    }
    // A bracket that is still open passes, as in "(x"; that error is left to the parser.
    return true;
}

std::optional<CFormulaNode> CopyTree(pANTLR3_BASE_TREE tree, int depth) {
    // The root counts as depth 1. The limit bounds this recursion and also that of BuildNode,
    // which later walks the copy.
    if (depth > kMaxFormulaDepth) return std::nullopt;
    CFormulaNode node{tree->getType(tree), CharsOf(tree->getText(tree)), {}};
    for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i) {
        auto child = CopyTree(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), depth + 1);
        if (!child) return std::nullopt;
        node.children.push_back(std::move(*child));
    }
    return node;
}

}  // namespace

std::optional<CFormulaNode> ParseFormula(const char* text) {
    // The runtime reads the text in place and never writes to it.
    const auto bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
    const auto length = static_cast<ANTLR3_UINT32>(std::strlen(text));
    const TRuntimePtr<ANTLR3_INPUT_STREAM> input(antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, length, bytes));
    if (!input) return std::nullopt;

    const TRuntimePtr<FormulaLexer> lexer(FormulaLexerNew(input.get()));
    if (!lexer) return std::nullopt;
    Silence(lexer->pLexer->rec);

    const TRuntimePtr<ANTLR3_COMMON_TOKEN_STREAM> tokens(
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, lexer->pLexer->rec->state->tokSource));
    if (!tokens || !HasParsableBrackets(*tokens)) return std::nullopt;

    const TRuntimePtr<FormulaParser> parser(FormulaParserNew(tokens.get()));
    if (!parser) return std::nullopt;
    const pANTLR3_BASE_RECOGNIZER recognizer = parser->pParser->rec;
    Silence(recognizer);

    const pANTLR3_BASE_TREE root = parser->formulaExpression(parser.get()).tree;
    if (!root || recognizer->getNumberOfSyntaxErrors(recognizer) > 0) return std::nullopt;
    // The tree is freed with the parser when this function returns, so the caller must get a copy.
    return CopyTree(root, 1);
}
