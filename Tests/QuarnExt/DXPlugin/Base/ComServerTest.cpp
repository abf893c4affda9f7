/*
 * Runs a table with one class through the module's COM entry points: getting its factory, creating
 * objects, counting what keeps the module loaded, and registering. The object and lock count is
 * shared by the whole process, so a test that left something alive would also upset the others.
 */
#include "QuarnExt/DXPlugin/Base/ComServer.h"

#include <gtest/gtest.h>

namespace QuarnExt::DXPlugin {
namespace {

constexpr CLSID kClassId = {0x5D1C7A10, 0x33B2, 0x4E0B, {0x91, 0x5A, 0x0C, 0x6E, 0x27, 0xD4, 0x88, 0xA1}};

class CServed : public TSimpleComObject<IPersist> {
public:
    using TSimpleComObject::TSimpleComObject;
    STDMETHODIMP GetClassID(CLSID* classId) override { return Answer(classId, kClassId); }
};

HRESULT creationResult = S_OK;

// Takes the planned result and resets it to S_OK, so a planned failure hits one creation. The
// object is returned even then, which leaves the factory to dispose of it.
std::unique_ptr<CUnknown> CreateServed(IUnknown* outer, HRESULT* result) {
    *result = std::exchange(creationResult, S_OK);
    return std::make_unique<CServed>(outer);
}

const CFilterSetup kSetup = {&kClassId, L"Served", MERIT_DO_NOT_USE, {}};
const CFactoryTemplate kTemplates[] = {{L"Served", &kClassId, CreateServed, &kSetup}};

TComPtr<IClassFactory> GetFactory() {
    TComPtr<IClassFactory> factory;
    EXPECT_EQ(GetClassObject(kTemplates, kClassId, IID_PPV_ARGS(factory.GetAddressOf())), S_OK);
    return factory;
}

TEST(ComServer, StaysLoadedUntilItsLastObjectAndLockAreGone) {
    TComPtr<IPersist> object;
    ASSERT_EQ(GetFactory()->CreateInstance(nullptr, IID_PPV_ARGS(object.GetAddressOf())), S_OK);
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
    object.Reset();
    EXPECT_EQ(CanUnloadNow(), S_OK);

    // Each call gets a new factory and drops it at once, so the lock has to be counted for the
    // module and not in the factory.
    GetFactory()->LockServer(TRUE);
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
    GetFactory()->LockServer(FALSE);
    EXPECT_EQ(CanUnloadNow(), S_OK);
}

TEST(ComServer, LeavesNothingBehindWhenCreationFails) {
    void* face = nullptr;
    EXPECT_EQ(GetClassObject(kTemplates, GUID_NULL, IID_IClassFactory, &face), CLASS_E_CLASSNOTAVAILABLE);
    // Here the object is created and then lacks the interface, so it must be destroyed again.
    EXPECT_EQ(GetFactory()->CreateInstance(nullptr, IID_IStream, &face), E_NOINTERFACE);
    creationResult = E_ACCESSDENIED;
    EXPECT_EQ(GetFactory()->CreateInstance(nullptr, IID_IPersist, &face), E_ACCESSDENIED);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(CanUnloadNow(), S_OK);
}

TEST(ComServer, AnAggregatedObjectHasItsOwnersIdentity) {
    CUnknown owner;
    TComPtr<IUnknown> inner;
    // An aggregated object must be asked for IUnknown at creation. Its other interfaces then lead
    // back to the owner's identity, as the query below shows.
    ASSERT_EQ(GetFactory()->CreateInstance(&owner.GetInner(), IID_PPV_ARGS(inner.GetAddressOf())), S_OK);
    EXPECT_EQ(Query<IUnknown>(Query<IPersist>(inner.Get()).Get()).Get(), &owner.GetInner());
}

TEST(ComServer, RegistersItsClassesAndRemovesThemEvenTwice) {
    const std::wstring id = L"{5D1C7A10-33B2-4E0B-915A-0C6E27D488A1}";
    const std::wstring listed = L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + id;

    ASSERT_EQ(RegisterServer(kTemplates), S_OK);
    EXPECT_TRUE(HasClassesKey(L"CLSID\\" + id + L"\\InprocServer32"));
    EXPECT_TRUE(HasClassesKey(listed));

    EXPECT_EQ(UnregisterServer(kTemplates), S_OK);
    EXPECT_FALSE(HasClassesKey(L"CLSID\\" + id));
    EXPECT_FALSE(HasClassesKey(listed));
    // Nothing is left to remove by now, and that still counts as success.
    EXPECT_EQ(UnregisterServer(kTemplates), S_OK);
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
