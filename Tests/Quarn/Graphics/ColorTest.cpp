/*
 * Checks the conversions between RGB and HSV, where the hue runs from 0 to 6, and the colour range
 * that is built on HSV.
 */
#include "Quarn/Graphics/Color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;

TEST(Color, ConvertsEverySectorBothWays) {
    // One case for each hue sector, then the greys. For {200, 125, 100} the spread is 100, so the
    // saturation is 100 / 200 = 0.5 and the hue (125 - 100) / 100 = 0.25.
    const std::pair<CRGBColor, CHSVColor> cases[] = {{{200, 125, 100}, {0.25f, 0.5f, 200}},
                                                     {{175, 200, 100}, {1.25f, 0.5f, 200}},
                                                     {{100, 200, 125}, {2.25f, 0.5f, 200}},
                                                     {{100, 175, 200}, {3.25f, 0.5f, 200}},
                                                     {{125, 100, 200}, {4.25f, 0.5f, 200}},
                                                     {{200, 100, 175}, {5.25f, 0.5f, 200}},
                                                     {{90, 90, 90}, {0, 0, 90}},
                                                     {kBlack, {0, 0, 0}}};
    for (const auto& [rgb, hsv] : cases) {
        EXPECT_EQ(RGBToHSV(rgb), hsv) << testing::PrintToString(rgb);
        EXPECT_EQ(HSVToRGB(hsv), rgb);
    }
}

TEST(Color, IsDefinedOutsideTheScales) {
    EXPECT_EQ(HSVToRGB({6, 1, 255}), kRed);
    // Hues wrap around: -2 is the same as 4, which is blue. A hue that is no number counts as 0,
    // and saturation and value are clamped.
    EXPECT_EQ(HSVToRGB({-2, 1, 255}), kBlue);
    EXPECT_EQ(HSVToRGB({NAN, 1, 255}), kRed);
    EXPECT_EQ(HSVToRGB({2, 2, 1000}), kGreen);
}

TEST(ColorRange, InterpolatesTheHueAlongItsScale) {
    CHSVColorRange range;
    EXPECT_EQ(range.GetColorAt(0.5f), (CRGBColor{127, 127, 127}));
    EXPECT_EQ(range.GetColorAt(1), kWhite);

    range.SetStartColor(kRed);
    range.SetEndColor(kBlue);
    // Halfway from hue 0 to hue 4 is 2, green, where mixing the RGB channels would give purple. A
    // quarter of the way is hue 1, yellow.
    EXPECT_EQ(range.GetColorAt(0.5f), kGreen);
    EXPECT_EQ(range.GetFloatColorAt(0.25f), (CRGBFloatColor{1, 1, 0}));
}

}  // namespace
}  // namespace Quarn::Graphics
