#pragma once

#include <memory>

#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"
#include "Quarn/GUI/OpenGL/Object3D.h"

// Model objects as nodes of a 3D scene. Every coordinate is a position on an axis, so that without zoom a node fills
// the unit cube. Each frame reads the model anew, but for a surface's values while they stay what they were; the model
// objects must outlive the nodes. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

class C3DSurfaceMesh;
class C3DCurvePlan;
struct CMeshVertex;

/// A line whose x and y are the values of two curves, and whose z is the position at which they are read. A band of
/// half its opacity joins it to the line through the curves' defaults; where it would cost more than the frame's share,
/// the band is drawn in fewer segments than the line.
class C3DXYZCurves : public GUI::C3DObjectBase {
public:
    C3DXYZCurves(const IConstCurve& xCurve, const IConstCurve& yCurve);
    C3DXYZCurves(const C3DXYZCurves&) = delete;
    C3DXYZCurves& operator=(const C3DXYZCurves&) = delete;
    ~C3DXYZCurves() override;

    CCurvePair& GetViewer() { return m_curves; }
    void SetColor(const Graphics::CRGBColor& color) { SetAppearance(m_color, color); }
    /// The number of points. Below 2, nothing is drawn; beyond what the frame has room for, fewer.
    void SetPositionsCount(int count) { SetAppearance(m_positionsCount, count); }
    int GetPositionsCount() const { return m_positionsCount; }

protected:
    void DrawContent() override;
    GUI::C3DFrameCost CountWanted() const override;
    std::uint64_t CountBands(const GUI::C3DViewProjection& view) const override;

private:
    /// `count` points over the whole stretch; where they are fewer than the positions, each stands for those nearest
    /// to it, of which the curves are read at most `reads` times in all. Adds the reads made to `made`.
    std::vector<VMath::Vector3<float>> Sample(int count, std::uint64_t reads, std::uint64_t& made) const;
    /// The points and the band that the current frame lets the node draw, in `view` placed as the node is.
    C3DCurvePlan& Plan(const GUI::C3DViewProjection& view) const;

    CCurvePair m_curves;
    Graphics::CRGBColor m_color = Graphics::kBlack;
    int m_positionsCount = 1024;
    std::uint64_t m_changes = 0;                   // of the curves and their axes
    mutable std::unique_ptr<C3DCurvePlan> m_plan;  // never null
    Core::CScopedListener m_xListener;
    Core::CScopedListener m_yListener;
};

enum class E3DDrawStyle { Points, Wireframe, Solid };

/// A mesh over the positions of X and Y whose height is also its colour, from black to white at first.
class C3DColorSurface : public GUI::C3DObjectBase {
public:
    explicit C3DColorSurface(const IConstSurface& surface);
    C3DColorSurface(const C3DColorSurface&) = delete;
    C3DColorSurface& operator=(const C3DColorSurface&) = delete;
    ~C3DColorSurface() override;

    Controls::CSurfaceViewer& GetViewer() { return m_viewer; }
    void SetLowColor(const Graphics::CRGBColor& color) { SetAppearance(m_colors.start, Graphics::RGBToHSV(color)); }
    void SetHighColor(const Graphics::CRGBColor& color) { SetAppearance(m_colors.end, Graphics::RGBToHSV(color)); }
    /// A number without a name draws solid.
    void SetDrawStyle(E3DDrawStyle style) { SetAppearance(m_drawStyle, style); }
    E3DDrawStyle GetDrawStyle() const { return m_drawStyle; }

protected:
    void DrawContent() override;
    GUI::C3DFrameCost CountWanted() const override;
    /// A surface has no band; it tells the frame what filling it costs, which the frame grants it whole or not at all.
    std::uint64_t CountBands(const GUI::C3DViewProjection& view) const override;

private:
    struct CVertex {
        VMath::Vector3<float> point;
        Graphics::CRGBFloatColor color;
    };

    CVertex Sample(float x, float y) const;
    /// At a point of a coarser mesh, the greatest of the surface's values at the positions that the point stands for.
    CVertex SampleGreatest(float x, float y, const std::vector<float>& xs, const std::vector<float>& ys) const;
    /// The corners, column after column, of the mesh that the current frame lets the node draw, kept or read anew, and
    /// the corners of a column in `rows`; null when it draws none.
    std::vector<CMeshVertex>* PlanMesh(int& rows) const;

    Controls::CSurfaceViewer m_viewer;
    Graphics::CHSVColorRange m_colors;
    E3DDrawStyle m_drawStyle = E3DDrawStyle::Solid;
    std::unique_ptr<C3DSurfaceMesh> m_mesh;  // never null
};

/// Light grey lines at the positions of three axes, in the three planes through their defaults.
class C3DGrid : public GUI::C3DObjectBase {
public:
    C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
            const Objects::IConstParamInfo& zInfo);

    Controls::CParamViewerConfig& GetXConfig() { return m_x; }
    Controls::CParamViewerConfig& GetYConfig() { return m_y; }
    Controls::CParamViewerConfig& GetZConfig() { return m_z; }

protected:
    void DrawContent() override;
    GUI::C3DFrameCost CountWanted() const override;

private:
    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    Controls::CParamViewerConfig m_z;
};

}  // namespace Quarn::DataModel::GUIWidgets
