#pragma once

#include "Quarn/Serialization/DataStream.h"

#include <cstddef>
#include <memory>

class TiXmlDocument;
class TiXmlElement;

namespace Quarn::Serialization {

/// A view on one XML element, whose child elements are the named values.
///
/// Values are untyped text here: a number whose text does not convert reads as true and leaves the target alone, a
/// string of blanks reads as empty, and so does data that is not Base64. Without an element every operation fails.
class CXmlBaseDataObject : public virtual IReadWriteDataStream {
public:
    explicit CXmlBaseDataObject(TiXmlElement* element) : m_element(element) {}

    bool HasValue(const char* name) const;
    /// True also when the name is absent.
    bool RemoveValue(const char* name);
    void Clear();

    using IReadDataStream::ReadObject;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    bool ReadData(const char* name, ByteBlock& bytes) const override;
    bool ReadString(const char* name, Core::CCharString& text) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadBool(const char* name, bool& value) const override;

    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, ByteView bytes) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

protected:
    void SetElement(TiXmlElement* element) { m_element = element; }

private:
    TiXmlElement* FindValue(const char* name) const;
    TiXmlElement* ReplaceValue(const char* name);

    TiXmlElement* m_element;
};

/// Owns a document, which starts as the declaration and an empty root element.
class CXmlDocHolder {
protected:
    explicit CXmlDocHolder(const char* rootName);
    ~CXmlDocHolder();

    std::unique_ptr<TiXmlDocument> m_document;
};

/// The data object behind every stored file and the state chunk. Text is 8-bit, whatever the declaration says.
class CXmlDataObject : private CXmlDocHolder, public CXmlBaseDataObject {
public:
    explicit CXmlDataObject(const char* rootName);

    /// Writes indented text. On any failure the earlier file stays as it was.
    bool SaveToFile(const char* path) const;
    /// The document without line breaks or indentation.
    bool SaveToString(Core::CCharString& text) const;

    /// Both replace the document, whatever its root is named. After a failure the object holds nothing and fails
    /// every read and write. The buffer needs no terminator.
    bool LoadFromBuffer(const char* text, std::size_t length);
    bool LoadFromFile(const char* path);
};

}  // namespace Quarn::Serialization
