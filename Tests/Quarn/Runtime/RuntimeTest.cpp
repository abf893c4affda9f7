/*
 * Checks that objects are created by class id and interface id together, from a local registry as
 * well as from the shared one, and that a container of named children settles who owns and who
 * destroys them.
 */
#include <gtest/gtest.h>

#include "Quarn/Runtime/DynamicObject.h"
#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/MemDataObject.h"

namespace Quarn::Runtime {
namespace {

struct IFace {
    static constexpr const char* kTypeId = "{face}";
    virtual ~IFace() = default;
    int marker = 42;
};

/// Its face does not lie at its own address.
struct SThing : CDynamicObject, IFace {
    static constexpr const char* kTypeId = "{thing}";
};

TEST(ObjectsFactory, CreatesAClassOnlyThroughItsRegisteredInterfaces) {
    CObjectsFactory registry;
    const IObjectFactory& other = TObjectFactory<SThing>::GetInstance();
    EXPECT_TRUE(registry.Register("{thing}", "{face}", TObjectFactory<SThing, IFace>::GetInstance()));
    // The pair of ids is taken, so even a different factory is refused and the first one stays.
    EXPECT_FALSE(registry.Register("{thing}", "{face}", other));

    // IFace is the second base of SThing, so its pointer must be adjusted on the way out. Without
    // that, marker would be read from the wrong place and not be 42.
    EXPECT_EQ(registry.Create<IFace>("{thing}")->marker, 42);
    EXPECT_EQ(registry.CreateObject("{thing}"), nullptr);
    // This factory was made without IFace and cannot hand one out, although SThing derives from
    // it.
    EXPECT_EQ(other.CreateObject("{thing}", "{face}"), nullptr);
}

TEST(ObjectsFactory, IsFilledWhenTheModuleLoads) {
    // Nothing is registered in this test, so the entry must already be there when it starts.
    EXPECT_NE(
        CObjectsFactory::GetInstance().Create<Serialization::CDataBuffer>("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"),
        nullptr);
}

TEST(DynamicObject, KeepsTheFirstChildOfANameAndDestroysTheSecond) {
    using Child = std::shared_ptr<int>;
    Child first = std::make_shared<int>();
    CDynamicObject object;
    EXPECT_TRUE(object.AddObject(std::make_unique<Core::TOwnership<Child>>(first), "a"));
    // The refused child is an owned copy that raises the use count to 2. Falling back to 1 shows
    // that AddObject destroyed it, and the returned address shows that the first child is still
    // the borrowed one.
    EXPECT_FALSE(object.AddObject(std::make_unique<Core::TOwnership<Child>>(std::make_unique<Child>(first)), "a"));
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(object.GetObject("a"), &first);
    EXPECT_EQ(object.GetObject("A"), nullptr);
}

}  // namespace
}  // namespace Quarn::Runtime
