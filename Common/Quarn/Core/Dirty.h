#pragma once

namespace Quarn::Core {

class IDirty {
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};

class CDirty : public virtual IDirty {
public:
    virtual void SetDirty() { m_dirty = true; }
    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }

private:
    bool m_dirty = false;
};

}  // namespace Quarn::Core
