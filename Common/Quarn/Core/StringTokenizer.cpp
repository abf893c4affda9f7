/*
 * Cuts a text at each delimiter, one piece per step, either on demand or collected into a vector.
 */
#include "Quarn/Core/StringTokenizer.h"

namespace Quarn::Core {

void CStringTokenizer::First() {
    m_nextStart = 0;
    m_done = m_source.IsEmpty();
    Next();
}

void CStringTokenizer::Next() {
    // A start equal to the length still gives a piece: in "a;" the second starts at 2, is empty
    // and moves the start to 3, which ends the walk.
    if (m_done || m_nextStart > m_source.GetLength()) return SetEnd();

    int end = m_source.FindChar(m_nextStart, m_delimiter);
    if (end == CCharString::kNotFound) end = m_source.GetLength();
    CCharString::Extract(m_token, m_source, m_nextStart, end - 1);
    m_nextStart = end + 1;
}

void CStringTokenizer::SetEnd() {
    m_token.Empty();
    m_done = true;
}

std::vector<CCharString> SplitText(const CCharString& text, char delimiter) {
    std::vector<CCharString> pieces;
    CStringTokenizer tokenizer(text, delimiter);
    for (tokenizer.First(); !tokenizer.IsDone(); tokenizer.Next()) pieces.push_back(tokenizer.GetToken());
    return pieces;
}

}  // namespace Quarn::Core
