#pragma once

#include <span>

#include "Quarn/SkinEngine/UI/ElementAttributes.h"

namespace Quarn::SkinEngine {

class CSkinUIElementsHandler;
class ISkinModelExposure;

/// An element of the skin language that builds a part of the user interface. It has no close handler: whatever its open
/// handler pushes for the elements inside it ends with it.
struct SSkinTag {
    const char* name;
    /// False fails the whole skin.
    bool (*open)(CSkinUIElementsHandler& handler, const CElementAttributes& attributes);
    /// Tells the pre-pass which objects the element refers to. Others are never created.
    void (*preParse)(ISkinModelExposure& exposure, const CElementAttributes& attributes) = nullptr;
    /// Whether the element's font and text colour are pushed before it is opened.
    bool hasTextStyle = true;
};

/// Adds tags to the skin language. Each file of open handlers defines one of these at namespace scope.
class CSkinTags {
public:
    CSkinTags(std::initializer_list<SSkinTag> tags);

    /// Filled by the module's static initialisers, and only read after them. [any thread]
    static std::span<const SSkinTag> GetAll();
};

// The usual `SSkinTag::preParse` handlers, named after the id attributes that they record.
void PreParseParamRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseParamInfoRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseCurveRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseSurfaceRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseStringRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseActionRef(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseXYZParamRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseXYZParamInfoRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseXYCurveRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes);
void PreParseZoomRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes);

}  // namespace Quarn::SkinEngine
