/*
 * Lays a thumb image over a track and derives their places from one geometry, measured along and
 * across the track, so that both orientations share the same arithmetic. A change in the viewer
 * goes to the track first, and the thumb's place then follows from the fraction that the track
 * holds. SetSize takes the thumb's overhang off the requested length and gives the rest to the
 * track, whose inner length in turn bounds the travel.
 */
#include "Quarn/DataModel/GUIWidgets/Knobs/LinearGraphics.h"

#include <algorithm>
#include <cstdint>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

/// A point or a size, measured along the track and across it. It is wide, since skins choose the numbers freely.
struct CTrackVector {
    std::int64_t along;
    std::int64_t across;
};

// The structured binding lets points and sizes share this body, as long as both declare the
// horizontal member first.
template <class PointOrSize>
CTrackVector ToTrack(const PointOrSize& value, bool horizontal) {
    const auto [x, y] = value;
    return horizontal ? CTrackVector{x, y} : CTrackVector{y, x};
}

template <class PointOrSize>
PointOrSize FromTrack(const CTrackVector& value, bool horizontal) {
    const int along = Core::ToCoordinate(value.along);
    const int across = Core::ToCoordinate(value.across);
    return horizontal ? PointOrSize{along, across} : PointOrSize{across, along};
}

// An even length has its middle rounded down: 21 gives 10, and 20 gives 9. An empty image gives 0,
// because -1 / 2 is cut towards zero.
C2DPoint ResolveCenter(const C2DPoint& center, const C2DSize& size) {
    const auto resolve = [](int coordinate, int length) {
        return coordinate == CBaseLinearGraphics::kAutomaticCenter ? (length - 1) / 2 : coordinate;
    };
    return {resolve(center.x, size.width), resolve(center.y, size.height)};
}

}  // namespace

struct CBaseLinearGraphics::CGeometry {
    bool horizontal;
    CTrackVector track;
    CTrackVector thumb;
    CTrackVector trackCenter;
    CTrackVector thumbCenter;
    std::int64_t leadingMargin;
    std::int64_t trailingMargin;

    /// Where the two centres meet, across the track.
    std::int64_t GetCenterLine() const { return std::max(thumbCenter.across, trackCenter.across); }
    // How far the thumb sticks out before the track at the start of the travel. A thumb centre at
    // 10 and a margin of 4 give 6, so the travel starts at pixel 10.
    std::int64_t GetLeadingOverhang() const { return std::max<std::int64_t>(thumbCenter.along - leadingMargin, 0); }
    /// The first pixel of the travel, from the left or the top.
    std::int64_t GetTravelStart() const { return GetLeadingOverhang() + leadingMargin; }

    /// At both ends together.
    std::int64_t GetOverhang() const {
        if (thumb.along == 0) return 0;
        // A thumb 21 long with its centre at 10 and a trailing margin of 4 sticks out by 21 - 1 -
        // 10 - 4 = 6 here, which makes 12 with the 6 at the other end.
        return GetLeadingOverhang() + std::max<std::int64_t>(thumb.along - 1 - thumbCenter.along - trailingMargin, 0);
    }
};

CBaseLinearGraphics::CBaseLinearGraphics(const Controls::IParamViewer& viewer, int imagesCount)
    : m_viewer(viewer), m_track(imagesCount) {
    GetThumbImages().SetCount(imagesCount);
    FollowViewer();
}

// The old thumb position has to be read before the track is touched, since GetThumbPosition works
// from the track's fraction.
void CBaseLinearGraphics::FollowViewer() {
    // The track repaints all of this when what it shows changes, but the thumb may move a pixel while it does not.
    const C2DPoint thumb = GetThumbPosition();
    bool repainted = false;
    const Core::TScopedArgListener<const C2DRectangle&> trackListener(m_track.GetInvalidateEvent(),
                                                                      [&](const C2DRectangle&) { repainted = true; });
    m_track.SetFraction(m_viewer.GetNormalizedValue());
    m_track.SetReversed(m_viewer.IsReverse());
    const bool thumbMoved = !m_thumb.GetMaxImageSize().IsEmpty() && GetThumbPosition() != thumb;
    if (thumbMoved && !repainted) Invalidate();
}

void CBaseLinearGraphics::SetImageIndex(int index) {
    m_thumb.SetImageIndex(index);
    m_track.SetImageIndex(index);
}

