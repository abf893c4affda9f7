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
    using Stored = float;

    static float Zero() { return 0; }
    static float Empty() { return 0; }
    static bool IsSet(float) { return true; }
    static float Evaluate(float value) { return value; }
    static std::size_t GetHeldBytes(float) { return 0; }
    static std::size_t GetUnsharedBytes(float) { return 0; }
    static float Store(float value) { return value; }
    static float Take(float value) { return value; }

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
    using Stored = Curve;

    static Curve Zero() { return std::make_unique<CConstantFunction>(); }
    static Curve Empty() { return Curve(); }
    static bool IsSet(const Curve& curve) { return static_cast<bool>(curve); }
    static float Evaluate(const Curve& curve, float y) { return curve->GetValue(y); }
    static std::size_t GetHeldBytes(const Curve& curve) { return GetMemberHeldBytes(curve); }
    static std::size_t GetUnsharedBytes(const Curve& curve) { return curve ? Math::GetUnsharedBytes(*curve) : 0; }
    /// Borrowed: the stored form only reads it.
    static Curve Store(const Curve& curve) { return Curve(curve.Get(), false); }
    static Curve Take(Curve& curve) { return std::move(curve); }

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

// A block holds this many points, or the whole ring when it is smaller. A copy made at every point costs the
// original a new block of the store, and that block, every so many points.
constexpr int kBlockSize = 128;

template <class Value>
struct TSweptHistory<Value>::CBlock {
    CBlock(int size, std::shared_ptr<CHeldBytesAccount> account)
        : values(static_cast<std::size_t>(size), TPoint<Value>::Empty()),
          times(static_cast<std::size_t>(size)),
          account(std::move(account)) {
        Charge(sizeof(CBlock) + values.size() * (sizeof(Value) + sizeof(float)));
    }
    CBlock(const CBlock& other) : values(other.values), times(other.times), account(other.account) {
        std::size_t bytes = sizeof(CBlock) + values.size() * (sizeof(Value) + sizeof(float));
        for (const Value& value : values) bytes += TPoint<Value>::GetUnsharedBytes(value);
        Charge(bytes);
    }
    CBlock& operator=(const CBlock&) = delete;
    ~CBlock() {
        if (account) account->Refund(charged);
    }

    void Charge(std::size_t bytes) {
        charged += bytes;
        if (account) account->Charge(bytes);
    }
    void Refund(std::size_t bytes) {
        charged -= bytes;
        if (account) account->Refund(bytes);
    }
    void Write(int slot, float time, Value value) {
        Clear(slot);
        Charge(TPoint<Value>::GetUnsharedBytes(value));
        values[static_cast<std::size_t>(slot)] = std::move(value);
        times[static_cast<std::size_t>(slot)] = time;
    }
    void Clear(int slot) {
        Value& value = values[static_cast<std::size_t>(slot)];
        Refund(TPoint<Value>::GetUnsharedBytes(value));
        value = TPoint<Value>::Empty();
    }

    std::vector<Value> values;
    std::vector<float> times;
    const std::shared_ptr<CHeldBytesAccount> account;
    std::size_t charged = 0;
};

/// The blocks of the points, oldest first; `first` is the number of the oldest among all the blocks since sizing.
template <class Value>
struct TSweptHistory<Value>::CStore {
    CStore(int capacity, std::shared_ptr<CHeldBytesAccount> account) : account(std::move(account)) {
        blocks.reserve(static_cast<std::size_t>(capacity));
        Charge();
    }
    CStore(const CStore& other) : blocks(other.blocks), first(other.first), account(other.account) {
        blocks.reserve(other.blocks.capacity());
        Charge();
    }
    CStore& operator=(const CStore&) = delete;
    ~CStore() {
        if (account) account->Refund(charged);
    }

    void Charge() {
        charged = sizeof(CStore) + blocks.capacity() * sizeof(blocks[0]);
        if (account) account->Charge(charged);
    }

    std::vector<std::shared_ptr<CBlock>> blocks;
    std::int64_t first = 0;
    const std::shared_ptr<CHeldBytesAccount> account;
    std::size_t charged = 0;
};

template <class Value>
TSweptHistory<Value>::TSweptHistory() : m_default(TPoint<Value>::Zero()) {}

