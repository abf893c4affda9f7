#pragma once

#include "Quarn/DataModel/GUIWidgets/Knobs/LinearDrawer.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/Graphics/ImageDrawers.h"

namespace Quarn::DataModel::GUIWidgets {

/// A track with an optional thumb, whose centre runs along the track's centre line from margin to margin. It is as much
/// larger than the track as the thumb overhangs it. Set the geometry, fill the catalogs, then call `UpdateSize`.
class CBaseLinearGraphics : public Graphics::C2DGraphicsBase {
public:
    /// For a coordinate of a centre: the middle of the image.
    static constexpr int kAutomaticCenter = -1;

    /// Holds the orientation, the margins and two of the catalogs.
    CMultiBitmapLinearDrawer& GetTrack() { return m_track; }
    Graphics::CImageCatalog& GetThumbImages() { return m_thumb.GetCatalog(); }
    /// Both are points of the respective image.
    void SetTrackCenter(const Core::C2DPoint& center) { m_trackCenter = center; }
    void SetThumbCenter(const Core::C2DPoint& center) { m_thumbCenter = center; }

    /// What it takes to show the track, at its present length, and the thumb at both ends.
    Core::C2DSize GetNaturalSize() const;
    /// Sizes the track and the thumb by their images, and takes the natural size.
    void UpdateSize();
    /// Changes the track's length, but not its thickness.
    void SetSize(const Core::C2DSize& size) override;

    bool IsOnThumb(const Core::C2DPoint& point) const { return m_thumb.HitTest(point - GetThumbPosition()); }
    /// The position on the travel that lies level with a point; outside [0, 1] beyond its ends.
    float GetPositionAt(const Core::C2DPoint& point) const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

protected:
    /// The viewer must outlive this object.
    CBaseLinearGraphics(const Controls::IParamViewer& viewer, int imagesCount);

    void SetImageIndex(int index);

private:
    struct CGeometry;

    CGeometry GetGeometry() const;
    Core::C2DPoint GetTrackOrigin() const;
    Core::C2DPoint GetThumbPosition() const;
    void FollowViewer();

    const Controls::IParamViewer& m_viewer;
    Core::C2DPoint m_trackCenter{kAutomaticCenter, kAutomaticCenter};
    Core::C2DPoint m_thumbCenter{kAutomaticCenter, kAutomaticCenter};
    CMultiBitmapLinearDrawer m_track;
    Graphics::CMultiImageDrawer m_thumb;
    // Whatever changes the track also moves or changes the thumb.
    Core::TScopedArgListener<const Core::C2DRectangle&> m_trackListener{
        m_track.GetInvalidateEvent(), [this](const Core::C2DRectangle&) { Invalidate(); }};
    Core::CScopedListener m_positionListener{m_viewer.GetNormalizedValueChangedEvent(), [this] { FollowViewer(); }};
    Core::CScopedListener m_reverseListener{m_viewer.GetReverseEventProvider(), [this] { FollowViewer(); }};
};

/// Has images for the first `N` states of a light widget; the last of them serves the other states too.
template <int N>
class TGUISkinParamLinearMeterGraphics : public CBaseLinearGraphics {
public:
    TGUISkinParamLinearMeterGraphics(const Controls::IParamViewer& viewer, const IConstWidgetState& state)
        : CBaseLinearGraphics(viewer, N), m_state(state) {
        FollowState();
    }

private:
    void FollowState() { SetImageIndex(std::min(static_cast<int>(m_state.GetValue()), N - 1)); }

    const IConstWidgetState& m_state;
    Core::CScopedListener m_stateListener{m_state.GetValueChangedEvent(), [this] { FollowState(); }};
};

/// Disabled, normal, focused and mouse over: a slider has no pushed look.
using CSkinParamLinearSliderGraphics = TGUISkinParamLinearMeterGraphics<PushableWidget::kPushed>;
using CGUIImageParamLinearMeterGraphics = TGUISkinParamLinearMeterGraphics<InactiveWidget::kStatesCount>;

}  // namespace Quarn::DataModel::GUIWidgets
