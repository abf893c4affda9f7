/*
 * Saves and loads an object with a two-byte body through memory streams, to pin down the layout
 * that the base class puts around it: a version as wide text, then the body.
 */
#include "QuarnExt/DXPlugin/Base/PersistStream.h"

#include <gtest/gtest.h>

#include "QuarnExt/DXPlugin/Base/DirectShow.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"
#include "Tests/Support/MemoryStream.h"

namespace QuarnExt::DXPlugin {
namespace {

using namespace Quarn::Testing;
using namespace std::string_view_literals;

class CTwoByteState : public TComObject<CUnknown, CPersistStream> {
public:
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT WriteToStream(IStream& stream) override { return WriteExactly(stream, body.data(), 2); }
    HRESULT ReadFromStream(IStream& stream) override { return ReadExactly(stream, body.data(), 2); }
    int SizeMax() override { return 2; }

    std::string body = "ab";
};

// A wchar_t takes two bytes on Windows, so the text is viewed as twice as many chars.
std::string_view Bytes(std::wstring_view text) { return {reinterpret_cast<const char*>(text.data()), text.size() * 2}; }

TEST(PersistStream, WritesTheVersionBeforeTheBodyAndSetsTheFlagUnlessAskedToClearIt) {
    CTwoByteState state;
    const auto stream = MakeMemoryStream();
    ASSERT_EQ(state.Save(stream.Get(), FALSE), S_OK);
    EXPECT_EQ(GetStreamBytes(*stream.Get()), std::string(Bytes(L"00000000000 ")) + "ab");
    EXPECT_EQ(state.IsDirty(), S_OK);
    ASSERT_EQ(state.Save(stream.Get(), TRUE), S_OK);
    EXPECT_EQ(state.IsDirty(), S_FALSE);

    ULARGE_INTEGER size;
    ASSERT_EQ(state.GetSizeMax(&size), S_OK);
    // Twelve characters of version text make 24 bytes, and SizeMax adds 2 for the body.
    EXPECT_EQ(size.QuadPart, 26u);
}

TEST(PersistStream, ReadsTheBodyOnlyAfterAWellFormedVersion) {
    // A space, a tab or a null may end the version, and it may be too long for an integer. Text
    // that stops before such an end fails as a short read, not as a bad format.
    const std::pair<std::wstring_view, HRESULT> cases[] = {
        {L"00000000000 x", S_OK},
        {L"-99999999999999999999\tx", S_OK},
        {L"7\0x"sv, S_OK},
        {L"1-2 x", VFW_E_INVALID_FILE_FORMAT},
        {L"v1 x", VFW_E_INVALID_FILE_FORMAT},
        {L"0000", E_FAIL},
        {L"", E_FAIL},
    };
    for (const auto& [text, expected] : cases) {
        CTwoByteState state;
        EXPECT_EQ(state.Load(MakeMemoryStream(Bytes(text)).Get()), expected) << std::wstring(text);
        // The wide x is stored as the bytes 'x' and 0, which fill the body; a refused version
        // leaves the old body.
        EXPECT_EQ(state.body, expected == S_OK ? "x\0"sv : "ab"sv);
    }
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
