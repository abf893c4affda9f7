/*
 * Makes reproducible damage from a seed, in two ways. For files, one mutator is called once per
 * copy and applies a few random faults to the raw bytes, with no regard for structure. For
 * formulas, the text is split into tokens, the token list is edited, and the pieces are joined
 * again. Both draw from the same kind of generator, so the result depends on the exact sequence of
 * draws: adding, removing or reordering a draw changes the mutants that a seed gives.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Damaged copies of a good file, for the tests that a reader survives whatever a disk or a hand may do to it.

namespace Quarn::Testing {

namespace Mutation {

/// What trips parsers besides numbers: markup, references, encodings, and a NUL.
inline constexpr std::array<std::string_view, 24> kMarkup = {
    "<",      ">",  "</", "/>", "&#",           "&#x",  "&#0;",      "&#xFFFFFFFF;",
    "&lt;",   "&",  "\"", "'",  "<!--",         "-->",  "<![CDATA[", "]]>",
    "<?xml ", "?>", "=",  " ",  "\xEF\xBB\xBF", "\xC3", "\xFF\xFE",  std::string_view("\0", 1),
};

/// Numbers that do not fit, or are none.
inline constexpr std::array<std::string_view, 17> kNumbers = {
    "-1",
    "0",
    "nan",
    "-nan",
    "inf",
    "-inf",
    "1e308",
    "-1e308",
    "1e-320",
    "4294967296",
    "2147483648",
    "-2147483649",
    "99999999999999999999999",
    "0x7FFFFFFF",
    "1e",
    "-",
    "",
};

/// Plain modulo, since the standard distributions may differ from one library or width to another.
class CRandom {
public:
    explicit CRandom(unsigned seed) : m_engine(seed) {}

    /// In [0, count); 0 for an empty count.
    std::size_t Below(std::size_t count) { return count == 0 ? 0 : m_engine() % count; }

    template <class Table>
    std::string_view Pick(const Table& table) {
        // The table must not be empty: `Below` would give 0 for it, and there is no element 0 to
        // read.
        return table[Below(std::size(table))];
    }

private:
    // The standard fixes the output of this engine for a given seed, which the distributions do
    // not offer.
    std::mt19937 m_engine;
};

// Carries the random state from one call to the next, so each copy depends on how many were made
// before it, and copies of one input differ.
class CMutator {
public:
    explicit CMutator(unsigned seed) : m_random(seed) {}

    // Takes the bytes by value and works on that copy, so the caller's good file stays intact for
    // the next call.
    std::string operator()(std::string bytes) {
        // One to three steps. A later step works on the result of the earlier ones, which may be
        // empty by then, so each step has to cope with no bytes at all.
        const std::size_t steps = 1 + Below(3);
        for (std::size_t i = 0; i < steps; ++i) Step(bytes);
        return bytes;
    }

private:
    std::size_t Below(std::size_t count) { return m_random.Below(count); }

    /// Headers are at the start, so a quarter of the places are found there.
    std::size_t Place(const std::string& bytes) {
        // For a file of 1000 bytes, one draw in four picks from 0 to 32 and the others from 0 to
        // 1000. The size itself is a valid result: it means the end, where bytes can be inserted
        // but none can be read.
        const std::size_t limit = Below(4) == 0 ? std::min<std::size_t>(bytes.size(), 32) : bytes.size();
        return Below(limit + 1);
    }

    /// Mostly short, sometimes long.
    std::size_t Length(const std::string& bytes, std::size_t from) {
        // Needs `from` to be no greater than the size, or the unsigned difference wraps around.
        // Results of `Place` for the same unchanged string meet this.
        const std::size_t left = bytes.size() - from;
        // The inner draw picks a power of two from 1 to 1024, the outer one a length up to it. A
        // shift of 3, for example, gives a length from 1 to 8. The cap at what is left makes it 0
        // at the end of the bytes.
        return std::min<std::size_t>(left, 1 + Below(std::size_t{1} << Below(11)));
    }

    template <class Table>
    std::string_view Pick(const Table& table) {
        return m_random.Pick(table);
    }

    // Applies one fault of eleven equally likely cases, three of which go to numbers. The place is
    // drawn first even for the cases that ignore it. Some draws change nothing, such as a flip at
    // the very end, so a mutant may equal the good file.
    void Step(std::string& bytes) {
        const std::size_t at = Place(bytes);
        switch (Below(11)) {
            case 0:
                // The mask is from 1 to 255 and never 0, so a byte that is hit always changes.
                if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ (1 + Below(255)));
                break;
            case 1: bytes.insert(at, Below(3) == 0 ? Pick(kNumbers) : Pick(kMarkup)); break;
            case 2: bytes.erase(at, Length(bytes, at)); break;
            case 3: {
                // The source range is drawn independently of the target and may overlap it;
                // `substr` copies it out before the insertion moves anything.
                const std::size_t from = Place(bytes);
                bytes.insert(at, bytes.substr(from, Length(bytes, from)));
                break;
            }
            // Cuts the file off here; a place of 0 leaves it empty.
            case 4: bytes.resize(at); break;
            case 5: ReplaceNumber(bytes, at); break;
            case 6:
            // Unlike the case above, this draws a new place evenly over the whole file, without
            // the preference for its start.
            case 7: ReplaceNumber(bytes, Below(bytes.size() + 1)); break;
            case 8: {
                // At the largest depth the opening tags alone take 90,000 bytes, and 210,000 with
                // the closing ones.
                const std::size_t depth = std::array<std::size_t, 4>{10, 999, 1001, 30000}[Below(4)];
                std::string nest;
                for (std::size_t i = 0; i < depth; ++i) nest += "<a>";
                // Half of the nests stay open, so that the input also ends or goes on inside
                // unclosed elements.
                if (Below(2) == 0) {
                    for (std::size_t i = 0; i < depth; ++i) nest += "</a>";
                }
                bytes.insert(at, nest);
                break;
            }
            // Appends either the whole content once more or a small element, so that something
            // follows the end of the root.
            case 9: bytes += Below(2) == 0 ? std::string(bytes) : "<Preset/>"; break;
            // Puts the UTF-8 signature or a blank before everything else. An XML declaration is
            // then no longer at the very first byte.
            default: bytes.insert(0, Below(2) == 0 ? "\xEF\xBB\xBF" : " "); break;
        }
    }

    /// The first number at or after the place becomes one of the awkward ones.
    void ReplaceNumber(std::string& bytes, std::size_t from) {
        // The search starts at a digit, so a sign in front is kept: with "-1" picked, "-12.5"
        // turns into "--1". A place inside a number affects only the rest of it.
        const std::size_t start = bytes.find_first_of("0123456789", from);
        if (start == bytes.npos) return;
        // The end is `npos` when the number runs up to the end of the bytes, hence the cap. Dots,
        // minus signs and "e" count as part of the number, so "1e-5" is replaced as a whole.
        const std::size_t end = std::min(bytes.find_first_not_of("0123456789.-e", start), bytes.size());
        bytes.replace(start, end - start, Pick(kNumbers));
    }

    CRandom m_random;
};

}  // namespace Mutation

/// `count` damaged copies of `good`, each with one to three faults: bytes flipped, ranges inserted, removed or
/// doubled, a cut, a number made awkward, markup tokens, deep nesting, a second root or a signature. The same seed
/// gives the same copies on every machine.
inline std::vector<std::string> Mutate(const std::string& good, int count, unsigned seed) {
    // One mutator serves all copies. Creating it inside the loop would repeat the first copy
    // `count` times. A larger count only adds copies after those that a smaller one gives.
    Mutation::CMutator mutate(seed);
    std::vector<std::string> mutants;
    // A negative count would turn into a huge unsigned size, for which `reserve` throws; the loop
    // below simply does not run then.
    mutants.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) mutants.push_back(mutate(good));
    return mutants;
}

/// How many mutants a run can afford: all of them natively, a tenth in 32-bit, where the programs run emulated.
inline int AffordableMutants(int count) { return sizeof(void*) == 4 ? std::max(count / 10, 1) : count; }

/// Splits a formula into its tokens, the blanks included.
namespace Mutation {

// Joining the tokens gives the text back exactly. "x1<=2 *sin(t)" becomes "x1", "<=", "2", " ",
// "*", "sin", "(", "t" and ")". Words and numbers are one kind, so "1e-3" falls into "1e", "-" and
// "3".
inline std::vector<std::string> SplitFormula(const std::string& text) {
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < text.size();) {
        // A token has at least one character, so the loop always advances; brackets, commas and
        // arithmetic signs keep just that one.
        std::size_t end = at + 1;
        // Checks the bound before it reads, and passes an unsigned value because the character
        // functions are undefined for negative ones.
        const auto is = [&](auto test) { return end < text.size() && test(static_cast<unsigned char>(text[end])); };
        const unsigned char first = static_cast<unsigned char>(text[at]);
        if (std::isalnum(first) || first == '_' || first == '.') {
            while (is([](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; })) ++end;
        } else if (std::isspace(first)) {
            while (is([](unsigned char c) { return std::isspace(c); })) ++end;
        } else if (std::strchr("<>=!&|", first)) {
            while (is([](unsigned char c) { return c && std::strchr("<>=!&|", c); })) ++end;
        }
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

}  // namespace Mutation

/// `count` formulas, each the good one with one to four tokens replaced, inserted, deleted, duplicated or swapped.
inline std::vector<std::string> MutateFormula(const std::string& good, int count, unsigned seed) {
    // A piece counts as a single token while a formula is being changed, even one like "log(0)"
    // that `SplitFormula` would cut further.
    static constexpr std::string_view kPieces[] = {"(",
                                                   ")",
                                                   ",",
                                                   "+",
                                                   "-",
                                                   "*",
                                                   "/",
                                                   "^",
                                                   "<",
                                                   "<=",
                                                   ">",
                                                   ">=",
                                                   "==",
                                                   "=",
                                                   "!=",
                                                   "<>",
                                                   "and",
                                                   "or",
                                                   "not",
                                                   "!",
                                                   "&&",
                                                   "||",
                                                   " ",
                                                   "x",
                                                   "y",
                                                   "t",
                                                   "pi",
                                                   "true",
                                                   "false",
                                                   "sin",
                                                   "cos",
                                                   "tan",
                                                   "min",
                                                   "max",
                                                   "log",
                                                   "sqrt",
                                                   "exp",
                                                   "sinh",
                                                   "cosh",
                                                   "tanh",
                                                   "floor",
                                                   "ceil",
                                                   "round",
                                                   "abs",
                                                   "f",
                                                   "f(",
                                                   "g(x,",
                                                   "0",
                                                   "1",
                                                   "-1",
                                                   "0.0",
                                                   ".5",
                                                   "1.",
                                                   "007",
                                                   "1e3",
                                                   "nan",
                                                   "inf",
                                                   "$",
                                                   "%",
                                                   "'",
                                                   "#",
                                                   "\xFF",
                                                   "(((((",
                                                   ")))))",
                                                   "1/0",
                                                   "0/0",
                                                   "-0",
                                                   "log(0)",
                                                   "sqrt(-1)",
                                                   "exp(1000)",
                                                   "340282366920938463463374607431768211456",
                                                   "0.000000000000000000000000000000000000000000001",
                                                   "99999999999999999999999999999999999999999999999999"};
    Mutation::CRandom random(seed);
    // Split once; each mutant starts from a fresh copy of this list, so changes do not pile up
    // from one mutant to the next.
    const std::vector<std::string> tokens = Mutation::SplitFormula(good);
    std::vector<std::string> mutants;
    while (static_cast<int>(mutants.size()) < count) {
        std::vector<std::string> mutant = tokens;
        for (std::size_t changes = 1 + random.Below(4); changes > 0; --changes) {
            // May be one past the last token. Insertions accept that place, while the cases that
            // touch an existing token check `inside` and otherwise do nothing. This also covers a
            // list that has become empty.
            const std::size_t at = random.Below(mutant.size() + 1);
            const bool inside = at < mutant.size();
            switch (random.Below(6)) {
                case 0:
                    if (inside) mutant[at] = random.Pick(kPieces);
                    break;
                case 1: mutant.insert(mutant.begin() + at, std::string(random.Pick(kPieces))); break;
                case 2:
                    if (inside) mutant.erase(mutant.begin() + at);
                    break;
                case 3: {
                    // From 0 up to all the tokens that are left, so a run of several can be
                    // doubled, or none.
                    const std::size_t length = random.Below(mutant.size() - at + 1);
                    // The run is copied first, since a vector must not be given a range of its own
                    // elements to insert.
                    const std::vector<std::string> copy(mutant.begin() + at, mutant.begin() + at + length);
                    mutant.insert(mutant.begin() + at, copy.begin(), copy.end());
                    break;
                }
                case 4:
                    // The partner may be the same token, which leaves the formula as it was.
                    if (inside) std::swap(mutant[at], mutant[random.Below(mutant.size())]);
                    break;
                // On the comma of "max(x,y)" this gives "max(xy)"; on its closing bracket, with
                // "1" picked, it gives "max(x,y,1)".
                default: {
                    // An argument list gets longer or shorter.
                    if (inside && mutant[at] == ",")
                        mutant.erase(mutant.begin() + at);
                    else
                        mutant.insert(mutant.begin() + at, {",", std::string(random.Pick(kPieces))});
                    break;
                }
            }
        }
        std::string text;
        // Nothing is put between the tokens, so neighbours can merge: "x" followed by "1" reads as
        // the name "x1".
        for (const std::string& token : mutant) text += token;
        mutants.push_back(std::move(text));
    }
    return mutants;
}

}  // namespace Quarn::Testing
