#pragma once

#include <memory>
#include <utility>

#include "Quarn/Core/Ownership.h"
#include "Quarn/DataModel/Info/ObjectInfo.h"

namespace Quarn::Graphics {
class I2DGraphics;
}

namespace Quarn::DataModel::Objects {

class IConstActionInfo : public virtual IConstObjectInfo {
public:
    /// The action's picture, or null.
    virtual const Graphics::I2DGraphics* GetAttachedObject() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
    /// Does not notify. This layer cannot delete graphics, so to hand them over, pass what owns them as well.
    virtual void SetAttachedObject(const Graphics::I2DGraphics* graphics, std::unique_ptr<Core::IDestroy> owner) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
    const Graphics::I2DGraphics* GetAttachedObject() const override { return m_graphics; }

    void SetAttachedObject(const Graphics::I2DGraphics* graphics, std::unique_ptr<Core::IDestroy> owner) override {
        m_graphics = graphics;
        m_graphicsOwner = std::move(owner);
    }

private:
    const Graphics::I2DGraphics* m_graphics = nullptr;
    std::unique_ptr<Core::IDestroy> m_graphicsOwner;
};

}  // namespace Quarn::DataModel::Objects
