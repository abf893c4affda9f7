#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Quarn/Math/FunctionMember.h"
#include "Quarn/Math/HeldBytes.h"

namespace Quarn::Math {

/// A ring of the most recent timed values, read by time offset: 0 is the newest point, and the past is negative.
/// Between two points the values blend linearly. At and before the oldest point, the default value applies.
/// The points lie in blocks that copies share, so that a copy costs what changed since it was made rather than the
/// whole past: a block is never changed where a copy reads it, and the history starts a new one where it would be.
/// A copy may be read on another thread than the one that goes on adding to the original.
template <class Value>
class TSweptHistory : public virtual Serialization::ISerializable, public IHeldBytes {
public:
    /// Hours of points at any timer's rate; it keeps a skin's odd duration from exhausting the host's memory.
    static constexpr int kMaxPointsCount = 1 << 20;

    TSweptHistory();
    TSweptHistory(const TSweptHistory& other);
    TSweptHistory& operator=(const TSweptHistory& other);
    ~TSweptHistory();

    /// Empties the ring and makes room for `count` points, rounded up to a power of two.
    void SetPointsCount(int count);
    /// The slots of the ring: the points it can hold.
    int GetPointsCapacity() const { return m_capacity; }
    /// The points that it holds.
    int GetPointsCount() const { return m_pointsCount; }
    /// Forgets its oldest points for as long as it holds more than `bytes`, down to its two newest. The ring keeps its
    /// slots, and the next points fill the slots that were freed.
    void ForgetOldestBeyond(std::size_t bytes);
    /// Forgets its oldest point unless it holds two or fewer. False when it holds two or fewer.
    bool ForgetOldest();
    /// What the next point would add to the blocks: nothing while it fills a block that the history has, or takes
    /// again the oldest of a full ring that nothing else reads.
    std::size_t GetGrowthBytes() const;

    /// Where its blocks, and those of the copies that add to them, count their bytes; none at first. It empties the
    /// history.
    void SetAccount(std::shared_ptr<CHeldBytesAccount> account);

    /// The span that the owner means to cover. It is only kept and stored.
    float GetDuration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }

    /// The slots of the ring, whether they hold a point or not, and the points' own.
    std::size_t GetHeldBytes() const override;
    /// All but the object itself and its default.
    std::size_t GetSharedBytes() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// A stored ring that contradicts itself leaves an unsized ring with a default of 0, and fails the read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    bool Add(float time, Value value);
    /// The arguments are those that a `Value` needs to give a number.
    template <class... Arguments>
    float Evaluate(float offset, Arguments... arguments) const;

    const Value& GetDefault() const { return m_default; }
    void SetDefault(Value value) { m_default = std::move(value); }

private:
    struct CBlock;
    struct CStore;

    /// Of the point that was added `age` points before the newest.
    const CBlock& GetBlock(std::int64_t index) const;
    int GetSlotInBlock(std::int64_t index) const { return static_cast<int>(index & (m_blockSize - 1)); }
    const Value& GetValueAt(int age) const;
    float GetTime(int age) const;
    int FindAgeBefore(float offset) const;
    void Resize(int size);
    /// The block in which the history may write the point of `index`, the next after its newest.
    CBlock& PrepareBlockFor(std::int64_t index);
    CStore& OwnStore();
    void DropBlocksOutsideThePoints();
    void ForgetOldestPoint();
    void Place(float time, Value value);

    Value m_default;
    std::shared_ptr<CStore> m_store;  // null while unsized
    std::shared_ptr<CHeldBytesAccount> m_account;
    std::int64_t m_newest = -1;  // the index of the newest point among all those ever added since sizing
    int m_capacity = 0;
    int m_blockSize = 1;
    bool m_ownsLastBlock = false;     // only the history that made its last block writes past its newest point there
    std::shared_ptr<CBlock> m_spare;  // a block that left the points and that nothing else reads
    int m_mask = 0;
    int m_pointsCount = 0;
    float m_duration = 0;
    float m_pointsPerSecond = 0;
    std::size_t m_pointBytes = 0;  // what the values hold beside their slots
};

extern template class TSweptHistory<float>;
extern template class TSweptHistory<TMember<IFunction>>;

/// The recent history of a number, as a function of the time offset.
class CSweptValues final : public TSweptHistory<float>, public TFunctionObject<CSweptValues, IFunction> {
public:
    static constexpr const char* kTypeId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

    /// Overwrites the oldest point of a full ring. False when the time does not increase, or the ring is unsized.
    bool AddPoint(float time, float value) { return Add(time, value); }

    float GetDefaultValue() const { return GetDefault(); }
    void SetDefaultValue(float value) { SetDefault(value); }

    float GetValue(float offset) const override;
};

/// The recent history of a curve, as a function of the time offset and of the curve's own argument.
/// It keeps clones of the curves that it is given.
class CSweptCurvesFunction final : public TSweptHistory<TMember<IFunction>>,
                                   public TFunctionObject<CSweptCurvesFunction, IBinaryFunction> {
public:
    static constexpr const char* kTypeId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

    /// Overwrites the oldest point of a full ring. False when the time does not increase, or the ring is unsized.
    bool AddPoint(float time, const IFunction& curve) { return Add(time, curve.Clone()); }

    const IFunction& GetDefaultCurve() const { return *GetDefault(); }
    void SetDefaultCurve(const IFunction& curve) { SetDefault(curve.Clone()); }

    float GetValue(float offset, float y) const override;
};

}  // namespace Quarn::Math
