#pragma once

#include <optional>
#include <string>
#include <vector>

/// A node of a formula's syntax tree, independent of the parser that made it.
struct CFormulaNode {
    /// One of the token types of the generated parser; Formula.g shows the children that each has.
    unsigned type = 0;
    std::string text;
    std::vector<CFormulaNode> children;
};

// Parsing recurses once per open bracket; building, evaluating, copying and storing once per level of the tree.
// All of that runs on stacks that belong to the host.
constexpr int kMaxFormulaBrackets = 100;
constexpr int kMaxFormulaDepth = 256;

/// The tree of `text`, or nothing when the text has a syntax error or goes deeper than the limits above.
/// Characters that form no token are skipped, and are no error by themselves.
std::optional<CFormulaNode> ParseFormula(const char* text);
