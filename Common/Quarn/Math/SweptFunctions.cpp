#include "Quarn/Math/SweptFunctions.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Serialization/ContainerSerializers.h"

namespace Quarn::Math {

using namespace Serialization;

namespace {

constexpr int kStoredVersion = 1;

/// What differs between a history of numbers and one of curves.
template <class Value>
struct TPoint;

template <>
struct TPoint<float> {
    static float Zero() { return 0; }
    static bool IsSet(float) { return true; }
    static float Evaluate(float value) { return value; }
    static std::size_t GetHeldBytes(float) { return 0; }

    static bool Write(IWriteDataStream& stream, const char* name, float value) {
        return stream.WriteFloat(name, value);
    }
    static bool Read(const IReadDataStream& stream, const char* name, float& value) {
        return stream.ReadFloat(name, value);
    }
    static bool WriteRing(IWriteDataStream& stream, const std::vector<float>& values) {
        return stream.WriteObject("values", TVectorSerializer(values, "value"));
    }
    static bool ReadRing(const IReadDataStream& stream, std::vector<float>& values) {
        return stream.ReadObject("values", TDynamicVectorDeSerializer(values, "value"));
    }
};

using Curve = TMember<IFunction>;

template <>
struct TPoint<Curve> {
    static Curve Zero() { return std::make_unique<CConstantFunction>(); }
    static bool IsSet(const Curve& curve) { return static_cast<bool>(curve); }
    static float Evaluate(const Curve& curve, float y) { return curve->GetValue(y); }
    static std::size_t GetHeldBytes(const Curve& curve) { return GetMemberHeldBytes(curve); }

