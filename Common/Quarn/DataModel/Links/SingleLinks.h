#pragma once

#include <memory>

#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Info/ParamDataToText.h"
#include "Quarn/DataModel/Links/CaptureObjectLink.h"
#include "Quarn/DataModel/Reverse.h"

namespace Quarn::DataModel::Objects {

/// How the value of one parameter becomes the value of another.
struct CParamMapping {
    const IConstParamInfo& from;
    const IConstParamInfo& to;
    const Math::IFunction& curve;
    bool normalized;  ///< The curve sees and gives positions within the two ranges instead of values.
    bool reverse;     ///< The result is mirrored within the target's range.

    float MapValue(float value) const;
};

/// Drives one parameter from another through a response curve, which starts as the identity.
class CCaptureParamLink : public TCaptureObjectLink<IConstParam, IParam>, public CReverse {
public:
    explicit CCaptureParamLink(const IConstParam* source = nullptr);

    /// The curve must not be null.
    void SetResponseCurve(std::unique_ptr<Math::IFunction> curve);
    /// Takes a `Math::EParamValueCurve`.
    void SetResponseCurveType(int type);
    void SetNormalized(bool normalized);

    /// In difference mode the target moves by the change of the mapped value instead of taking that value.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }

protected:
    void TransferValue() override;
    void OnActivated() override;
    void ApplyReverse() override { ApplyOptions(); }

private:
    Core::TOwnership<const Math::IFunction> m_curve;
    bool m_normalized = false;
    bool m_diffMode = false;
    float m_lastSourceValue = 0;
};

/// Keeps a string equal to the text of a parameter's value.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstParam, IString> {
public:
    CCaptureParamToStringLink();

    /// A change of its settings rewrites the string.
    CParamDataToText& GetConverter() { return m_converter; }

protected:
    void TransferValue() override;
    void OnSourceChanged() override;

private:
    CParamDataToText m_converter;
    Core::CScopedListener m_converterListener;
};

class CCaptureCurveLink : public TCaptureObjectLink<IConstCurve, ICurve> {};
class CCaptureStringLink : public TCaptureObjectLink<IConstString, IString> {};

}  // namespace Quarn::DataModel::Objects
