#pragma once

#include <array>
#include <bitset>

#include "Quarn/DataModel/CaptureObjectBase.h"

namespace Quarn::DataModel::Objects {

/// A read-only parameter that evaluates a curve or surface anew at each read, and shows one gesture while any of its
/// borrowed sources is held. It reads as its descriptor's default while a source is missing, and when an input leads
/// back to the parameter itself. Replacing a source fires no event.
class CFunctionValueParam : public CParamBase, public virtual IConstParamWrapper {
public:
    float GetValue() const final;

protected:
    enum ESource { kFunction, kX, kY, kSourcesCount };

    virtual bool IsConnected() const = 0;
    virtual float Evaluate() const = 0;

    template <class Source>
    void Follow(ESource index, const Source* source);
    /// Keeps the descriptor a copy of an axis of the function's; with null it stays as it is.
    template <class Function, class FunctionInfo>
    void FollowAxis(const Function* function, const IConstParamInfo& (FunctionInfo::*axis)() const);

private:
    std::array<CSourceListeners, kSourcesCount> m_listeners;
    std::bitset<kSourcesCount> m_capturedSources;
    Core::CScopedListener m_infoListener;
    mutable bool m_evaluating = false;
};

/// The value of a curve at a parameter.
class CCaptureCurveValueParam : public CFunctionValueParam {
public:
    explicit CCaptureCurveValueParam(const IConstCurve* curve = nullptr, const IConstParam* x = nullptr);

    void SetCurve(const IConstCurve* curve);
    void SetX(const IConstParam* x);
    void Disconnect() override;

protected:
    bool IsConnected() const override { return m_curve && m_x; }
    float Evaluate() const override;

private:
    const IConstCurve* m_curve = nullptr;
    const IConstParam* m_x = nullptr;
};

/// The value of a surface at two parameters.
class CCaptureSurfaceValueParam : public CFunctionValueParam {
public:
    explicit CCaptureSurfaceValueParam(const IConstSurface* surface = nullptr, const IConstParam* x = nullptr,
                                       const IConstParam* y = nullptr);

    void SetSurface(const IConstSurface* surface);
    void SetX(const IConstParam* x);
    void SetY(const IConstParam* y);
    void Disconnect() override;

protected:
    bool IsConnected() const override { return m_surface && m_x && m_y; }
    float Evaluate() const override;

private:
    const IConstSurface* m_surface = nullptr;
    const IConstParam* m_x = nullptr;
    const IConstParam* m_y = nullptr;
};

}  // namespace Quarn::DataModel::Objects
