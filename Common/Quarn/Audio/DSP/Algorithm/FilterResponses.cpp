/*
 * Evaluates the gain and phase lag of filter sections at a frequency, and stores and restores
 * these curves. A section's numerator and denominator are each taken as a point in the complex
 * plane; the gain is the ratio of their magnitudes and the phase shift the difference of their
 * lags. The cascade multiplies the gains of its sections, and a separate curve turns a linear
 * level into decibels. Coefficients are copied in, so a curve stays as it was until it is set or
 * read again.
 */
#include "Quarn/Audio/DSP/Algorithm/FilterResponses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Quarn/Audio/DSP/Algorithm/FiltersCascade.h"
#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Audio::DSP::Algorithm {

using namespace Serialization;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kNyquist = 0.5;  // in cycles per sample
constexpr const char* kSectionName = "filter";

/// The polynomial c0 + c1 / z + c2 / z^2 at a point of the unit circle.
class CPhasor {
public:
    // On the unit circle 1 / z is cos(angle) - i sin(angle), so the sine sum is the negated
    // imaginary part. That makes a delay come out as a positive lag.
    CPhasor(double c0, double c1, double c2, double angle)
        : m_sine(c1 * std::sin(angle) + c2 * std::sin(2 * angle)),
          m_cosine(c0 + c1 * std::cos(angle) + c2 * std::cos(2 * angle)) {}

    double GetMagnitude() const { return std::sqrt(m_sine * m_sine + m_cosine * m_cosine); }

    /// In turns, from 0 to 1.
    double GetLag() const {
        const double magnitude = GetMagnitude();
        // Zero has no direction, and the division below would give NaN.
        if (magnitude == 0) return 0;
        // Rounding can push the ratio just past 1, where acos gives NaN.
        const double lag = std::acos(std::clamp(m_cosine / magnitude, -1.0, 1.0)) / kTurn;
        // acos covers half a turn only, so the sign of the sine picks the half. A cosine of 0
        // gives 0.25 with a positive sine and 1 - 0.25 = 0.75 with a negative one.
        return m_sine < 0 ? 1 - lag : lag;
    }

private:
    double m_sine;
    double m_cosine;
};

CPhasor GetNumerator(const TSectionCoefficients<double>& c, double angle) { return {c.b0, c.b1, c.b2, angle}; }

// The recursion adds its a terms, so they change sign when moved to the output's side: 1 - a1 / z
// - a2 / z^2.
CPhasor GetDenominator(const TSectionCoefficients<double>& c, double angle) { return {1, -c.a1, -c.a2, angle}; }

/// Sizes the sections to the stored count and reads each that is stored; one that is missing keeps its values and
/// fails the read, but does not keep the others from being read.
class CSectionsDeSerializer final : public IDeSerialize {
public:
    explicit CSectionsDeSerializer(std::vector<CBiquadGain>& sections) : m_sections(sections) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        // Far beyond any cascade that is designed; it keeps a damaged count from taking the host's memory.
        constexpr int kMaxSections = 1024;
        int count = 0;
        // The count's name is made from the same section name that the writer uses. On failure the
        // sections stay as they were.
        if (!ReadCount(stream, MakeCountName(kSectionName).GetString(), count) || count > kMaxSections) return false;
        m_sections.resize(count);
        return TVectorDeSerializer(m_sections, kSectionName).DeSerialize(stream);
    }

private:
    std::vector<CBiquadGain>& m_sections;
};

[[maybe_unused]] void NameRegistrations() {
    Runtime::RegisterClasses<Math::IFunction, CBiquadGain, CBiquadPhaseShift, CMonoQuadGain, CMonoQuadPhaseShift,
                             CFilterCascadeGainResponse, CTodBFunction>();
}

}  // namespace

template <int kOrder>
void TSectionResponse<kOrder>::SetSection(const TSectionCoefficients<double>& coefficients, double invSampleRate) {
    m_coefficients = coefficients;
    // With these at 0, the second-order formulas below serve both orders.
    if (kOrder == 1) m_coefficients.b2 = m_coefficients.a2 = 0;
    m_invSampleRate = invSampleRate;
}

template <int kOrder>
template <class Angle>
float TSectionResponse<kOrder>::GetGain(float frequency) const {
    const double cycles = frequency * m_invSampleRate;
    // Half the sample rate itself is still evaluated. At 48000 Hz, 12000 Hz is 0.25 cycles per
    // sample, a quarter turn.
    if (cycles > kNyquist) return 0;
    const auto angle = static_cast<Angle>(kTurn * cycles);
    return static_cast<float>(GetNumerator(m_coefficients, angle).GetMagnitude() /
                              GetDenominator(m_coefficients, angle).GetMagnitude());
}

template <int kOrder>
float TSectionResponse<kOrder>::GetPhaseShift(float frequency) const {
    const double cycles = frequency * m_invSampleRate;
    if (cycles > kNyquist) return 0;
    const auto angle = static_cast<float>(kTurn * cycles);
    // Dividing two complex numbers subtracts their angles. A pure delay of one sample (b1 = 1, the
    // rest 0) at 0.25 cycles per sample has lags of 0.25 and 0, so the result is 0.25 turns.
    return static_cast<float>(GetNumerator(m_coefficients, angle).GetLag() -
                              GetDenominator(m_coefficients, angle).GetLag());
}

