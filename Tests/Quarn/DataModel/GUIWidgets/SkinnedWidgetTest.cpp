/*
 * Draws skinned widgets in a light host and reads single pixels back to learn which state's image
 * is on top, then checks hit testing on a widget whose look draws nothing. Both tests build their
 * widget from one small template that joins a look to a parameter.
 */
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"

#include <gtest/gtest.h>

#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/Graphics/EmptyGraphics.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;

template <class Look>
class TPlainWidget : public TParamWidget<Look> {
public:
    explicit TPlainWidget(IParam& param) : TParamWidget<Look>(param) {}
};

TEST(SkinnedWidget, ShowsTheImageOfItsMostImportantState) {
    CTestParam param;
    CLightHost host;
    auto& widget = host.Emplace<TPlainWidget<CPushableImageWidgetGraphics>>({10, 10}, param);
    const CInactiveWidgetState activity(widget);
    auto& catalog = widget.GetLook().GetDrawer().GetCatalog();
    catalog.SetImage(PushableWidget::kNormal, *MakeSolidImage({8, 8}, 0xFFFFFFFF));
    catalog.SetImage(PushableWidget::kFocused, *MakeSolidImage({8, 8}, 0xFFFF0000));
    catalog.SetImage(PushableWidget::kMouseOver, *MakeSolidImage({8, 9}, 0xFF00FF00));
    catalog.SetImage(PushableWidget::kPushed, *MakeSolidImage({12, 8}, 0xFF0000FF));
    // The size takes the largest width and the largest height over the images: 12 from the pushed
    // one and 9 from the mouse-over one.
    widget.GetLook().UpdateSize();
    EXPECT_EQ(widget.GetSize(), (Core::C2DSize{12, 9}));
    // In host coordinates; the widget starts at (10, 10), so this is its own pixel (4, 4), which
    // all four images cover.
    const Core::C2DPoint inside{14, 14};

    EXPECT_EQ(host.GetColor(inside), Graphics::kWhite);
    host.mouse.MoveTo(inside);
    EXPECT_EQ(host.GetColor(inside), kGreen);
    // Red rather than white here means that the widget still has the focus after the mouse has
    // left.
    host.mouse.MoveTo({50, 50});
    EXPECT_EQ(host.GetColor(inside), kRed);
    widget.GetPushableState().SetPushed(true);
    EXPECT_EQ(host.GetColor(inside), kBlue);

    // Disabling hides the picture but keeps the pushed state, so blue comes back without another
    // SetPushed.
    widget.Enable(false);
    EXPECT_EQ(host.GetColor(inside), Graphics::kBlack);
    EXPECT_EQ(activity.GetValue(), InactiveWidget::kInactive);
    widget.Enable(true);
    EXPECT_EQ(host.GetColor(inside), kBlue);
    EXPECT_EQ(activity.GetValue(), InactiveWidget::kActive);
}

TEST(SkinnedWidget, AnInvisibleOneIsHitInItsRectangle) {
    CTestParam param;
    TPlainWidget<Graphics::C2DEmptyGraphics> widget(param);
    widget.SetSize({40, 20});
    EXPECT_TRUE(widget.HitTest({0, 0}) && widget.HitTest({39, 19}));
    // The right and bottom edges are exclusive: with a size of 40 by 20, x = 40 and y = 20 are
    // already outside.
    EXPECT_FALSE(widget.HitTest({40, 0}) || widget.HitTest({-1, 5}) || widget.HitTest({5, 20}));
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
