#pragma once

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/DataModel/GUIWidgets/Rounding.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// Whether the frames of a strip run from top to bottom, as they do at first, or from left to right.
enum class EImageOrientation { Vertical, Horizontal };

/// Shows the frame nearest to a position, from the strip that belongs to a state. The viewer and the state must outlive
/// it. Set the count and the orientation, fill the drawer's catalog, then call `UpdateSize`.
template <class State, int StatesCount>
class TFilmStripGraphics : public TDrawerGraphics<Graphics::CMultiFilmStripDrawer> {
public:
    static constexpr int kDefaultImagesCount = 2;

    TFilmStripGraphics(const Controls::IParamViewer& viewer, const Core::TIConstValue<State>& state)
        : m_viewer(viewer), m_state(state) {
        m_drawer.GetCatalog().SetCount(StatesCount);
        SetImagesCount(kDefaultImagesCount);
    }

    /// The frames in each strip. Below 1 counts as 1.
    void SetImagesCount(int count) {
        m_drawer.SetFrameCount(count);
        Update();
    }
    int GetImagesCount() const { return m_drawer.GetFrameCount(); }
    void SetImageOrientation(EImageOrientation orientation) {
        m_drawer.SetVertical(orientation == EImageOrientation::Vertical);
    }

    /// The drawer tests its frame, which may reach beyond a smaller widget: a pressed button would then not notice the
    /// pointer leave.
    bool HitTest(const Core::C2DPoint& point) const override {
        return GetBounds().Contains(point) && m_drawer.HitTest(point);
    }

private:
    void Update() {
        m_drawer.SetFrameIndex(PositionToIndex(m_viewer.GetNormalizedValue(), GetImagesCount() - 1));
        m_drawer.SetImageIndex(m_state.GetValue());
    }

    const Controls::IParamViewer& m_viewer;
    const Core::TIConstValue<State>& m_state;
    Core::CScopedListener m_positionListener{m_viewer.GetNormalizedValueChangedEvent(), [this] { Update(); }};
    Core::CScopedListener m_stateListener{m_state.GetValueChangedEvent(), [this] { Update(); }};
};

using CParamKnobGraphics = TFilmStripGraphics<PushableWidget::EStateValue, PushableWidget::kStatesCount>;
using CGUIImageParamMeterGraphics = TFilmStripGraphics<InactiveWidget::EStateValue, InactiveWidget::kStatesCount>;

/// Adds the settings of a film strip to a `TParamWidget` of `CParamKnobGraphics`.
template <class Widget>
class TFilmStripWidget : public Widget {
public:
    explicit TFilmStripWidget(IParam& param) : Widget(param) {
        SetImagesCount(CParamKnobGraphics::kDefaultImagesCount);
    }

    /// Also gives the control one position for each frame.
    void SetImagesCount(int count) {
        this->GetLook().SetImagesCount(count);
        this->GetControl().SetPositionsCount(this->GetLook().GetImagesCount());
    }
    void SetImageOrientation(EImageOrientation orientation) { this->GetLook().SetImageOrientation(orientation); }
};

}  // namespace Quarn::DataModel::GUIWidgets