// One list of fields serves writing and reading, which keeps their names and order the same. The
// names are the storage keys, so renaming one cuts off data already stored. The results are joined
// with &= because && would skip the fields after a failure.
template <int kOrder>
template <class Self, class Visit>
bool TSectionResponse<kOrder>::VisitFields(Self& self, Visit visit) {
    bool ok = visit("inputCoeff0", self.m_coefficients.b0);
    ok &= visit("inputCoeff1", self.m_coefficients.b1);
    if (kOrder == 2) ok &= visit("inputCoeff2", self.m_coefficients.b2);
    ok &= visit("outputCoeff1", self.m_coefficients.a1);
    if (kOrder == 2) ok &= visit("outputCoeff2", self.m_coefficients.a2);
    ok &= visit("invSampleRate", self.m_invSampleRate);
    return ok;
}

template <int kOrder>
bool TSectionResponse<kOrder>::Serialize(IWriteDataStream& stream) const {
    return VisitFields(*this, [&](const char* name, double value) { return stream.WriteDouble(name, value); });
}

template <int kOrder>
bool TSectionResponse<kOrder>::DeSerialize(const IReadDataStream& stream) {
    return VisitFields(*this, [&](const char* name, double& value) { return stream.ReadDouble(name, value); });
}

// The members are defined in this file, so other files can link to these two orders only. GetGain
// is itself a template and is not covered here; the GetValue methods below instantiate it for the
// precisions they use.
template class TSectionResponse<1>;
template class TSectionResponse<2>;

float CBiquadGain::GetValue(float frequency) const { return GetGain<double>(frequency); }

float CBiquadPhaseShift::GetValue(float frequency) const { return GetPhaseShift(frequency); }

float CMonoQuadGain::GetValue(float frequency) const { return GetGain<float>(frequency); }

float CMonoQuadPhaseShift::GetValue(float frequency) const { return GetPhaseShift(frequency); }

void CFilterCascadeGainResponse::SetCascade(const TFiltersCascade<double>& cascade, double invSampleRate) {
    m_biquads.resize(cascade.GetSectionCount());
    for (int i = 0; i < cascade.GetSectionCount(); ++i) m_biquads[i].SetSection(cascade.GetSection(i), invSampleRate);
    m_useOddStage = cascade.HasOddStage();
    // Copied even when the cascade has no odd stage; GetValue then leaves it out.
    m_oddFilter.SetSection(cascade.GetOddStage(), invSampleRate);
}

float CFilterCascadeGainResponse::GetValue(float frequency) const {
    // Without any section the gain is 1 even above half the sample rate, because the cut to 0
    // happens inside the sections.
    float gain = m_useOddStage ? m_oddFilter.GetValue(frequency) : 1;
    for (const CBiquadGain& biquad : m_biquads) gain *= biquad.GetValue(frequency);
    return gain;
}

bool CFilterCascadeGainResponse::Serialize(IWriteDataStream& stream) const {
    bool ok = stream.WriteObject("biquads", TVectorSerializer(m_biquads, kSectionName));
    ok &= stream.WriteBool("useOddStage", m_useOddStage);
    // Written whether or not it is in use, so the stored layout does not depend on the order.
    ok &= stream.WriteObject("oddFilter", m_oddFilter);
    return ok;
}

bool CFilterCascadeGainResponse::DeSerialize(const IReadDataStream& stream) {
    bool ok = stream.ReadObject("biquads", CSectionsDeSerializer(m_biquads));
    ok &= stream.ReadBool("useOddStage", m_useOddStage);
    ok &= stream.ReadObject("oddFilter", m_oddFilter);
    return ok;
}

float CTodBFunction::GetValue(float level) const {
    // The logarithm is taken of positive levels only; 0, negative levels and NaN go straight to
    // the lower limit. A level of 0.5 gives about -6.02, and 1e-12 would give -240 but stops at
    // -200 with the default limits.
    const double decibels = level > 0 ? std::max<double>(m_mindB, 20 * std::log10(double{level})) : m_mindB;
    // Applied last, so the upper limit wins if the two are crossed.
    return static_cast<float>(std::min<double>(decibels, m_maxdB));
}

bool CTodBFunction::Serialize(IWriteDataStream& stream) const {
    const bool ok = stream.WriteFloat("mindB", m_mindB);
    // The call stands before && so that it runs even when the first field failed.
    return stream.WriteFloat("maxdB", m_maxdB) && ok;
}

bool CTodBFunction::DeSerialize(const IReadDataStream& stream) {
    const bool ok = stream.ReadFloat("mindB", m_mindB);
    return stream.ReadFloat("maxdB", m_maxdB) && ok;
}

}  // namespace Quarn::Audio::DSP::Algorithm
