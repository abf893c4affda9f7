#pragma once

#include <string>

#include "Quarn/Serialization/TypeSerializer.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Testing {

/// Lets the object read the elements, and returns its result.
inline bool FromXml(Serialization::IDeSerialize& object, const std::string& elements) {
    return object.DeSerialize(CXmlText(elements));
}

/// The elements, with new content for the first one of that name.
inline std::string WithValue(std::string elements, const std::string& name, const std::string& content) {
    const auto start = elements.find("<" + name + ">") + name.size() + 2;
    return elements.replace(start, elements.find("</" + name + ">") - start, content);
}

/// What the object factory makes of the object's stored form; null when the read fails.
template <class I>
std::unique_ptr<I> StoreAndRestore(const I& object) {
    Serialization::TRuntimeDeSerializer<I> reader;
    FromXml(reader, ToXml(Serialization::CTypeSerializer(&object)));
    return reader.TakeObject();
}

inline const std::string kStoredNull = "<isNull>1</isNull>";
inline const std::string kStoredUnknown = "<isNull>0</isNull><type>{?}</type><content/>";

}  // namespace Quarn::Testing
