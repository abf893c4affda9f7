#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Quarn/Core/CharString.h"
#include "Quarn/Serialization/XmlDataObject.h"

namespace Quarn::Testing {

/// An XML data object whose values are given and inspected as the text inside its root element.
class CXmlText : public Serialization::CXmlDataObject {
public:
    CXmlText() : CXmlDataObject("R") {}
    explicit CXmlText(const std::string& values) : CXmlText() {
        const std::string text = "<R>" + values + "</R>";
        EXPECT_TRUE(LoadFromBuffer(text.data(), text.size())) << text;
    }

    std::string GetText() const {
        Core::CCharString document;
        SaveToString(document);
        const std::string_view text = document.View();
        if (!text.ends_with("</R>")) return {};
        const std::size_t start = text.find("<R>") + 3;
        return std::string(text.substr(start, text.size() - 4 - start));
    }
};

/// The XML of the values that an object writes.
inline std::string ToXml(const Serialization::ISerialize& object) {
    CXmlText xml;
    EXPECT_TRUE(object.Serialize(xml));
    return xml.GetText();
}

}  // namespace Quarn::Testing
