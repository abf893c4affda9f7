/*
 * Draws a table of widgets one after another on a plain canvas and checks where they painted. The
 * helpers at the top paint, pixel by pixel, the images that a skin would supply, and CModels holds
 * the parameters, curves and strings behind the widgets. A scene builds one widget from those
 * models; the test at the end draws it, compares the painted area with the widget's size and reads
 * one pixel if the scene names one. The scenes share one CModels, so a value changed by one of
 * them would show in later pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>

#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/ParamButtons.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/ImageGroupBox.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Knob.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Meters.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Slider.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"
#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/Pads/ZoomSelector.h"
#include "Quarn/DataModel/GUIWidgets/TextWidgets.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/Graphics/Region.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Curves.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/Windows.h"

// Every kind of skinned widget, drawn once as a skin would typically set it up, and saved as a picture beside the test
// program for people to look at.

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using Pixel = std::optional<CRGBColor>;

// The test takes pixels of this colour as not painted, so a widget that drew its outermost pixels
// in it would seem smaller than it is.
constexpr CRGBColor kBackdrop{32, 36, 44};
constexpr CRGBColor kPanel{70, 74, 84};
constexpr CRGBColor kEdge{20, 22, 26};
constexpr CRGBColor kLit{80, 220, 100};
constexpr CRGBColor kUnlit{40, 60, 45};
constexpr CRGBColor kPointer{255, 170, 60};
constexpr CRGBColor kThumb{200, 204, 212};
constexpr CRGBColor kLabel{220, 224, 232};
constexpr int kKnobFrames = 64;
// One frame for each number of lit segments, from 0 to 10.
constexpr int kMeterFrames = 11;

/// A strip of frames from top to bottom. Where `paint` gives no colour the strip is transparent, elsewhere opaque.
std::unique_ptr<Graphics::ISharedImage> MakeStrip(const C2DSize& frame, int count,
                                                  const std::function<Pixel(int index, int x, int y)>& paint) {
    Graphics::CDIBBitmap bitmap(32, {frame.width, frame.height * count});
    {
        // The block ends the pixel access before the shared image is made from the bitmap.
        const auto access = bitmap.CreateDIBPixelAccess();
        for (int index = 0; index < count; ++index) {
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    // The frames lie one below another: with frames 24 high, row 3 of frame 2 is
                    // row 2 * 24 + 3 = 51 of the bitmap.
                    if (const Pixel color = paint(index, x, y)) access->SetPixel({x, index * frame.height + y}, *color);
                }
            }
        }
    }
    return bitmap.CreateSharedImage();
}

// A single image is a strip of one frame, whose index is always 0 and is dropped here.
std::unique_ptr<Graphics::ISharedImage> MakeImage(const C2DSize& size,
                                                  const std::function<Pixel(int x, int y)>& paint) {
    return MakeStrip(size, 1, [&](int, int x, int y) { return paint(x, y); });
}

// Gives each state the same image. A widget whose states should differ sets those states again
// afterwards, as the toggle switch does for its pushed state.
void FillStates(Graphics::CImageCatalog& catalog, const Graphics::ISharedImage& image) {
    for (int state = 0; state < catalog.GetCount(); ++state) catalog.SetAlphaImage(state, image);
}

/// A box with a dark edge, for buttons.
Pixel PaintBox(const C2DSize& size, int x, int y) {
    return x == 0 || y == 0 || x == size.width - 1 || y == size.height - 1 ? kEdge : kPanel;
}

/// A round knob whose pointer turns through 270 degrees over the strip.
Pixel PaintKnob(int frame, int x, int y) {
    // The frame is 48 pixels wide, so its centre lies between pixels 23 and 24.
    const float dx = static_cast<float>(x) - 23.5f;
    const float dy = static_cast<float>(y) - 23.5f;
    const float radius = std::hypot(dx, dy);
    if (radius > 21) return {};
    // Angle 0 points straight up. Frame 0 stands at -135 degrees and frame 63 at 135; dividing by
    // the count less one is what lets the last frame reach the end.
    const float angle =
        (-135 + 270.0f * static_cast<float>(frame) / (kKnobFrames - 1)) * std::numbers::pi_v<float> / 180;
    // Turns the pixel's position into the pointer's own axes: `along` runs from the centre towards
    // the tip, `across` is the distance from that line to either side. The minus is there because
    // y grows downwards in the image.
    const float along = dx * std::sin(angle) - dy * std::cos(angle);
    const float across = std::abs(dx * std::cos(angle) + dy * std::sin(angle));
    if (along > 6 && along < 19 && across < 1.6f) return kPointer;
    return radius > 19 ? kEdge : CRGBColor{92, 98, 112};
}

/// Up to three lamps, of which the frame's number and those before it are lit, on a box that many pixels wide.
Pixel PaintLamps(int frame, int x, int y, int width = 40) {
    for (int lamp = 0; lamp < 3; ++lamp) {
        // The lamps start at 5, 16 and 27 and are 8 wide. A box 18 wide shows only the first,
        // since lamps must end before 18 - 5 = 13. Frame -1 lights none of them.
        const int left = 5 + 11 * lamp;
        if (x >= left && x < left + 8 && x < width - 5 && y >= 8 && y < 16) return lamp <= frame ? kLit : kUnlit;
    }
    return PaintBox({width, 24}, x, y);
}

/// Ten segments, lit from the bottom up to the frame's number; green, then yellow, then red.
Pixel PaintSegments(int frame, int x, int y, bool active) {
    // Counts from the bottom: rows 56 to 60 are segment 0 and rows 26 to 30 segment 5, with a dark
    // line at each row that leaves 1 when divided by 6. Row 0 gives 10, which no frame up to 10
    // lights.
    const int segment = (61 - y) / 6;
    if (x == 0 || x == 11 || y % 6 == 1) return kEdge;
    if (segment >= frame) return CRGBColor{36, 40, 48};
    if (!active) return CRGBColor{120, 120, 120};
    // Segments 0 to 6 are green, 7 and 8 yellow, and 9 is red.
    return segment < 7 ? kLit : segment < 9 ? CRGBColor{240, 210, 60} : CRGBColor{240, 70, 50};
}

/// What the widgets show. It outlives them.
struct CModels {
    CModels() {
        response.EditInfo().EditXInfo().CopyFrom(
            Objects::CParamInfo("Frequency", 20, Objects::EParamType::Float, 20000, 1000, "Hz"));
        response.EditInfo().EditYInfo().CopyFrom(
            Objects::CParamInfo("Level", -48, Objects::EParamType::Float, 12, -48, "dB"));
        // A bell at 1 kHz over a gentle low-pass.
        response.Set([](float hz) {
            const float octaves = std::log2(hz / 1000);
            // At 1 kHz the bell gives 9 and the low-pass takes almost nothing. At 8 kHz the bell
            // has died away and the low-pass gives -10 * log10(2), about -3. Both lie well within
            // the axis of -48 to 12.
            return 9 * std::exp(-octaves * octaves) - 10 * std::log10(1 + std::pow(hz / 8000, 4.0f));
        });
        // Both curves swing 0.8 to either side of zero, so their range has to reach below it.
        for (CTestCurve* curve : {&scopeX, &scopeY}) {
            curve->EditInfo().EditYInfo().SetMin(-1);
            curve->EditInfo().EditYInfo().SetMax(1);
        }
        // Three cycles against two: after one unit of t both curves are back where they began, so
        // together they trace a closed figure.
        scopeX.Set([](float t) { return 0.8f * std::sin(2 * std::numbers::pi_v<float> * 3 * t); });
        scopeY.Set([](float t) { return 0.8f * std::sin(2 * std::numbers::pi_v<float> * 2 * t + 0.5f); });
        gain.EditInfo().CopyFrom(Objects::CParamInfo("Gain", -24, Objects::EParamType::Float, 24, -6, "dB"));
        gain.SetValue(-6);
        title.SetValue("Stereo width");
        preset.SetValue("Untitled preset");
    }

    /// A logarithmic frequency axis. Grids and rulers also get a position each decade and each 12 dB, which a graph
    /// does not: it would read its curve at those positions only, and round the values to them.
    static void SetAxes(Controls::CCurveViewer& viewer, bool positions) {
        viewer.GetXConfig().SetLogarithmic(true);
        if (!positions) return;
        // From 20 to 20000 Hz there are three decades, which makes four positions with both ends.
        // From -48 to 12 dB there are five steps of 12, which makes six.
        viewer.GetXConfig().SetPositionsCount(4);
        viewer.GetYConfig().SetPositionsCount(6);
    }

    CTestCurve response;
    CTestCurve scopeX;
    CTestCurve scopeY;
    // Peaks at 1 in the middle of the square from 0 to 1 and falls to 0 along its edges.
    CTestSurface surface{[](float x, float y) {
        return std::sin(std::numbers::pi_v<float> * x) * std::sin(std::numbers::pi_v<float> * y);
    }};
    CTestParam balance{-1, 1, 0};
    CTestParam width{0, 200, 100};
    CTestParam gain;
    // Shared by the knob, the slider and both meters. Their probes are worked out for 0.6 and have
    // to move if this value does.
    CTestParam level{0, 1, 0.6f};
    CTestParam mode{0, 2, 1};
    CTestParam onOff{0, 1, 0};
    CTestParam x{0, 1, 0.7f};
    CTestParam y{0, 1, 0.25f};
    CTestParam z;
    CTestParam zoom{1, 10, 1};
    CTestParam offset;
    Objects::CCaptureString title;
    Objects::CCaptureString preset;
    Objects::CAction action;
};

using Widget = std::unique_ptr<GUI::CLightWidget>;

/// A pixel that the picture must have, in the widget's coordinates, give or take a little rounding of the colour.
struct CProbe {
    C2DPoint point;
    CRGBColor color;
};

// One picture. The name becomes the file's name and marks failed checks in the test's output. A
// scene that is not visible must paint nothing at all, and a probe given for it would not be read.
struct CScene {
    const char* name;
    // This is a plain function pointer, so the lambdas in the table cannot capture anything. They
    // also have to name Widget as their result; otherwise they would return a pointer to the
    // derived class and not convert to this type.
    Widget (*make)(CModels& models);
    bool visible = true;
    std::optional<CProbe> probe = std::nullopt;
};

const CScene kScenes[] = {
    {"curve-graph",
     [](CModels& m) -> Widget {
         auto graph = std::make_unique<CGUICurveViewer>(m.response);
         CModels::SetAxes(graph->GetViewer(), false);
         graph->GetLook().SetColor({110, 210, 255});
         graph->GetLook().SetAntiAlias(true);
         graph->SetSize({300, 150});
         return graph;
     }},
    {"bar-graph",
     [](CModels& m) -> Widget {
         auto graph = std::make_unique<CGUICurveViewer>(m.response);
         graph->GetViewer().GetXConfig().SetLogarithmic(true);
         // Thirty steps over three decades make ten to a decade, so each bar stands for a
         // frequency about 1.26 times that of the bar before.
         graph->GetViewer().GetXConfig().SetPositionsCount(31);
         graph->GetLook().SetGraphStyle(CCurveGraphics::EGraphStyle::BarGraph);
         graph->GetLook().SetColor({110, 210, 255});
         graph->SetSize({300, 150});
         return graph;
     }},
    {"xy-graph",
     [](CModels& m) -> Widget {
         auto graph = std::make_unique<CXYCurvesViewer>(m.scopeX, m.scopeY);
         graph->GetLook().SetGraphStyle(CXYCurvesGraphics::EGraphStyle::Curve);
         graph->GetLook().SetPositionsCount(512);
         graph->GetLook().SetColor({255, 200, 90});
         graph->SetSize({150, 150});
         return graph;
     }},
    {"grid",
     [](CModels& m) -> Widget {
         auto grid = std::make_unique<CGUIGrid>(m.balance.GetInfo(), m.balance.GetInfo());
         // Nine positions from -1 to 1 lie 0.25 apart, with the fifth on the origin. The size of
         // 161 leaves 160 pixels between the outer lines, so that the lines fall on whole pixels,
         // 20 apart.
         grid->GetViewer().x.SetPositionsCount(9);
         grid->GetViewer().y.SetPositionsCount(9);
         grid->GetLook().SetXSubdivisionCount(1);
         grid->GetLook().SetYSubdivisionCount(1);
         grid->GetLook().SetColor({80, 86, 100});
         grid->GetLook().SetOriginColor({150, 160, 180});
         grid->GetLook().SetSubdivisionColor({50, 54, 64});
         grid->GetLook().SetSubdivisionPenStyle(Graphics::ELineStyle::Dot);
         grid->SetSize({161, 161});
         return grid;
     }},
    {"curve-grid",
     [](CModels& m) -> Widget {
         auto grid = std::make_unique<CGUICurveGridViewer>(m.response);
         CModels::SetAxes(grid->GetViewer(), true);
         grid->GetLook().SetColor({80, 86, 100});
         grid->GetLook().SetOriginColor({150, 160, 180});
         grid->SetSize({300, 150});
         return grid;
     }},
    {"ruler",
     [](CModels& m) -> Widget {
         auto ruler = std::make_unique<CGUIRuler>(m.balance.GetInfo());
         ruler->GetViewer().SetPositionsCount(5);
         ruler->GetLook().SetTextColor(kLabel);
         // Two margins of 20 leave 200 of the 240 pixels, so the labels from -1 to 1 stand 50
         // apart.
         ruler->GetLook().SetMargin(20);
         ruler->SetSize({240, 16});
         // Has to follow SetSize, which would put the height back to 16.
         ruler->GetLook().FitHeightToText();
         return ruler;
     }},
    {"curve-x-ruler",
     [](CModels& m) -> Widget {
         // Its margins make room for the labels at the ends of a graph 300 wide.
         auto ruler = std::make_unique<CGUIXCurveRuler>(m.response);
         CModels::SetAxes(ruler->GetViewer(), true);
         ruler->GetLook().SetTextColor(kLabel);
         // Without decimals the label at the left end reads 20 Hz.
         ruler->GetLook().GetConverter().SetFormat("%.0f");
         ruler->GetLook().GetConverter().SetText("{value} {unit}");
         ruler->GetLook().SetMargin(30);
         ruler->SetSize({360, 16});
         ruler->GetLook().FitHeightToText();
         return ruler;
     }},
    {"curve-y-ruler",
     [](CModels& m) -> Widget {
         auto ruler = std::make_unique<CGUIYCurveRuler>(m.response);
         CModels::SetAxes(ruler->GetViewer(), true);
         ruler->GetLook().SetTextColor(kLabel);
         ruler->GetLook().GetConverter().SetFormat("%.0f");
         ruler->GetLook().GetConverter().SetText("{value} {unit}");
         ruler->GetLook().SetMargin(8);
         // Two margins of 8 plus the 150 of the curve graph, so ruler and graph would line up side
         // by side. The six positions lie 30 pixels apart.
         ruler->SetSize({50, 166});
         return ruler;
     }},
    {"color-map",
     [](CModels& m) -> Widget {
         auto map = std::make_unique<CGUISurfaceColorMap>(m.surface);
         map->GetLook().SetLowColor({20, 30, 120});
         map->GetLook().SetHighColor({255, 80, 40});
         map->SetSize({160, 100});
         return map;
     }},
    {"color-scale",
     [](CModels& m) -> Widget {
         auto scale = std::make_unique<CGUIColorScaleViewer>(m.balance.GetInfo());
         // The probe reads the left end of the scale, where the lowest value of balance shows this
         // colour unmixed.
         scale->GetLook().SetLowColor({20, 30, 120});
         scale->GetLook().SetHighColor({255, 80, 40});
         scale->SetSize({160, 16});
         return scale;
     },
     true, CProbe{{0, 8}, {20, 30, 120}}},
    {"image-group-box",
     [](CModels&) -> Widget {
         auto box = std::make_unique<CGUIImageGroupBox>();
         using Box = CImageGroupBoxGraphics;
         const auto corner = [](bool right, bool bottom) {
             return MakeImage({6, 6}, [=](int x, int y) -> Pixel {
                 // h and v are distances from the corner's inner pixel, so one formula serves all
                 // four corners. At the top left, {0, 0} gives 25 + 25 = 50 and stays transparent,
                 // {5, 0} gives 25 and is edge, and {5, 1} gives 16 and is panel. The dark arc
                 // therefore meets the dark line of the neighbouring side without a step.
                 const int h = right ? x : 5 - x;
                 const int v = bottom ? y : 5 - y;
                 if (h * h + v * v > 30) return {};
                 return h * h + v * v > 20 ? kEdge : kPanel;
             });
         };
         // The corners need alpha, because they are transparent outside the arc. The sides and the
         // centre are opaque.
         box->GetLook().SetAlphaImage(Box::kTopLeft, *corner(false, false));
         box->GetLook().SetAlphaImage(Box::kTopRight, *corner(true, false));
         box->GetLook().SetAlphaImage(Box::kBottomLeft, *corner(false, true));
         box->GetLook().SetAlphaImage(Box::kBottomRight, *corner(true, true));
         // A side is drawn from an image one pixel long, dark only at its outer end. The box has
         // to cover its whole side with it, which the probe halfway along the top confirms.
         const auto edge = [](C2DSize size, C2DPoint outer) {
             return MakeImage(size, [=](int x, int y) -> Pixel { return C2DPoint{x, y} == outer ? kEdge : kPanel; });
         };
         box->GetLook().SetImage(Box::kTop, *edge({1, 6}, {0, 0}));
         box->GetLook().SetImage(Box::kBottom, *edge({1, 6}, {0, 5}));
         box->GetLook().SetImage(Box::kLeft, *edge({6, 1}, {0, 0}));
         box->GetLook().SetImage(Box::kRight, *edge({6, 1}, {5, 0}));
         box->GetLook().SetImage(Box::kCenter, *MakeImage({1, 1}, [](int, int) -> Pixel { return kPanel; }));
         box->SetSize({160, 90});
         return box;
     },
     true, CProbe{{80, 0}, kEdge}},
    {"string-viewer",
     [](CModels& m) -> Widget {
         auto label = std::make_unique<CGUIStringViewer>(m.title);
         label->GetLook().SetColor(kLabel);
         return label;
     }},
    {"param-text", [](CModels& m) -> Widget { return std::make_unique<CGUIParamTextWidget>(m.width); }},
    {"editable-string",
     [](CModels& m) -> Widget {
         auto field = std::make_unique<CGUIStringEditableViewer>(m.preset);
         field->GetLook().SetColor(kLabel);
         return field;
     }},
    {"text-control", [](CModels& m) -> Widget { return std::make_unique<CGUIParamTextControl>(m.gain, false); }},
    {"knob",
     [](CModels& m) -> Widget {
         auto knob = std::make_unique<CGUIImageParamKnob>(m.level);
         // Must agree with the number of frames in the strip below. For 0.6 the frame is near 0.6
         // * 63 = 37.8, which turns the pointer about 28 degrees to the right.
         knob->SetImagesCount(kKnobFrames);
         FillStates(knob->GetLook().GetDrawer().GetCatalog(), *MakeStrip({48, 48}, kKnobFrames, PaintKnob));
         // The scene sets no size itself; the widget gets it from its images, so they have to be
         // in place before this call.
         knob->GetLook().UpdateSize();
         return knob;
     },
     true,
     // At 0.6 the pointer stands a little right of the top.
     CProbe{{29, 12}, kPointer}},
    {"slider",
     [](CModels& m) -> Widget {
         auto slider = std::make_unique<CSkinLinearParamSlider>(m.level);
         auto& look = slider->GetLook();
         const auto groove = [](CRGBColor color) {
             return MakeImage({6, 120}, [=](int x, int) -> Pixel { return x == 0 || x == 5 ? kEdge : color; });
         };
         FillStates(look.GetTrack().GetPlainImages(), *groove({28, 30, 36}));
         FillStates(look.GetTrack().GetSelectedImages(), *groove({70, 140, 230}));
         // The thumb is 28 wide over a groove of 6, and a dark line crosses its middle in rows 6
         // and 7. The probe has to miss that line.
         FillStates(look.GetThumbImages(),
                    *MakeImage({28, 14}, [](int, int y) -> Pixel { return y == 6 || y == 7 ? kEdge : kThumb; }));
         look.UpdateSize();
         return slider;
     },
     true, CProbe{{2, 50}, kThumb}},
    {"image-meter",
     [](CModels& m) -> Widget {
         auto meter = std::make_unique<CGUIImageParamMeter>(m.level);
         auto& look = meter->GetLook();
         look.SetImagesCount(kMeterFrames);
         auto& catalog = look.GetDrawer().GetCatalog();
         // The two strips differ only in their lit segments, coloured when active and grey when
         // not. A green probe therefore also shows that the meter drew its active state.
         catalog.SetImage(InactiveWidget::kActive, *MakeStrip({12, 62}, kMeterFrames, [](int f, int x, int y) {
                              return PaintSegments(f, x, y, true);
                          }));
         catalog.SetImage(InactiveWidget::kInactive, *MakeStrip({12, 62}, kMeterFrames, [](int f, int x, int y) {
                              return PaintSegments(f, x, y, false);
                          }));
         look.UpdateSize();
         return meter;
     },
     true,
     // Six of ten segments are lit: the sixth from the bottom, not the seventh.
     CProbe{{5, 29}, kLit}},
    {"linear-meter",
     [](CModels& m) -> Widget {
         auto meter = std::make_unique<CGUIImageParamLinearMeter>(m.level);
         auto& track = meter->GetLook().GetTrack();
         // The plain track has no segment lit and the selected track has all ten. At 0.6 the
         // selected part covers about 37 of the 62 rows, counted from the bottom, so row 30 lies
         // within it.
         FillStates(track.GetPlainImages(),
                    *MakeStrip({12, 62}, 1, [](int, int x, int y) { return PaintSegments(0, x, y, true); }));
         FillStates(track.GetSelectedImages(),
                    *MakeStrip({12, 62}, 1, [](int, int x, int y) { return PaintSegments(10, x, y, true); }));
         meter->GetLook().UpdateSize();
         return meter;
     },
     true, CProbe{{5, 30}, kLit}},
    {"param-button",
     [](CModels& m) -> Widget {
         auto button = std::make_unique<CGUIImageParamButton>(m.mode);
         button->SetImagesCount(3);
         FillStates(button->GetLook().GetDrawer().GetCatalog(),
                    *MakeStrip({40, 24}, 3, [](int f, int x, int y) { return PaintLamps(f, x, y); }));
         button->GetLook().UpdateSize();
         return button;
     },
     true,
     // The middle one of three positions lights two lamps.
     CProbe{{20, 12}, kLit}},
    {"toggle-switch",
     [](CModels& m) -> Widget {
         auto toggle = std::make_unique<CGUIImageParamToggleSwitch>(m.onOff);
         auto& catalog = toggle->GetLook().GetDrawer().GetCatalog();
         // The dark lamp goes to each state first and the lit one then replaces it for the pushed
         // state. In the other order the lit lamp would be overwritten.
         FillStates(catalog, *MakeImage({18, 24}, [](int x, int y) { return PaintLamps(-1, x, y, 18); }));
         catalog.SetImage(PushableWidget::kPushed,
                          *MakeImage({18, 24}, [](int x, int y) { return PaintLamps(0, x, y, 18); }));
         toggle->GetLook().UpdateSize();
         return toggle;
     },
     true, CProbe{{8, 12}, kUnlit}},
    {"action-button",
     [](CModels& m) -> Widget {
         auto button = std::make_unique<CGUIImageActionButton>(m.action);
         // A ring on a box.
         FillStates(button->GetLook().GetDrawer().GetCatalog(), *MakeImage({24, 24}, [](int x, int y) {
                        // The image is 24 pixels wide, so 11.5 is its centre, and the ring is
                        // about 2.5 pixels thick.
                        const float radius = std::hypot(static_cast<float>(x) - 11.5f, static_cast<float>(y) - 11.5f);
                        return radius > 5 && radius < 7.5f ? Pixel(kLabel) : PaintBox({24, 24}, x, y);
                    }));
         button->GetLook().UpdateSize();
         return button;
     }},
    {"menu-button",
     [](CModels& m) -> Widget {
         auto button = std::make_unique<CGUIImageParamDropDownList>(m.mode);
         // A box with a triangle that points down at its right end.
         FillStates(
             button->GetLook().GetDrawer().GetCatalog(), *MakeImage({80, 20}, [](int x, int y) {
                 // The triangle's first row is 9 pixels wide, from 66 to 74. Each further row
                 // loses one pixel at either side, until the fifth is a single pixel at 70.
                 const int row = y - 8;
                 return row >= 0 && row < 5 && std::abs(x - 70) <= 4 - row ? Pixel(kLabel) : PaintBox({80, 20}, x, y);
             }));
         button->GetLook().UpdateSize();
         return button;
     },
     true, CProbe{{70, 10}, kLabel}},
    {"joystick",
     [](CModels& m) -> Widget {
         auto joystick = std::make_unique<CGUIImageParamJoystick>(m.x, m.y, m.z);
         // The margin is half the thumb's 18 pixels, so the thumb can just touch the edges and
         // travels 120 - 18 = 102. Its centre lies at 9 + 0.7 * 102 = 80.4 across and 9 + 0.75 *
         // 102 = 85.5 down.
         joystick->GetLook().SetHorizontalMargin(9);
         joystick->GetLook().SetVerticalMargin(9);
         FillStates(joystick->GetLook().GetThumbImages(), *MakeImage({18, 18}, [](int x, int y) -> Pixel {
                        const float radius = std::hypot(static_cast<float>(x) - 8.5f, static_cast<float>(y) - 8.5f);
                        if (radius > 9) return {};
                        return radius > 7.5f ? kEdge : kThumb;
                    }));
         joystick->SetSize({120, 120});
         return joystick;
     },
     true,
     // The thumb's centre lies at 0.7 of the travel from the left and 0.25 from the bottom.
     CProbe{{80, 85}, kThumb}},
    {"zoom-selector",
     [](CModels& m) -> Widget {
         // Both axes share one zoom and one offset parameter. That is enough for a picture, since
         // no input arrives that would write to them.
         auto selector = std::make_unique<CGUIXYZoomSelector>(m.x, m.y, m.zoom, m.offset, m.zoom, m.offset);
         selector->SetSize({160, 100});
         // Set directly in place of a drag, so that there is an outline to draw. The probe reads
         // its top left corner.
         selector->GetLook().SetSelection({40, 20, 60, 40});
         return selector;
     },
     true, CProbe{{40, 20}, Graphics::kWhite}},
    {"scratch-pad",
     [](CModels& m) -> Widget {
         // Like the pad in the next scene, this one only takes input and paints nothing, which the
         // test verifies.
         auto pad = std::make_unique<CParamScratchPad>(m.x, m.y, m.z);
         pad->SetSize({120, 80});
         return pad;
     },
     false},
    {"xy-pad",
     [](CModels& m) -> Widget {
         auto pad = std::make_unique<CGUIParamMouseCoordinates>(m.x, m.y);
         pad->SetSize({120, 80});
         return pad;
     },
     false},
};

/// Beside the test program, in a folder of the layer's name.
std::filesystem::path GetPicturesFolder() {
    // Starting from the program's own path makes the folder independent of the working directory.
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path() / "widgets";
}

TEST(Pictures, EachWidgetDrawsInsideItsAreaAndIsSaved) {
    // The strip of backdrop around the widget is where any painting outside its area would show
    // up.
    constexpr int kMargin = 8;
    const std::filesystem::path folder = GetPicturesFolder();
    std::filesystem::create_directories(folder);
    // Declared outside the loop, so each widget is gone before the models that it refers to.
    CModels models;
    for (const CScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const Widget widget = scene.make(models);
        const C2DSize size = widget->GetSize();
        // A failure here ends the whole test, later scenes included, whereas the checks further
        // down let the loop go on.
        ASSERT_FALSE(size.IsEmpty());

        // The region that a parent would give, on a surface that does not clip to it.
        CCanvas canvas(size.width + 2 * kMargin, size.height + 2 * kMargin);
        canvas.Fill(kBackdrop);
        // From here the widget draws in its own coordinates, while the canvas is still read with
        // the margin included. That is why the probe's point is shifted below.
        canvas.GetSurface().OffsetOrigin({kMargin, kMargin});
        const Graphics::CSimple2DRegion region{C2DRectangle(size)};
        widget->GetGraphics().Draw(canvas.GetSurface(), &region);
        // Saved before the pixels are checked, so a widget that fails still leaves its picture to
        // look at.
        EXPECT_TRUE(SavePng((folder / (std::string(scene.name) + ".png")).string(), canvas.GetBitmap()));

        const C2DRectangle painted = canvas.GetPaintedBounds(kBackdrop);
        if (!scene.visible) {
            EXPECT_TRUE(painted.IsEmpty());
            continue;
        }
        EXPECT_FALSE(painted.IsEmpty());
        // Cutting the painted bounds to the widget's area must leave them as they are; one stray
        // pixel in the margin would make them larger than the cut.
        EXPECT_EQ(IntersectRectangles(painted, {{kMargin, kMargin}, size}), painted);
        if (scene.probe) {
            const C2DPoint point = scene.probe->point + C2DPoint{kMargin, kMargin};
            const CRGBColor color = canvas.GetColor(point.x, point.y);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
            EXPECT_TRUE(near(color.red, scene.probe->color.red) && near(color.green, scene.probe->color.green) &&
                        near(color.blue, scene.probe->color.blue))
                << testing::PrintToString(color);
        }
    }
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
