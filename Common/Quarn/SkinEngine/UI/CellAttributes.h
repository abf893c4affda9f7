#pragma once

#include "Quarn/Layout/ILayoutCell.h"
#include "Quarn/SkinEngine/UI/ElementAttributes.h"

// What the cells of layout elements and of widgets read alike.
namespace Quarn::SkinEngine {

/// A setting such as "margin", which "h_margin" and "v_margin" override for their direction.
inline Core::C2DSize ReadPerAxis(const CElementAttributes& attributes, const Core::CCharString& name) {
    const int both = attributes.GetInt(name, 0);
    return {attributes.GetInt("h_" + name, both), attributes.GetInt("v_" + name, both)};
}

inline Layout::ELayoutType ReadLayoutType(const CElementAttributes& attributes) {
    using enum Layout::ELayoutType;
    return attributes.FindKeyword<Layout::ELayoutType>("layout_type", {{"row", Horizontal}, {"layer_stack", Stack}})
        .value_or(Vertical);
}

inline void SetCellSize(Layout::IGroupLayoutCell& cell, const SSizeRequest& request) {
    cell.SetAutoWidth(request.autoWidth);
    cell.SetAutoHeight(request.autoHeight);
    if (request.useSize && !(request.autoWidth && request.autoHeight)) cell.SetFixedSize(request.size);
}

}  // namespace Quarn::SkinEngine
