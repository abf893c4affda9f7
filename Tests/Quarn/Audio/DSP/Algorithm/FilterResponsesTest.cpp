/*
 * Checks the frequency responses of filters against known values, and checks that each response
 * survives being stored as XML. The two builders make responses from fixed coefficients; a table
 * pairs each function with its type id and some points, and the same points are asked of the
 * original and of the restored object. The later tests feed DeSerialize with text that lacks parts
 * and judge the outcome by the gain at 0 Hz, where a section is the sum of its input coefficients
 * over one minus the sum of its feedback ones.
 */
#include "Quarn/Audio/DSP/Algorithm/FilterResponses.h"

#include <gmock/gmock.h>

#include "Quarn/Audio/DSP/Algorithm/FiltersCascade.h"
#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/TypeSerializer.h"
#include "Quarn/Serialization/XmlDataObject.h"

namespace Quarn::Audio::DSP::Algorithm {
namespace {

using Math::IFunction;
using namespace Serialization;
using namespace std::string_literals;

constexpr double kInvRate = 1.0 / 48000;

/// At a quarter of the rate, the second-order section is (0.75 - 0.5i) / (1.25 + 0.5i) and the first-order one
/// (1 - 0.5i) / (1 + 0.5i).
template <class Response>
std::unique_ptr<IFunction> MakeSection() {
    auto response = std::make_unique<Response>();
    // The feedback terms count as added to the output, so they are subtracted in the denominator.
    // At 0 Hz the second-order gain is 1.75 / (1 - 0.75) = 7, and the first-order one, from b0, b1
    // and a1 alone, is 1.5 / 0.5 = 3.
    response->SetSection({.b0 = 1, .b1 = 0.5, .b2 = 0.25, .a1 = 0.5, .a2 = 0.25}, kInvRate);
    return response;
}

/// A third-order Butterworth low-pass at a quarter of the rate.
std::unique_ptr<IFunction> MakeCascade() {
    TButterworthFilter<double> filter(3);
    // The cutoff is an angle per sample, so pi / 2 means 12000 Hz at a rate of 48000. At 16000 Hz
    // the warped frequency ratio is tan(60°) / tan(45°) = 1.732, and the third-order gain 1 /
    // sqrt(1 + 1.732^6) = 1 / sqrt(28) = 0.18898.
    filter.DesignLowPass(std::numbers::pi / 2);
    auto response = std::make_unique<CFilterCascadeGainResponse>();
    response->SetCascade(filter, kInvRate);
    return response;
}

TEST(FilterResponses, GiveKnownValuesAndComeBackFromTheirStoredForm) {
    const struct {
        const char* id;
        std::unique_ptr<IFunction> function;
        // Phases are in turns: -0.84586 is 0.15414 - 1, where 0.15414 is 0.9685 radians over 2 pi.
        // The points at 24001 lie just above half the rate, where the sections must give 0. For
        // the decibel curve, 1e11 would be 220 dB and is held at the upper limit of 40.
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {"{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}",
         MakeSection<CBiquadGain>(),
         {{0, 7}, {12000, 0.66953f}, {24000, 0.6f}, {24001, 0}}},
        {"{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}",
         MakeSection<CBiquadPhaseShift>(),
         {{0, 0}, {12000, -0.84586f}, {24001, 0}}},
        {"{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}", MakeSection<CMonoQuadGain>(), {{0, 3}, {12000, 1}, {24001, 0}}},
        {"{48B0C70A-D795-4688-B588-A030C7283963}", MakeSection<CMonoQuadPhaseShift>(), {{0, 0}, {12000, -0.85242f}}},
        {"{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}", MakeCascade(), {{0, 1}, {12000, 0.70711f}, {16000, 0.18898f}}},
        {"{999F366A-274C-4bd8-9E5A-B14A2865C500}",
         std::make_unique<CTodBFunction>(-80, 40),
         {{1, 0}, {0.001f, -60}, {0, -80}, {-1, -80}, {1e11f, 40}}},
    };
    // The binding has to be a reference, because an entry owns its function through a unique_ptr
    // and cannot be copied.
    for (const auto& [id, function, points] : cases) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(function->GetTypeId(), id);
        CXmlDataObject data("Root");
        // What gets stored is a clone, so a member that Clone forgets shows up in the restored
        // values as surely as one that is not written.
        ASSERT_TRUE(data.WriteObject("curve", CTypeSerializer(function->Clone().get())));
        const auto restored = ReadTypedPointer<IFunction>(data, "curve");
        ASSERT_TRUE(restored);
        for (const auto& [x, y] : points) {
            EXPECT_NEAR(function->GetValue(x), y, 1e-4) << x;
            EXPECT_NEAR(restored->GetValue(x), y, 1e-4) << x;
        }
    }
    EXPECT_TRUE(Runtime::CObjectsFactory::GetInstance().Create<CBiquadGain>(CBiquadGain::kTypeId));
}

TEST(FilterResponses, ADamagedCascadeFailsButKeepsWhatCouldBeRead) {
    constexpr std::string_view kText =
        "<Root><biquads><filterCount>1</filterCount><filter0><inputCoeff0>2</inputCoeff0>"
        "<outputCoeff2>0.5</outputCoeff2></filter0></biquads><useOddStage>1</useOddStage>"
        "<oddFilter><inputCoeff1>3</inputCoeff1></oddFilter></Root>";
    CXmlDataObject data("Root");
    ASSERT_TRUE(data.LoadFromBuffer(kText.data(), kText.size()));
    CFilterCascadeGainResponse response;
    EXPECT_FALSE(response.DeSerialize(data));
    // Coefficients that the text lacks count as 0. The section gives 2 / (1 - 0.5) = 4 and the odd
    // stage 3 / 1 = 3, together 12.
    EXPECT_FLOAT_EQ(response.GetValue(0), 12);
}

TEST(FilterResponses, AMissingSectionKeepsItsValuesAndTheOthersAreRead) {
    const auto stored = [](const char* count) {
        // The s suffix makes the first piece a std::string; two plain character pointers could not
        // be added.
        return "<Root><biquads><filterCount>"s + count +
               "</filterCount><filter0><inputCoeff0>2</inputCoeff0></filter0>"
               "<filter2><inputCoeff0>3</inputCoeff0></filter2></biquads><useOddStage>0</useOddStage></Root>";
    };
    // Order 4 makes two sections, so the stored count of 3 has to extend the cascade while section
    // 1, absent from the text, keeps its 5.
    TFiltersCascade<double> cascade(4);
    cascade.GetSection(1).b0 = 5;
    CFilterCascadeGainResponse response;
    response.SetCascade(cascade, kInvRate);

    CXmlDataObject data("Root");
    // The two calls return separate but equal strings, and both live until the full expression
    // ends, so the pointer stays valid during the load.
    ASSERT_TRUE(data.LoadFromBuffer(stored("3").data(), stored("3").size()));
    EXPECT_FALSE(response.DeSerialize(data));
    // Section 0 is read as 2, section 1 stays at 5 and section 2 is read as 3, which gives 30.
    EXPECT_FLOAT_EQ(response.GetValue(0), 30);
    CFilterCascadeGainResponse fresh;
    EXPECT_FALSE(fresh.DeSerialize(data));
    EXPECT_EQ(fresh.GetValue(0), 0) << "a section of zeros passes nothing";

    ASSERT_TRUE(data.LoadFromBuffer(stored("2000000000").data(), stored("2000000000").size()));
    EXPECT_FALSE(response.DeSerialize(data));
    EXPECT_FLOAT_EQ(response.GetValue(0), 30) << "a count beyond any cascade is not believed";
}

}  // namespace
}  // namespace Quarn::Audio::DSP::Algorithm
