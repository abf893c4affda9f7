#pragma once

#include "Quarn/DataModel/CaptureObjectBase.h"

namespace Quarn::DataModel::Objects {

/// A curve that never changes by itself: a derived class changes the function in place and notifies.
class CConstCaptureCurve : public CCurveBase {
public:
    /// Without a function it is the identity.
    explicit CConstCaptureCurve(Core::TOwnership<const Math::IFunction> function = {});
    ~CConstCaptureCurve() override;

    const Math::IFunction& GetValue() const override { return *m_function; }

protected:
    Core::TOwnership<const Math::IFunction> m_function;
};

class CCaptureCurve : public TWritable<CConstCaptureCurve, ICurve> {
public:
    /// Keeps a clone, and notifies on every call.
    void SetValue(const Math::IFunction& function) override;
};

/// A surface that never changes by itself: a derived class changes the function in place and notifies.
class CConstCaptureSurface : public CSurfaceBase {
public:
    /// Without a function it is the average of its arguments.
    explicit CConstCaptureSurface(Core::TOwnership<const Math::IBinaryFunction> function = {});
    ~CConstCaptureSurface() override;

    const Math::IBinaryFunction& GetValue() const override { return *m_function; }

protected:
    Core::TOwnership<const Math::IBinaryFunction> m_function;
};

class CCaptureSurface : public TWritable<CConstCaptureSurface, ISurface> {
public:
    /// Keeps a clone, and notifies on every call.
    void SetValue(const Math::IBinaryFunction& function) override;
};

}  // namespace Quarn::DataModel::Objects
