#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/EventProvider.h"

namespace Quarn::DataModel::Objects {

/// Turns the value of a parameter into what a user reads.
class IParamValueToText {
public:
    virtual Core::CCharString GetText(float value) const = 0;
    virtual std::unique_ptr<IParamValueToText> Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

/// Expands a template in which "{value}" stands for the value in a printf format and "{{" for a brace. Any other text,
/// between braces or not, is copied. Every setter notifies when it changes something.
class CParamValueToText : public virtual IParamValueToText {
public:
    static constexpr int kNoSignificantDigits = -1;

    /// A format that `SetFormat` would refuse leaves the empty one, which prints nothing.
    explicit CParamValueToText(const char* format, const char* text = "{value}");

    Core::CCharString GetText(float value) const override;
    std::unique_ptr<IParamValueToText> Clone() const override;

    const char* GetTemplate() const { return m_template.GetString(); }
    void SetText(const char* text);

    const char* GetFormat() const { return m_format.GetString(); }
    /// Formats come from skins, so only literal text with at most one floating-point conversion is taken. Anything else
    /// gives false and keeps the previous format.
    bool SetFormat(const char* format);

    /// These two settings are carried for skins that state them; they do not alter the text.
    bool HasValueSuffix() const { return m_valueSuffix; }
    void SetValueSuffix(bool valueSuffix) { Update(m_valueSuffix, valueSuffix); }
    int GetSignificantDigits() const { return m_significantDigits; }
    void SetSignificantDigits(int digits) { Update(m_significantDigits, digits); }

    Core::IEventProvider& GetEventProvider() const { return m_changed; }

protected:
    /// What a placeholder, braces included, stands for; an unknown one stands for itself.
    virtual Core::CCharString Expand(std::string_view placeholder, float value) const;
    Core::CCharString FormatValue(float value) const;
    void NotifyChanged() const { m_changed.Notify(); }

private:
    template <class T>
    void Update(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        NotifyChanged();
    }

    Core::CCharString m_template;
    Core::CCharString m_format;
    bool m_valueSuffix = false;
    int m_significantDigits = kNoSignificantDigits;
    mutable Core::CEventProvider m_changed;
};

/// One name for each whole value; a value without a name reads "Out Of Bounds". Copies share the names, which are only
/// ever replaced whole, so that every descriptor and viewer of a long list does not hold one of its own.
class CEnumToText : public virtual IParamValueToText {
public:
    CEnumToText(int first, const char* names) { SetNames(names, first); }

    /// `names` are separated by semicolons and may be empty; `first` is the value of the first one.
    void SetNames(const char* names, int first);
    int GetNamesCount() const { return static_cast<int>(m_names->size()); }

    Core::CCharString GetText(float value) const override;
    std::unique_ptr<IParamValueToText> Clone() const override;

private:
    std::shared_ptr<const std::vector<Core::CCharString>> m_names;
    int m_first = 0;
};

}  // namespace Quarn::DataModel::Objects
