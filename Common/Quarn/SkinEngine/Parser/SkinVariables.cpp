#include "Quarn/SkinEngine/Parser/SkinVariables.h"

#include <string>

namespace Quarn::SkinEngine {

bool ExpandSkinVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text,
                         SSubstitutionRoom* room) {
    SSubstitutionRoom unbounded;
    SSubstitutionRoom& bound = room ? *room : unbounded;
    const std::string_view source = text.View();
    std::string expanded;
    std::size_t copied = 0;
    for (std::size_t open = source.find('$'); open != source.npos;) {
        const std::size_t close = source.find('$', open + 1);
        if (close == source.npos) break;
        const std::string name(source.substr(open + 1, close - open - 1));
        if (const char* value = name.empty() ? nullptr : variables.GetValue(name.c_str())) {
            // Measured before it is built, so that no text grows past the room.
            const std::string_view inserted(value);
            if (open - copied + inserted.size() > bound.left - expanded.size()) {
                bound.isExceeded = true;
                return false;
            }
            expanded.append(source.substr(copied, open - copied)).append(inserted);
            copied = close + 1;
            open = source.find('$', copied);
        } else {
            open = close;
        }
    }
    if (copied == 0) return false;
    const std::size_t rest = source.size() - copied;
    if (expanded.size() > bound.left || rest > bound.left - expanded.size()) {
        bound.isExceeded = true;
        return false;
    }
    expanded.append(source.substr(copied));
    bound.left -= expanded.size();
    bound.produced += expanded.size();
    text = expanded.c_str();
    return true;
}

bool ExpandAttributeVariables(const Containers::IConstNamedAttributes& variables,
                              Containers::INamedAttributes& attributes, SSubstitutionRoom* room) {
    bool changed = false;
    attributes.ForEach([&](const char* name, Core::CCharString value) {
        if ((room && room->isExceeded) || !ExpandSkinVariables(variables, value, room)) return;
        attributes.SetValue(name, value.GetString());
        changed = true;
    });
    return changed;
}

}  // namespace Quarn::SkinEngine
