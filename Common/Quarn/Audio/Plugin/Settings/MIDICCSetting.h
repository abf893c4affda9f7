#pragma once

#include "Quarn/Audio/Plugin/Settings/Setting.h"
#include "Quarn/CoreUtilities/Collection.h"
#include "Quarn/Math/ResponseCurves.h"

namespace Quarn::Audio::Plugin {

inline constexpr int kAnyMIDIChannel = 0;
inline constexpr int kFirstMIDIChannel = 1;
inline constexpr int kLastMIDIChannel = 16;
/// The highest controller number, and the highest controller value.
inline constexpr int kMaxMIDIData = 127;

/// Ties a parameter to a MIDI controller. Nothing is clamped, so a setting read from a file may hold any numbers.
class IMIDICCSetting : public virtual ISetting {
public:
    /// From 1 to 16, or `kAnyMIDIChannel`.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    /// A `Math::EParamValueCurve`.
    virtual int GetResponse() const = 0;
    virtual void SetResponse(int response) = 0;
    /// The parameter's value at the controller's 0.
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    /// The parameter's value at the controller's 127.
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
};

/// Starts disabled and linear, with all else 0.
class CMIDICCSetting : public CSetting, public virtual IMIDICCSetting, public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{F6541269-6409-4db8-B203-22D1BA7AD106}";

    CMIDICCSetting() : CSetting(false) {}
    explicit CMIDICCSetting(const IMIDICCSetting& other) : CMIDICCSetting() { Assign(other); }
    CMIDICCSetting(const CMIDICCSetting& other) : CMIDICCSetting() { Assign(other); }
    CMIDICCSetting& operator=(const CMIDICCSetting& other) {
        Assign(other);
        return *this;
    }

    /// Fires nothing.
    void Assign(const IMIDICCSetting& other);
    bool Equals(const IMIDICCSetting& other) const;

    int GetChannel() const override { return m_channel; }
    void SetChannel(int channel) override { Update(m_channel, channel); }
    int GetNumber() const override { return m_number; }
    void SetNumber(int number) override { Update(m_number, number); }
    int GetResponse() const override { return m_response; }
    void SetResponse(int response) override { Update(m_response, response); }
    float GetMin() const override { return m_min; }
    void SetMin(float min) override { Update(m_min, min); }
    float GetMax() const override { return m_max; }
    void SetMax(float max) override { Update(m_max, max); }

    const char* GetTypeId() const override { return kTypeId; }
    /// A response that has no name is left out, and makes the result false.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// What is absent stays as it is, but for the response, which becomes linear. Each event fires once at most.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    template <class T>
    void Update(std::atomic<T>& field, T value) {
        if (field.exchange(value) != value) NotifyChanged();
    }

    std::atomic<int> m_channel = kAnyMIDIChannel;
    std::atomic<int> m_number = 0;
    std::atomic<int> m_response = Math::kResponseLinear;
    std::atomic<float> m_min = 0;
    std::atomic<float> m_max = 0;
};

void CopySetting(const IMIDICCSetting& source, IMIDICCSetting& target);

using IConstMIDICCSettings = Containers::IConstVector<IMIDICCSetting>;
using IMIDICCSettings = Containers::IVector<IMIDICCSetting>;
using CMIDICCSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

}  // namespace Quarn::Audio::Plugin