template <class Value>
TSweptHistory<Value>::TSweptHistory(const TSweptHistory& other)
    : m_default(other.m_default),
      m_store(other.m_store),
      m_account(other.m_account),
      m_newest(other.m_newest),
      m_capacity(other.m_capacity),
      m_blockSize(other.m_blockSize),
      m_mask(other.m_mask),
      m_pointsCount(other.m_pointsCount),
      m_duration(other.m_duration),
      m_pointsPerSecond(other.m_pointsPerSecond),
      m_pointBytes(other.m_pointBytes) {}

template <class Value>
TSweptHistory<Value>& TSweptHistory<Value>::operator=(const TSweptHistory& other) {
    if (this != &other) {
        TSweptHistory copy(other);
        m_default = std::move(copy.m_default);
        m_store = std::move(copy.m_store);
        m_account = std::move(copy.m_account);
        m_newest = copy.m_newest;
        m_capacity = copy.m_capacity;
        m_blockSize = copy.m_blockSize;
        m_ownsLastBlock = false;
        m_spare = nullptr;
        m_mask = copy.m_mask;
        m_pointsCount = copy.m_pointsCount;
        m_duration = copy.m_duration;
        m_pointsPerSecond = copy.m_pointsPerSecond;
        m_pointBytes = copy.m_pointBytes;
    }
    return *this;
}

template <class Value>
TSweptHistory<Value>::~TSweptHistory() = default;

template <class Value>
void TSweptHistory<Value>::SetPointsCount(int count) {
    Resize(count <= 0 ? 1 : static_cast<int>(std::bit_ceil<unsigned>(std::clamp(count, 2, kMaxPointsCount))));
}

template <class Value>
void TSweptHistory<Value>::SetAccount(std::shared_ptr<CHeldBytesAccount> account) {
    m_account = std::move(account);
    Resize(m_capacity);
}

template <class Value>
void TSweptHistory<Value>::Resize(int size) {
    m_capacity = size;
    m_blockSize = std::min(size, kBlockSize);
    m_store = size > 0 ? std::make_shared<CStore>(size / m_blockSize + 1, m_account) : nullptr;
    m_spare = nullptr;
    m_ownsLastBlock = false;
    m_mask = std::max(size - 1, 0);
    m_newest = -1;
    m_pointsCount = 0;
    m_pointBytes = 0;
}

template <class Value>
auto TSweptHistory<Value>::GetBlock(std::int64_t index) const -> const CBlock& {
    return *m_store->blocks[static_cast<std::size_t>(index / m_blockSize - m_store->first)];
}

template <class Value>
const Value& TSweptHistory<Value>::GetValueAt(int age) const {
    const std::int64_t index = m_newest - age;
    return GetBlock(index).values[static_cast<std::size_t>(GetSlotInBlock(index))];
}

template <class Value>
float TSweptHistory<Value>::GetTime(int age) const {
    const std::int64_t index = m_newest - age;
    return GetBlock(index).times[static_cast<std::size_t>(GetSlotInBlock(index))];
}

template <class Value>
std::size_t TSweptHistory<Value>::GetHeldBytes() const {
    return sizeof(*this) + GetSharedBytes() + TPoint<Value>::GetHeldBytes(m_default);
}

template <class Value>
std::size_t TSweptHistory<Value>::GetSharedBytes() const {
    return static_cast<std::size_t>(m_capacity) * (sizeof(Value) + sizeof(float)) + m_pointBytes;
}

template <class Value>
auto TSweptHistory<Value>::OwnStore() -> CStore& {
    if (m_store.use_count() > 1) m_store = std::make_shared<CStore>(*m_store);
    return *m_store;
}

template <class Value>
auto TSweptHistory<Value>::PrepareBlockFor(std::int64_t index) -> CBlock& {
    const std::int64_t number = index / m_blockSize;
    if (!m_store->blocks.empty() && number < m_store->first + static_cast<std::int64_t>(m_store->blocks.size())) {
        if (!m_ownsLastBlock) {
            CStore& store = OwnStore();
            store.blocks.back() = std::make_shared<CBlock>(*store.blocks.back());
            m_ownsLastBlock = true;
        }
        return *m_store->blocks.back();
    }

    CStore& store = OwnStore();
    if (store.blocks.empty()) store.first = number;
    store.blocks.push_back(m_spare ? std::move(m_spare) : std::make_shared<CBlock>(m_blockSize, m_account));
    m_ownsLastBlock = true;
    return *store.blocks.back();
}

