#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/Objects/CaptureParam.h"
#include "Quarn/Graphics/TextDrawer.h"

namespace Quarn::DataModel::GUIWidgets {

/// Writes the value of each position of an axis, where a grid on that axis has its lines. The axis must outlive it.
/// [GUI thread]
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CGUIRulerGraphics(const Controls::IParamViewerConfig& axis);

    /// Makes the labels' texts. Changing it asks for no repaint.
    Objects::CParamDataToText& GetConverter() { return m_labelText.GetConverter(); }

    /// A vertical ruler runs upwards, with its labels along its right edge.
    void SetVertical(bool vertical) { SetAppearance(m_vertical, vertical); }
    /// The pixels that stay free at both ends of the axis.
    void SetMargin(int margin) { SetAppearance(m_margin, margin); }
    /// Whether a label has its middle at its position, or else its left or top edge.
    void SetCentered(bool centered) { SetAppearance(m_centered, centered); }
    void SetTextColor(const Graphics::CRGBColor& color);
    /// Keeps a clone.
    void SetFont(const Graphics::IFont& font);
    /// Takes the height of a label, unless that is 0.
    void FitHeightToText();

    /// Makes and draws only the labels that may show on what the surface lets it change.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return true; }

    /// The positions whose pixels the latest paint computed: its work, which follows what the window shows of the
    /// ruler.
    std::int64_t GetVisitedPositions() const { return m_visitedPositions; }
    /// The labels whose text and size the latest paint made.
    int GetMadeLabels() const { return m_madeLabels; }

    /// A ruler up to this long decides which labels it draws along all its length, so that a part painted alone shows
    /// the labels of the whole: four times a full-HD display's width. A longer one decides among the labels within a
    /// few labels' length of what is painted, so that its work follows that, and a part of it may be labelled
    /// otherwise than the whole where its labels crowd.
    static constexpr int kMaxWholeLength = 4 * 1920;

private:
    struct SPositions {
        /// In the order of drawing: the origin, then those towards 1 from `towardsOne`, then those towards 0 from
        /// `towardsZero`.
        std::vector<float> values;
        std::size_t towardsOne = 0;
        std::size_t towardsZero = 0;
    };
    /// A label that is drawn: its position, where its box starts and ends along the axis, its top-left corner and its
    /// height.
    struct SLabel {
        std::size_t index = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
        Core::C2DPoint corner;
        int height = 0;
    };

    /// Only those whose labels start at the `wanted` pixels along the axis are kept.
    SPositions GetLabelPositions(float origin, float spacing, const std::pair<int, int>& wanted) const;
    /// The positions of one direction, by repeated addition as they have always been placed, or, for an axis of more
    /// positions than are worth walking, computed from their number and only at the `wanted` pixels. `keep` takes a
    /// wanted position and answers its index, or none.
    template <class Keep>
    void AddLabelPositions(std::vector<float>& positions, std::optional<std::size_t> originIndex, float origin,
                           float step, float spacing, const std::pair<int, int>& wanted, Keep keep) const;
    /// The labels that can be read, in the order of drawing. A label is left out where its box along the axis meets
    /// that of one kept before it: the origin's first, then in each direction from its far end inwards, so that both
    /// ends, which have always been drawn over their neighbours, stay. Labels are made only where that may be
    /// undecided: not one whose start lies under a kept box, nor, after one that meets a kept box, those that one as
    /// large would meet.
    std::vector<SLabel> FindReadableLabels(const SPositions& positions, int lift);
    /// Where a label's box starts along the axis, from the top for a vertical ruler, before its size is known; the box
    /// holds it unless it is empty.
    std::int64_t GetAnchor(float position, int lift) const;
    bool IsWanted(float position, const std::pair<int, int>& wanted) const;
    /// The pixels between the start of the axis, inside the margin, and a position.
    int GetDistance(float position) const;
    /// The pixels along the axis, from the top for a vertical ruler, that the surface lets a paint change, from the
    /// first to past the last.
    std::pair<int, int> GetVisibleSpan(const Graphics::IDrawSurface& surface) const;
    /// Makes the label of a position and finds its box.
    SLabel MakeLabel(const SPositions& positions, std::size_t index, int lift);
    /// A label that would not touch the `visible` pixels is not drawn.
    void DrawLabel(Graphics::IDrawSurface& surface, float position, const SLabel& label,
                   const std::pair<int, int>& visible);

    const Controls::IParamViewerConfig& m_axis;
    bool m_vertical = false;
    bool m_centered = true;
    int m_margin = 0;
    Objects::CCaptureParam m_labelValue;  // that of each label in turn, while drawing
    Controls::CParamTextViewer m_labelText{m_labelValue};
    Graphics::CTextDrawer m_label{m_labelText};
    Core::CScopedListener m_axisListener;
    mutable std::int64_t m_visitedPositions = 0;
    int m_madeLabels = 0;
};

class CXCurveRulerGraphics : public CGUIRulerGraphics {
public:
    explicit CXCurveRulerGraphics(const Controls::ICurveViewer& viewer) : CGUIRulerGraphics(viewer.GetConstXConfig()) {}
};

class CYCurveRulerGraphics : public CGUIRulerGraphics {
public:
    explicit CYCurveRulerGraphics(const Controls::ICurveViewer& viewer) : CGUIRulerGraphics(viewer.GetConstYConfig()) {
        SetVertical(true);
    }
};

class CGUIRuler : public TViewerWidget<Controls::CParamViewerConfig, CGUIRulerGraphics> {
public:
    explicit CGUIRuler(const Objects::IConstParamInfo& info) : TViewerWidget(info) {}
};

/// These two label a graph of the same curve with the same axis settings.
class CGUIXCurveRuler : public TViewerWidget<Controls::CCurveViewer, CXCurveRulerGraphics> {
public:
    explicit CGUIXCurveRuler(const IConstCurve& curve) : TViewerWidget(curve) {}
};

class CGUIYCurveRuler : public TViewerWidget<Controls::CCurveViewer, CYCurveRulerGraphics> {
public:
    explicit CGUIYCurveRuler(const IConstCurve& curve) : TViewerWidget(curve) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
