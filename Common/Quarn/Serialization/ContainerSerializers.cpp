#include "Quarn/Serialization/ContainerSerializers.h"

#include <string>

namespace Quarn::Serialization {

Core::CCharString MakeItemName(const char* itemName, int index) {
    return Core::CCharString(itemName) + std::to_string(index).c_str();
}

Core::CCharString MakeCountName(const char* itemName) { return Core::CCharString(itemName) + "Count"; }

bool ReadCount(const IReadDataStream& stream, const char* name, int& count) {
    count = 0;
    return stream.ReadInt(name, count) && count >= 0;
}

bool HoldsObject(const IReadDataStream& stream, const char* name) {
    struct SProbe : IDeSerialize {
        bool DeSerialize(const IReadDataStream&) override { return true; }
    };
    return stream.ReadObject(name, SProbe());
}

}  // namespace Quarn::Serialization
