#include "QuarnExt/DXPlugin/ParamEnvelope.h"

#include <gmock/gmock.h>

namespace QuarnExt::DXPlugin {
namespace {

constexpr int kRate = 1000;
constexpr REFERENCE_TIME kSecond = 10'000'000;

class ParamEnvelope : public testing::Test {
protected:
    void Add(int startSecond, int endSecond, float from, float to, MP_CURVE_TYPE curve = MP_CURVE_LINEAR) {
        const MP_ENVELOPE_SEGMENT segment{startSecond * kSecond, endSecond * kSecond, from, to, curve, 0};
        m_envelope.AddSegments({&segment, 1}, kRate);
    }

    float ValueAt(std::int64_t position) {
        m_envelope.MoveTo(position, kRate);
        return m_envelope.GetValue();
    }

    std::vector<std::int64_t> GetChanges() const {
        std::vector<std::int64_t> positions;
        m_envelope.CollectChanges(0, 10 * kRate, kRate, positions);
        return positions;
    }

    CParamEnvelope m_envelope{{MPT_FLOAT, 15, 0, 10, 5, L"", L""}};
};

TEST_F(ParamEnvelope, FollowsEachShape) {
    const struct {
        MP_CURVE_TYPE curve;
        float value;
        double increment, curvature;
    } kAtAQuarter[] = {{MP_CURVE_JUMP, 2, 0, 0},
                       {MP_CURVE_LINEAR, 4, 0.008, 0},
                       {MP_CURVE_SQUARE, 2.5f, 0.004008, 0.000016},
                       {MP_CURVE_INVSQUARE, 5.5f, 0.011992, -0.000016},
                       {MP_CURVE_SINE, 3.1715729f, 0, 0}};
    for (const auto& expected : kAtAQuarter) {
        SCOPED_TRACE(expected.curve);
        Add(0, 1, 2, 10, expected.curve);
        EXPECT_FLOAT_EQ(ValueAt(250), expected.value);
        EXPECT_NEAR(m_envelope.GetMotion().increment, expected.increment, 1e-12);
        EXPECT_NEAR(m_envelope.GetMotion().curvature, expected.curvature, 1e-12);
        EXPECT_EQ(ValueAt(1001), 10);
        EXPECT_EQ(m_envelope.GetMotion().increment, 0);
    }
}

TEST_F(ParamEnvelope, StaysInItsRange) {
    Add(0, 1, -100, 100);
    EXPECT_EQ(ValueAt(0), 0);
    EXPECT_EQ(m_envelope.GetMotion().increment, 0);
    EXPECT_EQ(ValueAt(2000), 10);
}

TEST_F(ParamEnvelope, AnOverrideLastsUntilASegmentAndACaptureUntilItsEnd) {
    Add(1, 2, 0, 10);
    m_envelope.Override(7);
    EXPECT_EQ(ValueAt(500), 7);
    EXPECT_EQ(ValueAt(1100), 1);

    m_envelope.SetCaptured(true);
    EXPECT_EQ(ValueAt(1200), 1) << "grabbing the knob must not move it";
    m_envelope.Override(9);
    EXPECT_EQ(ValueAt(1300), 9);
    m_envelope.SetCaptured(false);
    EXPECT_EQ(ValueAt(1400), 4);
}

TEST_F(ParamEnvelope, KeepsItsSegmentsSortedAndSingle) {
    Add(2, 3, 0, 1);
    Add(0, 1, 0, 1);
    Add(2, 3, 0, 1);
    EXPECT_THAT(GetChanges(), testing::ElementsAre(0, 1000, 2000, 3000));

    ValueAt(5000);
    Add(4, 6, 0, 1);
    EXPECT_THAT(GetChanges(), testing::ElementsAre(4000, 6000)) << "writing into the past drops what lies before";
}

TEST_F(ParamEnvelope, FlushingRemovesWhatOverlapsAndHoldsTheLastValue) {
    for (int second = 0; second < 3; ++second) Add(second, second + 1, 0, 10);
    m_envelope.Flush(kSecond, 2 * kSecond);
    EXPECT_THAT(GetChanges(), testing::ElementsAre(0, 1000, 2000, 3000));

    ValueAt(300);
    m_envelope.Flush(INT64_MIN, INT64_MAX);
    EXPECT_EQ(ValueAt(900), 3);
    EXPECT_EQ(m_envelope.GetMotion().increment, 0);
}

TEST_F(ParamEnvelope, TakesTheFurthestTimes) {
    const MP_ENVELOPE_SEGMENT segment{INT64_MIN, INT64_MAX, 0, 10, MP_CURVE_LINEAR, 0};
    m_envelope.AddSegments({&segment, 1}, kRate);
    EXPECT_EQ(ValueAt(0), 5);
    EXPECT_THAT(GetChanges(), testing::IsEmpty());
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
