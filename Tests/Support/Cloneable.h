#pragma once

#include <memory>

namespace Quarn::Testing {

/// A cloneable value that knows how many of it and its clones are alive.
struct CCloneable {
    std::unique_ptr<CCloneable> Clone() const { return std::make_unique<CCloneable>(*this); }
    long CountAlive() const { return family.use_count(); }

    int value = 0;
    std::shared_ptr<int> family = std::make_shared<int>();
};

}  // namespace Quarn::Testing
