#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Quarn/Audio/DSP/Algorithm/SectionCoefficients.h"
#include "Quarn/Audio/DSP/Denormals.h"

namespace Quarn::Audio::DSP::Algorithm {

/// Second-order sections in series, followed by a first-order stage when the order is odd. Only construction allocates.
template <class T>
class TFiltersCascade {
public:
    using Coefficients = TSectionCoefficients<T>;

    /// Has room for the sections of this order and no more.
    explicit TFiltersCascade(int order) : m_sections(order / 2) { SetOrder(order); }

    /// Stages that come into use start from rest. The coefficients have to be designed again afterwards.
    void SetOrder(int order) {
        const int active = std::min(static_cast<int>(m_sections.size()), order / 2);
        for (int i = m_active; i < active; ++i) m_sections[i].state = {};
        const bool odd = order % 2 != 0;
        if (odd && !m_hasOddStage) m_oddStage.state = {};

        m_order = order;
        m_active = active;
        m_hasOddStage = odd;
    }

    int GetOrder() const { return m_order; }
    int GetSectionCount() const { return m_active; }
    bool HasOddStage() const { return m_hasOddStage; }

    Coefficients& GetSection(int index) { return m_sections[index].coefficients; }
    const Coefficients& GetSection(int index) const { return m_sections[index].coefficients; }
    Coefficients& GetOddStage() { return m_oddStage.coefficients; }
    const Coefficients& GetOddStage() const { return m_oddStage.coefficients; }

    /// Takes the coefficients of a cascade of the same order, and keeps its own state.
    void CopyCoefficients(const TFiltersCascade& source) {
        for (int i = 0; i < std::min(m_active, source.m_active); ++i) GetSection(i) = source.GetSection(i);
        GetOddStage() = source.GetOddStage();
    }

    /// Forgets the signal.
    void Reset() {
        for (CStage& section : m_sections) section.state = {};
        m_oddStage.state = {};
    }

    T ProcessSample(T x) {
        for (int i = 0; i < m_active; ++i) x = m_sections[i].Process(x);
        return m_hasOddStage ? m_oddStage.Process(x) : x;
    }

private:
    struct CStage {
        T Process(T x) {
            const auto& [b0, b1, b2, a1, a2] = coefficients;
            const T y = FlushToZero(b0 * x + b1 * state.x1 + b2 * state.x2 + a1 * state.y1 + a2 * state.y2);
            state = {x, state.x1, y, state.y1};
            return y;
        }

        Coefficients coefficients;
        struct {
            T x1, x2, y1, y2;
        } state{};
    };

    std::vector<CStage> m_sections;
    CStage m_oddStage;
    int m_order = 0;
    int m_active = 0;
    bool m_hasOddStage = false;
};

/// A cascade that can be given the poles of a Butterworth filter, by the bilinear transform.
template <class T>
class TButterworthFilter : public TFiltersCascade<T> {
public:
    explicit TButterworthFilter(int order = 4) : TFiltersCascade<T>(order) {}

    /// The cut-off is in radians per sample, below pi.
    void DesignLowPass(T cutOff) {
        const T s = std::sin(cutOff);
        const T c = std::cos(cutOff);
        const T angleStep = std::numbers::pi_v<T> / this->GetOrder();
        for (int k = 0; k < this->GetSectionCount(); ++k) {
            const T damping = std::sin(angleStep * (k + T(0.5))) * s;
            const T scale = 1 / (1 + damping);
            const T b1 = scale * (1 - c);
            this->GetSection(k) = {
                .b0 = b1 / 2, .b1 = b1, .b2 = b1 / 2, .a1 = 2 * c * scale, .a2 = (damping - 1) * scale};
        }
        if (this->HasOddStage()) {
            const T scale = 1 / (c + s + 1);
            this->GetOddStage() = {.b0 = scale * s, .b1 = scale * s, .a1 = (c - s + 1) * scale};
        }
    }

    /// Becomes the all-pass filter with the poles of this low-pass, which has the same order.
    void DesignAllPass(const TButterworthFilter& lowPass) {
        this->CopyCoefficients(lowPass);
        for (int k = 0; k < this->GetSectionCount(); ++k) {
            auto& section = this->GetSection(k);
            section.b0 = -section.a2;
            section.b1 = -section.a1;
            section.b2 = 1;
        }
        auto& odd = this->GetOddStage();
        odd.b0 = -odd.a1;
        odd.b1 = 1;
    }
};

}  // namespace Quarn::Audio::DSP::Algorithm
