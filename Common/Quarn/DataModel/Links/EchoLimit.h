#pragma once

namespace Quarn::DataModel {

/// Lets a link's write come back to it through other links, as it must for a cycle to settle, but cuts off a cycle that
/// never does before it overflows the stack.
class CEchoLimit {
public:
    template <class F>
    void Run(F transfer) {
        // Counting all the echoes of one change, not only their depth, also bounds cycles that branch.
        m_echoes = m_depth == 0 ? 0 : m_echoes + 1;
        if (m_echoes > kMostEchoes) return;
        ++m_depth;
        transfer();
        --m_depth;
    }

    /// How many transfers are under way.
    int GetDepth() const { return m_depth; }

private:
    static constexpr int kMostEchoes = 32;

    int m_depth = 0;
    int m_echoes = 0;
};

}  // namespace Quarn::DataModel
