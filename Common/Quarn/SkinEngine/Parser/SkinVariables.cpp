#include "Quarn/SkinEngine/Parser/SkinVariables.h"

#include <string>

namespace Quarn::SkinEngine {

bool ExpandSkinVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text) {
    const std::string_view source = text.View();
    std::string expanded;
    std::size_t copied = 0;
    for (std::size_t open = source.find('$'); open != source.npos;) {
        const std::size_t close = source.find('$', open + 1);
        if (close == source.npos) break;
        const std::string name(source.substr(open + 1, close - open - 1));
        if (const char* value = name.empty() ? nullptr : variables.GetValue(name.c_str())) {
            expanded.append(source.substr(copied, open - copied)).append(value);
            copied = close + 1;
            open = source.find('$', copied);
        } else {
            open = close;
        }
    }
    if (copied == 0) return false;
    text = expanded.append(source.substr(copied)).c_str();
    return true;
}

bool ExpandAttributeVariables(const Containers::IConstNamedAttributes& variables,
                              Containers::INamedAttributes& attributes) {
    bool changed = false;
    attributes.ForEach([&](const char* name, Core::CCharString value) {
        if (!ExpandSkinVariables(variables, value)) return;
        attributes.SetValue(name, value.GetString());
        changed = true;
    });
    return changed;
}

}  // namespace Quarn::SkinEngine