template <class Value>
void TSweptHistory<Value>::DropBlocksOutsideThePoints() {
    const std::int64_t oldest = m_newest - m_pointsCount + 1;
    const auto outside = [&] { return m_store->blocks.size() > 1 && (m_store->first + 1) * m_blockSize <= oldest; };
    if (!outside()) return;
    CStore& store = OwnStore();
    while (outside()) {
        // A full ring that nothing else reads takes it again for its next block, so that a point costs no allocation.
        if (store.blocks.front().use_count() == 1) m_spare = std::move(store.blocks.front());
        store.blocks.erase(store.blocks.begin());
        ++store.first;
    }
}

template <class Value>
void TSweptHistory<Value>::ForgetOldestPoint() {
    const std::int64_t index = m_newest - (m_pointsCount - 1);
    m_pointBytes -= TPoint<Value>::GetHeldBytes(GetValueAt(m_pointsCount - 1));
    // A block that a copy shares keeps its points until the copy goes.
    const std::shared_ptr<CBlock>& block =
        m_store->blocks[static_cast<std::size_t>(index / m_blockSize - m_store->first)];
    if (m_store.use_count() == 1 && block.use_count() == 1) block->Clear(GetSlotInBlock(index));
    --m_pointsCount;
}

template <class Value>
void TSweptHistory<Value>::Place(float time, Value value) {
    if (m_pointsCount == m_capacity) ForgetOldestPoint();
    m_pointBytes += TPoint<Value>::GetHeldBytes(value);
    const std::int64_t index = m_newest + 1;
    PrepareBlockFor(index).Write(GetSlotInBlock(index), time, std::move(value));
    m_newest = index;
    ++m_pointsCount;
    DropBlocksOutsideThePoints();
}

template <class Value>
bool TSweptHistory<Value>::Add(float time, Value value) {
    if (m_capacity == 0 || (m_pointsCount > 0 && !(time > GetTime(0)))) return false;

    Place(time, std::move(value));
    const int oldest = m_pointsCount - 1;
    if (oldest > 0) m_pointsPerSecond = static_cast<float>(oldest) / (time - GetTime(oldest));
    return true;
}

template <class Value>
void TSweptHistory<Value>::ForgetOldestBeyond(std::size_t bytes) {
    while (GetHeldBytes() > bytes && ForgetOldest()) {
    }
}

template <class Value>
bool TSweptHistory<Value>::ForgetOldest() {
    if (m_pointsCount <= 2) return false;
    ForgetOldestPoint();
    const int oldest = m_pointsCount - 1;
    m_pointsPerSecond = static_cast<float>(oldest) / (GetTime(0) - GetTime(oldest));
    DropBlocksOutsideThePoints();
    return true;
}

template <class Value>
std::size_t TSweptHistory<Value>::GetGrowthBytes() const {
    if (!m_store) return 0;
    const std::int64_t index = m_newest + 1;
    const std::vector<std::shared_ptr<CBlock>>& blocks = m_store->blocks;
    const std::size_t blockBytes =
        sizeof(CBlock) + static_cast<std::size_t>(m_blockSize) * (sizeof(Value) + sizeof(float));
    if (!blocks.empty() && index / m_blockSize < m_store->first + static_cast<std::int64_t>(blocks.size())) {
        return m_ownsLastBlock ? 0 : blockBytes;
    }
    return m_spare ? 0 : blockBytes;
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
    const auto valueAt = [&](int age) { return TPoint<Value>::Evaluate(GetValueAt(age), arguments...); };
    if (m_pointsCount > 0 && offset >= 0) return valueAt(0);

    const int age = m_pointsCount > 1 && !std::isnan(offset) ? FindAgeBefore(offset) : m_pointsCount;
    if (age == m_pointsCount) return TPoint<Value>::Evaluate(m_default, arguments...);

    const float before = valueAt(age);
    const float elapsed = GetTime(0) + offset - GetTime(age);
    return before + (valueAt(age - 1) - before) * elapsed / (GetTime(age - 1) - GetTime(age));
}

