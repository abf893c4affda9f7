#include "Quarn/SkinEngine/Model/ModelObject.h"

#include "Quarn/SkinEngine/Parser/ParseLog.h"

namespace Quarn::SkinEngine {

void* FindModelFace(const char* id, const ISkinDynamicObjectsDictionary& dictionary, const char* typeKey) {
    Runtime::IDynamicObject* entry = dictionary.Find(id);
    if (void* face = entry ? entry->GetObject(typeKey) : nullptr) return face;

    const Core::CCharString problem = entry ? Core::FormatText(": Unknown %s identifier (wrong object type).", typeKey)
                                            : ": Unknown identifier (object does not exist).";
    CParseLog(dictionary.GetMessageLog()).Error(id + problem);
    return nullptr;
}

}  // namespace Quarn::SkinEngine
