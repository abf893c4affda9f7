/*
 * Checks the installed plug-in's parameters, envelopes, MIDI control and saved state through the
 * COM interfaces that a host uses. Each test gets a fresh filter from the fixture, acts on it
 * through those interfaces or a loaded chunk, and reads the outcome back with Get or Save. The
 * tests of damaged state first move the gain off the saved value, so that a load which does
 * nothing, or half its work, shows.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/WavFile.h"
#include "Tools/TestHost/AudioRig.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using namespace std::string_literals;

constexpr DWORD kPrecision = 1;
constexpr DWORD kGain = 7;
constexpr REFERENCE_TIME kSecond = 10'000'000;

class Settings : public CInstalledPlugin {
protected:
    float Get(DWORD index) const { return GetParam(m_filter.Get(), index); }
    HRESULT Load(std::string_view chunk) { return LoadChunk(*m_filter.Get(), chunk); }
    std::string Save() { return SaveChunk(*m_filter.Get()); }

    // Must stay ahead of the two interfaces below: members are initialised in the order of
    // declaration, and both are queried from it.
    const TComPtr<IBaseFilter> m_filter = TestHost::CreatePlugin();
    const TComPtr<IMediaParams> m_params = Query<IMediaParams>(m_filter.Get());
    const TComPtr<IPersistStream> m_state = Query<IPersistStream>(m_filter.Get());
};

TEST_F(Settings, DescribesElevenParametersUnderBothIds) {
    const MP_PARAMINFO kRecords[] = {
        {MPT_BOOL, 1, 0, 1, 0, L"", L"Bypass"},
        {MPT_FLOAT, 15, 0, 200, 100, L"%", L"Precision"},
        {MPT_FLOAT, 15, 0, 500, 0, L"ms", L"Attack"},
        {MPT_FLOAT, 15, 0, 2000, 700, L"ms", L"Release"},
        {MPT_FLOAT, 15, 0, 1, 0, L"Hz", L"Peak Reset"},
        {MPT_FLOAT, 15, 0, 1, 0, L"", L"Abs Threshold"},
        {MPT_FLOAT, 15, 0, 100, 0, L"%", L"Rel Threshold"},
        {MPT_FLOAT, 15, -12, 12, 0, L"dB", L"Gain"},
        {MPT_BOOL, 1, 0, 1, 0, L"", L"Reset Peak"},
        {MPT_BOOL, 1, 0, 1, 0, L"", L"Reset Average"},
        {MPT_INT, 15, 0, 2, 0, L"", L"Pan Law"},
    };
    TComPtr<IMediaParamInfo> info;
    ASSERT_EQ(m_filter->QueryInterface(kMediaParamInfoAlias, reinterpret_cast<void**>(info.GetAddressOf())), S_OK);
    EXPECT_EQ(info.Get(), Query<IMediaParamInfo>(m_filter.Get()).Get());
    // COM tells objects apart by their IUnknown, so the alias must lead to the filter itself.
    EXPECT_EQ(Query<IUnknown>(info.Get()).Get(), Query<IUnknown>(m_filter.Get()).Get());

    DWORD count = 0;
    info->GetParamCount(&count);
    ASSERT_EQ(count, std::size(kRecords));
    MP_PARAMINFO record;
    for (DWORD index = 0; index < count; ++index) {
        ASSERT_EQ(info->GetParamInfo(index, &record), S_OK);
        // This compares whole records, so what follows the terminator in each fixed text array
        // must be zero too.
        EXPECT_EQ(BytesOf(record), BytesOf(kRecords[index])) << index;
        EXPECT_EQ(Get(index), record.mpdNeutralValue);
    }
    EXPECT_EQ(info->GetParamInfo(count, &record), E_INVALIDARG);
    EXPECT_EQ(info->GetParamInfo(0, nullptr), E_POINTER);

    wchar_t* text = nullptr;
    ASSERT_EQ(info->GetParamText(kGain, &text), S_OK);
    // Name, unit and a closing empty string, each with its terminator, make 4 + 1 + 2 + 1 + 1 = 9
    // characters. The explicit length and the s suffix keep the inner zeros from ending either
    // text early.
    EXPECT_EQ(std::wstring(TTaskMemory<wchar_t>(text).get(), 9), L"Gain\0dB\0\0"s);
}

/// Calls a method as a host does that was built with the platform's header: by its place in the table.
template <class... Args>
HRESULT CallSlot(IUnknown* object, int slot, Args... args) {
    // A COM object begins with the pointer to its method table. Slots 0 to 2 belong to IUnknown,
    // so the methods of IMediaParams start at 3.
    void** table = *reinterpret_cast<void***>(object);
    // No prototype converts the arguments, so each must already have the method's exact type;
    // hence 99.0f, DWORD{1} and REFERENCE_TIME{0} in the calls below.
    return reinterpret_cast<HRESULT(STDMETHODCALLTYPE*)(IUnknown*, Args...)>(table[slot])(object, args...);
}

TEST_F(Settings, TheMethodsOfMediaParamsLieWhereHostsCallThem) {
    float value = 0;
    MP_ENVELOPE_SEGMENT segment{0, kSecond, 0, 1, MP_CURVE_LINEAR, 0};
    EXPECT_EQ(CallSlot(m_params.Get(), 4, kGain, 99.0f), S_OK);
    EXPECT_EQ(CallSlot(m_params.Get(), 3, kGain, &value), S_OK);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(CallSlot(m_params.Get(), 5, kGain, DWORD{1}, &segment), S_OK);
    EXPECT_EQ(CallSlot(m_params.Get(), 6, kGain, REFERENCE_TIME{0}, kSecond), S_OK);
    EXPECT_EQ(CallSlot(m_params.Get(), 7, kReferenceTimeFormat, DWORD{0}), S_OK);
}

TEST_F(Settings, RefusesValuesAndEnvelopesThatMakeNoSense) {
    EXPECT_EQ(m_params->SetParam(kGain, NAN), E_INVALIDARG);
    EXPECT_EQ(m_params->SetParam(11, 0), E_INVALIDARG);
    EXPECT_EQ(AddSegment(m_filter.Get(), kGain, {0, kSecond, 0, NAN, MP_CURVE_LINEAR, 0}), E_INVALIDARG);
    EXPECT_EQ(m_params->AddEnvelope(kGain, 1, nullptr), E_POINTER);
    EXPECT_EQ(m_params->FlushEnvelope(kGain, 1, 0), E_INVALIDARG);
    EXPECT_EQ(m_params->SetTimeFormat(GUID_NULL, 0), E_INVALIDARG);
    EXPECT_EQ(Get(kGain), 0);
}

TEST_F(Settings, EnvelopesMoveEveryParameterWithinItsRange) {
    TestHost::CAudioRig rig(m_filter);
    rig.Run();
    const std::string block = TestHost::ToBytes<float>(std::vector<float>(64, 0.5f));
    ASSERT_EQ(AddSegment(m_filter.Get(), IMediaParams::kAllParams, {0, 4 * kSecond, -8, 8, MP_CURVE_LINEAR, 0}), S_OK);

    // After one of four seconds the line from -8 to 8 is at -8 + 16 / 4 = -4. The gain can take
    // that; the precision stops at its minimum, 0.
    rig.Process(block, kSecond);
    EXPECT_EQ(Get(kGain), -4);
    EXPECT_EQ(Get(kPrecision), 0);

    m_params->FlushEnvelope(kGain, 0, kSecond);
    rig.Process(block, 3 * kSecond);
    // At three seconds the line is at -8 + 16 * 3 / 4 = 4, which the precision follows. The flush
    // covered just the first second, yet it ended the gain's whole segment, and the gain keeps its
    // last value instead of returning to 0.
    EXPECT_EQ(Get(kGain), -4);
    EXPECT_EQ(Get(kPrecision), 4);
}

TEST_F(Settings, AControllerThatTheStateAssignsMovesGain) {
    ASSERT_EQ(Load(MakeChunk("<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><setting7><channel>0</channel>"
                             "<number>20</number><enabled>1</enabled><curve>Linear</curve><min>-6</min><max>6</max>"
                             "</setting7></MIDIInputSettings>")),
              S_OK);
    // 0xB3 is a control change on the fourth MIDI channel, so channel 0 in the state does not mean
    // the first one alone. 127 is a controller's highest value and gives the assignment's max, 6.
    EXPECT_EQ(SendMidi(*Query<IMfxSoftSynth>(m_filter.Get()).Get(), 0xB3, 20, 127), S_OK);
    EXPECT_EQ(Get(kGain), 6);
    EXPECT_EQ(m_state->IsDirty(), S_OK);
}

TEST_F(Settings, SavesTheStateInTheFormThatProjectsHold) {
    m_params->SetParam(kGain, -4.5f);
    const std::string chunk = Save();

    // What the editor stores is its own affair.
    const size_t editorStart = chunk.find("<GUI");
    const std::string editorState = chunk.substr(editorStart, chunk.find("<model") - editorStart);
    // Bypass has its own element, so param0 is parameter 1 and param6 is the gain, parameter 7.
    // The MIDI settings are numbered without that shift: setting7 is the gain.
    EXPECT_EQ(chunk,
              MakeChunk("<version>2</version><progName>User</progName><bypass>0</bypass><inputParams>"
                        "<paramCount>10</paramCount><param0>100</param0><param1>0</param1><param2>700</param2>"
                        "<param3>0</param3><param4>0</param4><param5>0</param5><param6>-4.5</param6><param7>0</param7>"
                        "<param8>0</param8><param9>0</param9></inputParams><MIDIInputDefault>1</MIDIInputDefault>"
                        "<MIDIOutputDefault>1</MIDIOutputDefault>" +
                        editorState + "<model /><AutomationOutputDefault>1</AutomationOutputDefault>"));

    ULARGE_INTEGER bound{};
    m_state->GetSizeMax(&bound);
    // Only the text after the 28 bytes of header gets half as much again: 1028 bytes would give 28
    // + 1500 = 1528.
    EXPECT_EQ(bound.QuadPart, 28 + (chunk.size() - 28) * 3 / 2);
}

TEST_F(Settings, RefusesEveryTruncationOfAChunkAndKeepsItsState) {
    const std::string chunk = Save();
    m_params->SetParam(kGain, 3);
    for (size_t size = 0; size < chunk.size(); ++size) ASSERT_EQ(Load(chunk.substr(0, size)), E_FAIL) << size;
    // The length stands just before the text, which starts at byte 28. These are empty, negative,
    // far too long and too short.
    for (const std::int32_t length : {0, -1, INT32_MIN, INT32_MAX, 100}) {
        EXPECT_EQ(Load(kChunkVersion + BytesOf(length) + chunk.substr(28)), E_FAIL) << length;
    }
    EXPECT_EQ(Get(kGain), 3);

    EXPECT_EQ(Load(chunk), S_OK);
    EXPECT_EQ(Get(kGain), 0);
}

TEST_F(Settings, ADamagedChunkIsRefusedOrGivesParametersWithinTheirRangesAndTheNextGoodOneLoads) {
    m_params->SetParam(kGain, -4.5f);
    const std::string good = Save();
    m_params->SetParam(kGain, 3);

    const TComPtr<IMediaParamInfo> info = Query<IMediaParamInfo>(m_filter.Get());
    DWORD count = 0;
    info->GetParamCount(&count);
    std::string current = Save();
    const std::vector<std::string> mutants = MutateChunk(good, AffordableMutants(1000), 18);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        if (FAILED(Load(mutants[i]))) {
            ASSERT_EQ(Save(), current) << i;
            continue;
        }
        for (DWORD index = 0; index < count; ++index) {
            MP_PARAMINFO record;
            info->GetParamInfo(index, &record);
            const float value = Get(index);
            // A NaN fails here too, because both comparisons are false for it.
            ASSERT_TRUE(value >= record.mpdMinValue && value <= record.mpdMaxValue)
                << i << ": " << index << " is " << value;
        }
        // An accepted mutant may have changed the settings, so its state is now the one that the
        // next refused chunk must leave alone.
        current = Save();
    }

    ASSERT_EQ(Load(good), S_OK);
    EXPECT_EQ(Get(kGain), -4.5f);
}

}  // namespace