template <class Value>
bool TSweptHistory<Value>::Serialize(IWriteDataStream& stream) const {
    // The stored form is the ring that the points would fill, the slots without a point included.
    const auto size = static_cast<std::size_t>(m_capacity);
    std::vector<typename TPoint<Value>::Stored> values(size);
    std::vector<float> times(size);
    for (int age = 0; age < m_pointsCount; ++age) {
        const auto slot = static_cast<std::size_t>((m_newest - age) & m_mask);
        values[slot] = TPoint<Value>::Store(GetValueAt(age));
        times[slot] = GetTime(age);
    }
    const int currentIndex =
        m_capacity > 0 && m_newest >= 0 ? static_cast<int>(m_newest & m_mask) : static_cast<int>(m_newest);
    bool ok = stream.WriteInt("version", kStoredVersion);
    ok &= TPoint<Value>::WriteRing(stream, values);
    ok &= stream.WriteObject("times", TVectorSerializer(times, "time"));
    ok &= stream.WriteInt("currentIndex", currentIndex);
    ok &= stream.WriteInt("mask", m_mask);
    ok &= stream.WriteInt("pointsCount", m_pointsCount);
    ok &= stream.WriteFloat("duration", m_duration);
    ok &= stream.WriteFloat("pointsPerSecond", m_pointsPerSecond);
    return TPoint<Value>::Write(stream, "defaultValue", m_default) && ok;
}

template <class Value>
bool TSweptHistory<Value>::DeSerialize(const IReadDataStream& stream) {
    std::vector<typename TPoint<Value>::Stored> values;
    std::vector<float> times;
    int version = 0;
    int currentIndex = -1;
    int mask = 0;
    int pointsCount = 0;
    bool ok = stream.ReadInt("version", version);
    ok &= TPoint<Value>::ReadRing(stream, values);
    ok &= stream.ReadObject("times", TDynamicVectorDeSerializer(times, "time"));
    ok &= stream.ReadInt("currentIndex", currentIndex);
    ok &= stream.ReadInt("mask", mask);
    ok &= stream.ReadInt("pointsCount", pointsCount);
    ok &= stream.ReadFloat("duration", m_duration);
    ok &= stream.ReadFloat("pointsPerSecond", m_pointsPerSecond);
    ok &= TPoint<Value>::Read(stream, "defaultValue", m_default);

    const auto size = static_cast<int>(times.size());
    const auto slotOf = [&](int age) { return static_cast<std::size_t>((currentIndex - age) & mask); };
    const auto isConsistent = [&] {
        if (values.size() != times.size()) return false;
        // What a history that was never sized writes.
        if (size == 0) return mask == 0 && currentIndex == -1 && pointsCount == 0;
        if (!std::has_single_bit(times.size()) || mask != size - 1) return false;
        if (pointsCount < 0 || pointsCount > size) return false;
        if (currentIndex < (pointsCount > 0 ? 0 : -1) || currentIndex >= size) return false;
        for (int age = 0; age < pointsCount; ++age) {
            if (!TPoint<Value>::IsSet(values[slotOf(age)])) return false;
        }
        return true;
    };
    if (!isConsistent()) {
        Resize(0);
        m_newest = 0;
        m_default = TPoint<Value>::Zero();
        return false;
    }

    Resize(size);
    // Numbered so that each point keeps its slot of the ring.
    m_newest = currentIndex < 0 ? -1 : currentIndex + (currentIndex + 1 < pointsCount ? size : 0) - pointsCount;
    for (int age = pointsCount - 1; age >= 0; --age) {
        const std::size_t slot = slotOf(age);
        Place(times[slot], TPoint<Value>::Take(values[slot]));
    }
    if (pointsCount == 0) m_newest = currentIndex;
    return ok;
}

template class TSweptHistory<float>;
template class TSweptHistory<Curve>;

float CSweptValues::GetValue(float offset) const { return Evaluate(offset); }

float CSweptCurvesFunction::GetValue(float offset, float y) const { return Evaluate(offset, y); }

}  // namespace Quarn::Math
