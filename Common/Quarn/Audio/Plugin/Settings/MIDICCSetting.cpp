/*
 * Stores, compares, writes and reads a controller assignment whose fields are separate atomics.
 * `Assign` copies silently, while `CopySetting` uses the setters, so listeners may run between two
 * fields. Reading also stores silently, then compares with a snapshot taken at the start, so that
 * one notification covers the whole change. On disk the curve is a name; in memory it is that
 * name's position in the table.
 */
#include "Quarn/Audio/Plugin/Settings/MIDICCSetting.h"

#include <array>
#include <optional>

#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/DataStream.h"

template struct Quarn::Runtime::TStaticFactory<Quarn::Audio::Plugin::CMIDICCSetting>;

namespace Quarn::Audio::Plugin {

namespace {

using Serialization::IReadDataStream;

constexpr int kVersion = 1;

// The order carries the meaning: "Linear" at position 6 is response 6, for writing and for
// reading.
constexpr std::array<const char*, Math::kResponseCurvesCount> kCurveNames = {
    "Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear", "Exp", "Square", "Exp0", "Exp1", "Exp2", "Exp3"};

std::optional<int> FindCurveIndexByName(const Core::CCharString& name) {
    const auto found = std::find(kCurveNames.begin(), kCurveNames.end(), name);
    if (found == kCurveNames.end()) return std::nullopt;
    return static_cast<int>(found - kCurveNames.begin());
}

// An atomic cannot bind to the reader's `T&`, so a local copy goes between. It begins as the
// field's value, so a read that leaves it alone changes nothing.
template <class T>
bool ReadField(const IReadDataStream& stream, bool (IReadDataStream::*read)(const char*, T&) const, const char* name,
               std::atomic<T>& field) {
    T value = field;
    const bool ok = (stream.*read)(name, value);
    field = value;
    return ok;
}

}  // namespace

void CMIDICCSetting::Assign(const IMIDICCSetting& other) {
    StoreEnabled(other.IsEnabled());
    m_channel = other.GetChannel();
    m_number = other.GetNumber();
    m_response = other.GetResponse();
    m_min = other.GetMin();
    m_max = other.GetMax();
}

bool CMIDICCSetting::Equals(const IMIDICCSetting& other) const {
    return IsEnabled() == other.IsEnabled() && m_channel == other.GetChannel() && m_number == other.GetNumber() &&
           m_response == other.GetResponse() && m_min == other.GetMin() && m_max == other.GetMax();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const {
    // Loaded once, so that the number checked below is also the one that indexes the table, even
    // if another thread sets the response meanwhile.
    const int response = m_response;
    bool ok = stream.WriteInt("channel", m_channel);
    ok &= stream.WriteInt("version", kVersion);
    ok &= stream.WriteInt("number", m_number);
    ok &= stream.WriteBool("enabled", IsEnabled());
    ok &= response >= 0 && response < Math::kResponseCurvesCount && stream.WriteString("curve", kCurveNames[response]);
    ok &= stream.WriteFloat("min", m_min);
    ok &= stream.WriteFloat("max", m_max);
    return ok;
}

bool CMIDICCSetting::DeSerialize(const IReadDataStream& stream) {
    const CMIDICCSetting before(*this);
    int version = 0;
    bool enabled = IsEnabled();
    Core::CCharString curveName;

    bool ok = stream.ReadInt("version", version);
    ok &= ReadField(stream, &IReadDataStream::ReadInt, "channel", m_channel);
    ok &= ReadField(stream, &IReadDataStream::ReadInt, "number", m_number);
    ok &= stream.ReadBool("enabled", enabled);
    ok &= stream.ReadString("curve", curveName);
    ok &= ReadField(stream, &IReadDataStream::ReadFloat, "min", m_min);
    ok &= ReadField(stream, &IReadDataStream::ReadFloat, "max", m_max);

    const std::optional<int> response = FindCurveIndexByName(curveName);
    m_response = response.value_or(Math::kResponseLinear);

    // Comes last, when all other fields are stored. A flipped switch already fires the general
    // event, so the comparison matters only when the switch stayed: a channel going from 1 to 2 is
    // announced once either way.
    if (!SetEnabled(enabled) && !Equals(before)) NotifyChanged();
    return ok && response;
}

void CopySetting(const IMIDICCSetting& source, IMIDICCSetting& target) {
    target.SetChannel(source.GetChannel());
    target.Enable(source.IsEnabled());
    target.SetNumber(source.GetNumber());
    target.SetResponse(source.GetResponse());
    target.SetMax(source.GetMax());
    target.SetMin(source.GetMin());
}

}  // namespace Quarn::Audio::Plugin
