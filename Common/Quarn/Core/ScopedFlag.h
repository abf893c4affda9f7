#pragma once

#include <utility>

namespace Quarn::Core {

/// Sets a flag for the length of a scope, then gives it back its earlier value.
class CScopedFlag {
public:
    explicit CScopedFlag(bool& flag) : m_flag(flag), m_earlier(std::exchange(flag, true)) {}
    CScopedFlag(const CScopedFlag&) = delete;
    CScopedFlag& operator=(const CScopedFlag&) = delete;
    ~CScopedFlag() { m_flag = m_earlier; }

private:
    bool& m_flag;
    bool m_earlier;
};

}  // namespace Quarn::Core