CBaseLinearGraphics::CGeometry CBaseLinearGraphics::GetGeometry() const {
    const bool horizontal = m_track.IsHorizontal();
    const C2DSize track = m_track.GetSize();
    const C2DSize thumb = m_thumb.GetMaxImageSize();
    return {.horizontal = horizontal,
            .track = ToTrack(track, horizontal),
            .thumb = ToTrack(thumb, horizontal),
            .trackCenter = ToTrack(ResolveCenter(m_trackCenter, track), horizontal),
            .thumbCenter = ToTrack(ResolveCenter(m_thumbCenter, thumb), horizontal),
            .leadingMargin = m_track.GetLeadingMargin(),
            .trailingMargin = m_track.GetTrailingMargin()};
}

C2DPoint CBaseLinearGraphics::GetTrackOrigin() const {
    const CGeometry geometry = GetGeometry();
    return FromTrack<C2DPoint>({geometry.GetLeadingOverhang(), geometry.GetCenterLine() - geometry.trackCenter.across},
                               geometry.horizontal);
}

C2DPoint CBaseLinearGraphics::GetThumbPosition() const {
    const CGeometry geometry = GetGeometry();
    // Screen coordinates grow downwards, while a vertical track has position 1 at its top.
    const float fraction = geometry.horizontal ? m_track.GetFraction() : 1 - m_track.GetFraction();
    // The last index is one less than the length; a travel of zero or negative length leaves only
    // index 0.
    const int pixel = PositionToIndex(fraction, std::max(m_track.GetInnerLength(), 1) - 1);
    return FromTrack<C2DPoint>({geometry.GetTravelStart() + pixel - geometry.thumbCenter.along,
                                geometry.GetCenterLine() - geometry.thumbCenter.across},
                               geometry.horizontal);
}

float CBaseLinearGraphics::GetPositionAt(const C2DPoint& point) const {
    const int length = m_track.GetInnerLength();
    if (length <= 0) return 0;
    const CGeometry geometry = GetGeometry();
    const std::int64_t pixel = ToTrack(point, geometry.horizontal).along - geometry.GetTravelStart();
    const float fraction = IndexToPosition(Core::ToCoordinate(pixel), length);
    return geometry.horizontal ? fraction : 1 - fraction;
}

C2DSize CBaseLinearGraphics::GetNaturalSize() const {
    const CGeometry geometry = GetGeometry();
    const std::int64_t beyondCenterLine = std::max(geometry.track.across - geometry.trackCenter.across,
                                                   geometry.thumb.across - geometry.thumbCenter.across);
    return FromTrack<C2DSize>(
        {geometry.track.along + geometry.GetOverhang(), geometry.GetCenterLine() + beyondCenterLine},
        geometry.horizontal);
}

// Both are measured first, as the natural size is built from them. SetSize then takes off the
// overhang that GetNaturalSize added, which leaves the track its length.
void CBaseLinearGraphics::UpdateSize() {
    m_track.UpdateSize();
    m_thumb.UpdateSize();
    SetSize(GetNaturalSize());
}

void CBaseLinearGraphics::SetSize(const C2DSize& size) {
    const CGeometry geometry = GetGeometry();
    const std::int64_t length = ToTrack(size, geometry.horizontal).along - geometry.GetOverhang();
    // A size shorter than the overhang gives a track of length 0, not a negative one.
    m_track.SetSize(
        FromTrack<C2DSize>({std::max<std::int64_t>(length, 0), geometry.track.across}, geometry.horizontal));
    C2DGraphicsBase::SetSize(size);
}

void CBaseLinearGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    const Graphics::CScopedSurfaceState state(surface);
    const C2DPoint trackOrigin = GetTrackOrigin();
    const Graphics::CSimple2DRegion trackClip(GetPaintRect(clip).MovedBy(-trackOrigin));
    surface.OffsetOrigin(trackOrigin);
    m_track.Draw(surface, &trackClip);
    // The origin already lies at the track, so only the difference is added.
    surface.OffsetOrigin(GetThumbPosition() - trackOrigin);
    m_thumb.Draw(surface, nullptr);
}

bool CBaseLinearGraphics::HitTest(const C2DPoint& point) const {
    return m_track.HitTest(point - GetTrackOrigin()) || IsOnThumb(point);
}

// Even an opaque track leaves gaps if the thumb overhangs it or if this object was given a size
// larger than the track.
bool CBaseLinearGraphics::IsTransparent() const {
    const C2DSize track = m_track.GetSize();
    const auto exceedsTrack = [&](const C2DSize& size) {
        return size.width > track.width || size.height > track.height;
    };
    return m_track.IsTransparent() || exceedsTrack(GetNaturalSize()) || exceedsTrack(GetSize());
}

}  // namespace Quarn::DataModel::GUIWidgets
