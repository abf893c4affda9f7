#pragma once

#include <vector>

#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {

/// Makes and owns the pens of one device context. Colour and style are always read from the pen selected there, so they
/// are right after the context was restored too.
class CPen {
public:
    explicit CPen(HDC dc);
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    ~CPen();

    /// Black when the selected pen cannot be read.
    CRGBColor GetColor() const;
    ELineStyle GetLineStyle() const;
    void SetColor(const CRGBColor& color);
    void SetLineStyle(ELineStyle style);

    /// Keeps the current pen alive for the restore of the device context that will reselect it.
    void PushPen() { m_stack.push_back(m_handle); }
    /// To be called after that restore.
    void PopPen();

private:
    LOGPEN ReadSelectedPen() const;
    void RebuildPen(const CRGBColor& color, ELineStyle style);

    HDC m_dc;
    HGDIOBJ m_originalPen;
    TSharedGdiObject<HPEN> m_handle;
    std::vector<TSharedGdiObject<HPEN>> m_stack;
};

}  // namespace Quarn::Graphics
