#pragma once

#include <memory>

#include "Quarn/Core/Ownership.h"
#include "Quarn/DataModel/Info/ObjectInfo.h"
#include "Quarn/DataModel/Info/ParamValueToText.h"

namespace Quarn::DataModel::Objects {

enum class EParamType {
    Boolean,  ///< 0 or 1
    Integer,  ///< also enumerations
    Float,
    Trigger,  ///< two states; the rise starts an action
};

/// Whether the type takes whole values only. Codes without a name count as `Float`.
constexpr bool IsDiscrete(EParamType type) { return type < EParamType::Float || type == EParamType::Trigger; }

/// Nothing ties minimum, default and maximum together: it is the parameter that clamps.
class IConstParamInfo : public virtual IConstObjectInfo {
public:
    virtual EParamType GetType() const = 0;
    /// Null when null was given.
    virtual const char* GetUnit() const = 0;
    virtual const IParamValueToText& GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

/// The type and the numbers notify when they change; everything else notifies on every call.
class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
public:
    /// Leaves the converter as it is.
    virtual void SetType(EParamType type) = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float defaultValue) = 0;
    virtual void SetMax(float max) = 0;
    /// The converter must not be null.
    virtual void SetValueToText(Core::TOwnership<IParamValueToText> converter) = 0;
    /// Takes everything, with a clone of the converter, and notifies once.
    virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

class CParamInfo : public CBaseObjectInfo, public virtual IParamInfo {
public:
    /// An unnamed float whose range and default are 0.
    CParamInfo();
    /// Without a converter, discrete values are shown with no decimals and others with two.
    CParamInfo(const char* name, float min, EParamType type, float max, float defaultValue, const char* unit = "",
               std::unique_ptr<IParamValueToText> converter = nullptr);
    explicit CParamInfo(const IConstParamInfo& other);
    CParamInfo(const CParamInfo& other);
    ~CParamInfo() override;

    EParamType GetType() const override { return m_type; }
    const char* GetUnit() const override { return m_unit.Get(); }
    const IParamValueToText& GetValueToText() const override { return *m_converter; }
    float GetMin() const override { return m_min; }
    float GetDefault() const override { return m_default; }
    float GetMax() const override { return m_max; }

    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    void SetType(EParamType type) override;
    void SetUnit(const char* unit) override;
    void SetMin(float min) override;
    void SetDefault(float defaultValue) override;
    void SetMax(float max) override;
    void SetValueToText(Core::TOwnership<IParamValueToText> converter) override;
    void CopyFrom(const IConstParamInfo& other) override;

    /// Does not notify.
    void StoreUnit(const char* unit) { m_unit.Set(unit); }

private:
    template <class T>
    void Update(T& field, T value);

    EParamType m_type;
    float m_min;
    float m_max;
    float m_default;
    Core::TValueStorage<const char*> m_unit;
    Core::TOwnership<IParamValueToText> m_converter;
};

}  // namespace Quarn::DataModel::Objects