    static bool Write(IWriteDataStream& stream, const char* name, const Curve& curve) {
        return WriteMember(stream, name, curve);
    }
    static bool Read(const IReadDataStream& stream, const char* name, Curve& curve) {
        if (ReadMember(stream, name, curve)) return true;
        curve = Zero();
        return false;
    }
    static bool WriteRing(IWriteDataStream& stream, const FunctionList& curves) {
        return WriteFunctionList(stream, "values", "value", curves);
    }
    static bool ReadRing(const IReadDataStream& stream, FunctionList& curves) {
        return ReadFunctionList(stream, "values", "value", curves);
    }
};

}  // namespace

template <class Value>
TSweptHistory<Value>::TSweptHistory() : m_default(TPoint<Value>::Zero()) {}

template <class Value>
void TSweptHistory<Value>::SetPointsCount(int count) {
    Resize(count <= 0 ? 1 : static_cast<int>(std::bit_ceil<unsigned>(std::clamp(count, 2, kMaxPointsCount))));
}

template <class Value>
void TSweptHistory<Value>::Resize(int size) {
    m_values = std::vector<Value>(size);
    m_times = std::vector<float>(size);
    m_mask = std::max(size - 1, 0);
    m_currentIndex = -1;
    m_pointsCount = 0;
    m_pointBytes = 0;
}

template <class Value>
std::size_t TSweptHistory<Value>::GetHeldBytes() const {
    return sizeof(*this) + m_values.capacity() * sizeof(Value) + m_times.capacity() * sizeof(float) + m_pointBytes +
           TPoint<Value>::GetHeldBytes(m_default);
}

template <class Value>
bool TSweptHistory<Value>::Add(float time, Value value) {
    if (m_times.empty() || (m_pointsCount > 0 && !(time > GetTime(0)))) return false;

    m_currentIndex = (m_currentIndex + 1) & m_mask;
    m_pointsCount = std::min(m_pointsCount + 1, m_mask + 1);
    m_pointBytes -= TPoint<Value>::GetHeldBytes(m_values[m_currentIndex]);
    m_pointBytes += TPoint<Value>::GetHeldBytes(value);
    m_values[m_currentIndex] = std::move(value);
    m_times[m_currentIndex] = time;
    const int oldest = m_pointsCount - 1;
    if (oldest > 0) m_pointsPerSecond = static_cast<float>(oldest) / (time - GetTime(oldest));
    return true;
}

template <class Value>
void TSweptHistory<Value>::ForgetOldestBeyond(std::size_t bytes) {
    const int count = m_pointsCount;
    while (m_pointsCount > 2 && GetHeldBytes() > bytes) {
        Value& oldest = m_values[GetSlot(m_pointsCount - 1)];
        m_pointBytes -= TPoint<Value>::GetHeldBytes(oldest);
        oldest = Value();
        --m_pointsCount;
    }
    const int oldest = m_pointsCount - 1;
    if (m_pointsCount < count) m_pointsPerSecond = static_cast<float>(oldest) / (GetTime(0) - GetTime(oldest));
}

/// The age of the newest point strictly before a negative offset, or the count of points when there is none.
/// It starts where the point rate predicts, which is a step or two away when the points are evenly spaced.
template <class Value>
int TSweptHistory<Value>::FindAgeBefore(float offset) const {
    const float time = GetTime(0) + offset;
    int age = -std::clamp(Core::SaturateToInt(m_pointsPerSecond * offset + 0.5f), 1 - m_pointsCount, -1);
    while (age > 1 && time > GetTime(age)) --age;
    while (age < m_pointsCount && GetTime(age) >= time) ++age;
    return age;
}

template <class Value>
template <class... Arguments>
float TSweptHistory<Value>::Evaluate(float offset, Arguments... arguments) const {
    const auto valueAt = [&](int age) { return TPoint<Value>::Evaluate(m_values[GetSlot(age)], arguments...); };
    if (m_pointsCount > 0 && offset >= 0) return valueAt(0);

    const int age = m_pointsCount > 1 && !std::isnan(offset) ? FindAgeBefore(offset) : m_pointsCount;
    if (age == m_pointsCount) return TPoint<Value>::Evaluate(m_default, arguments...);

    const float before = valueAt(age);
    const float elapsed = GetTime(0) + offset - GetTime(age);
    return before + (valueAt(age - 1) - before) * elapsed / (GetTime(age - 1) - GetTime(age));
}

template <class Value>
bool TSweptHistory<Value>::Serialize(IWriteDataStream& stream) const {
    bool ok = stream.WriteInt("version", kStoredVersion);
    ok &= TPoint<Value>::WriteRing(stream, m_values);
    ok &= stream.WriteObject("times", TVectorSerializer(m_times, "time"));
    ok &= stream.WriteInt("currentIndex", m_currentIndex);
    ok &= stream.WriteInt("mask", m_mask);
    ok &= stream.WriteInt("pointsCount", m_pointsCount);
    ok &= stream.WriteFloat("duration", m_duration);
    ok &= stream.WriteFloat("pointsPerSecond", m_pointsPerSecond);
    return TPoint<Value>::Write(stream, "defaultValue", m_default) && ok;
}

template <class Value>
bool TSweptHistory<Value>::DeSerialize(const IReadDataStream& stream) {
    m_values.clear();
    m_times.clear();
    int version = 0;
    bool ok = stream.ReadInt("version", version);
    ok &= TPoint<Value>::ReadRing(stream, m_values);
    ok &= stream.ReadObject("times", TDynamicVectorDeSerializer(m_times, "time"));
    ok &= stream.ReadInt("currentIndex", m_currentIndex);
    ok &= stream.ReadInt("mask", m_mask);
    ok &= stream.ReadInt("pointsCount", m_pointsCount);
    ok &= stream.ReadFloat("duration", m_duration);
    ok &= stream.ReadFloat("pointsPerSecond", m_pointsPerSecond);
    ok &= TPoint<Value>::Read(stream, "defaultValue", m_default);
    m_pointBytes = 0;
    for (const Value& value : m_values) m_pointBytes += TPoint<Value>::GetHeldBytes(value);
    if (IsConsistent()) return ok;

    Resize(0);
    m_currentIndex = 0;
    m_default = TPoint<Value>::Zero();
    return false;
}

template <class Value>
bool TSweptHistory<Value>::IsConsistent() const {
    const auto size = static_cast<int>(m_times.size());
    if (m_values.size() != m_times.size()) return false;
    // What a history that was never sized writes.
    if (size == 0) return m_mask == 0 && m_currentIndex == -1 && m_pointsCount == 0;
    if (!std::has_single_bit(m_times.size()) || m_mask != size - 1) return false;
    if (m_pointsCount < 0 || m_pointsCount > size) return false;
    if (m_currentIndex < (m_pointsCount > 0 ? 0 : -1) || m_currentIndex >= size) return false;
    for (int age = 0; age < m_pointsCount; ++age) {
        if (!TPoint<Value>::IsSet(m_values[GetSlot(age)])) return false;
    }
    return true;
}

template class TSweptHistory<float>;
template class TSweptHistory<Curve>;

float CSweptValues::GetValue(float offset) const { return Evaluate(offset); }

float CSweptCurvesFunction::GetValue(float offset, float y) const { return Evaluate(offset, y); }

}  // namespace Quarn::Math
