/*
 * Keeps one list of skin tags for the whole program, and offers the functions that go over an
 * element's attributes ahead of building and expose the model ids found there. Constructing a
 * `CSkinTags` appends its tags to the list, and `GetAll` gives a view of it. The `PreParse`
 * functions differ only in the attribute names that they pass to `RecordIds`.
 */
#include "Quarn/SkinEngine/UI/SkinTags.h"

#include <vector>

#include "Quarn/SkinEngine/Model/SkinModelExposure.h"

namespace Quarn::SkinEngine {
namespace {

std::vector<SSkinTag>& GetRegistry() {
    // Created at the first call, so that static `CSkinTags` objects can register whatever the
    // order in which source files are initialized.
    static std::vector<SSkinTag> tags;
    return tags;
}

void RecordIds(ISkinModelExposure& exposure, const CElementAttributes& attributes,
               std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // An absent attribute gives null and is skipped. An id named by two attributes is exposed
        // twice.
        if (const char* id = attributes.Get(name)) exposure.Expose(id);
    }
}

}  // namespace

CSkinTags::CSkinTags(std::initializer_list<SSkinTag> tags) { GetRegistry().insert(GetRegistry().end(), tags); }

// The view points into the vector: tags registered later may move its storage and leave an earlier
// span dangling.
std::span<const SSkinTag> CSkinTags::GetAll() { return GetRegistry(); }

void PreParseParamRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"param_id"});
}

void PreParseParamInfoRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"param_info_id"});
}

void PreParseCurveRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"curve_id"});
}

void PreParseSurfaceRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"surface_id"});
}

void PreParseStringRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"string_id"});
}

void PreParseActionRef(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    // Both names are recorded, although `LookupAction` uses only "action" where an element has the
    // two.
    RecordIds(exposure, attributes, {"action_id", "action"});
}

void PreParseXYZParamRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"x_param_id", "y_param_id", "z_param_id"});
}

void PreParseXYZParamInfoRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(exposure, attributes, {"x_param_info_id", "y_param_info_id", "z_param_info_id"});
}

void PreParseXYCurveRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    // The names that `LookupCurve` forms from the prefixes "x_" and "y_"; the lists here and the
    // prefixes there have to change together.
    RecordIds(exposure, attributes, {"x_curve_id", "y_curve_id"});
}

void PreParseZoomRefs(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    RecordIds(
        exposure, attributes,
        {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"});
}

}  // namespace Quarn::SkinEngine
