#pragma once

#include <vector>

#include "Quarn/Core/CharString.h"

namespace Quarn::Core {

/// Walks the pieces of a delimited list. Every delimiter ends a piece, so pieces may be empty; an empty text has none.
/// The source is borrowed.
class CStringTokenizer {
public:
    explicit CStringTokenizer(const CCharString& source, char delimiter = ';')
        : m_source(source), m_delimiter(delimiter) {}
    explicit CStringTokenizer(CCharString&& source, char delimiter = ';') = delete;

    void First();
    void Next();
    void SetEnd();
    bool IsDone() const { return m_done; }
    const CCharString& GetToken() const { return m_token; }

private:
    const CCharString& m_source;
    char m_delimiter;
    CCharString m_token;
    int m_nextStart = 0;
    bool m_done = false;
};

/// All the pieces at once.
std::vector<CCharString> SplitText(const CCharString& text, char delimiter = ';');

}  // namespace Quarn::Core
