#pragma once

#include <vector>

#include "Quarn/Audio/DSP/Algorithm/SectionCoefficients.h"
#include "Quarn/Math/Function.h"

// Frequency responses as curves: the argument is in hertz, and above half the sample rate a section gives 0.
// Reading goes on after a field that fails, and such a field keeps its value.

namespace Quarn::Audio::DSP::Algorithm {

/// What the responses of a section of order 1 or 2 share.
template <int kOrder>
class TSectionResponse : public virtual Math::IFunction {
public:
    /// A first-order response ignores b2 and a2.
    void SetSection(const TSectionCoefficients<double>& coefficients, double invSampleRate);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    /// The angle is rounded to `Angle`'s precision before it is used.
    template <class Angle>
    float GetGain(float frequency) const;
    /// The lag in turns, between -1 and 1 and not unwrapped.
    float GetPhaseShift(float frequency) const;

private:
    template <class Self, class Visit>
    static bool VisitFields(Self& self, Visit visit);

    TSectionCoefficients<double> m_coefficients;
    double m_invSampleRate = 0;
};

using CBiquadFrequencyResponse = TSectionResponse<2>;
using CMonoQuadFrequencyResponse = TSectionResponse<1>;

class CBiquadGain final : public CBiquadFrequencyResponse, public Math::TFunctionObject<CBiquadGain, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";
    float GetValue(float frequency) const override;
};

class CBiquadPhaseShift final : public CBiquadFrequencyResponse,
                                public Math::TFunctionObject<CBiquadPhaseShift, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";
    float GetValue(float frequency) const override;
};

class CMonoQuadGain final : public CMonoQuadFrequencyResponse,
                            public Math::TFunctionObject<CMonoQuadGain, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}";
    float GetValue(float frequency) const override;
};

class CMonoQuadPhaseShift final : public CMonoQuadFrequencyResponse,
                                  public Math::TFunctionObject<CMonoQuadPhaseShift, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{48B0C70A-D795-4688-B588-A030C7283963}";
    float GetValue(float frequency) const override;
};

template <class T>
class TFiltersCascade;

/// The linear gain of sections in series; 1 when there are none.
class CFilterCascadeGainResponse final : public Math::TFunctionObject<CFilterCascadeGainResponse, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}";

    /// Copies the coefficients that the cascade has now.
    void SetCascade(const TFiltersCascade<double>& cascade, double invSampleRate);

    float GetValue(float frequency) const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    std::vector<CBiquadGain> m_biquads;
    bool m_useOddStage = false;
    CMonoQuadGain m_oddFilter;
};

/// A level in decibels, between two limits. What is not positive gives the lower one.
class CTodBFunction final : public Math::TFunctionObject<CTodBFunction, Math::IFunction> {
public:
    static constexpr const char* kTypeId = "{999F366A-274C-4bd8-9E5A-B14A2865C500}";

    explicit CTodBFunction(float mindB = -200, float maxdB = 200) : m_mindB(mindB), m_maxdB(maxdB) {}

    float GetValue(float level) const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_mindB;
    float m_maxdB;
};

}  // namespace Quarn::Audio::DSP::Algorithm
