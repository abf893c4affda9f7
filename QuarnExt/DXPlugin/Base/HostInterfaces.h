#pragma once

// What audio hosts and plug-ins say to each other beyond plain DirectShow. The ids and the order of the operations are
// the binary contract: never change or reorder them. Like the platform's interfaces, these are in the global namespace.

#include <cstddef>

#include "QuarnExt/DXPlugin/Base/DirectShow.h"

// MinGW's IMediaParams has its operations in alphabetical order, which is not what hosts call. Take the rest of that
// header, and declare this one below.
#ifdef __IMediaParams_INTERFACE_DEFINED__
#error "Include this header instead of <medparam.h>."
#endif
#define __IMediaParams_INTERFACE_DEFINED__
#include <medparam.h>

/// Parameter values and their envelopes.
struct IMediaParams : IUnknown {
    /// As the index of an envelope operation: every parameter.
    static constexpr DWORD kAllParams = 0xFFFFFFFF;

    STDMETHOD(GetParam)(DWORD index, MP_DATA* value) = 0;
    STDMETHOD(SetParam)(DWORD index, MP_DATA value) = 0;
    STDMETHOD(AddEnvelope)(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) = 0;
    STDMETHOD(FlushEnvelope)(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) = 0;
    STDMETHOD(SetTimeFormat)(GUID format, MP_TIMEDATA data) = 0;
};
__CRT_UUID_DECL(IMediaParams, 0x6D6CBB61, 0xA223, 0x44AA, 0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6E)

/// A second id under which hosts ask for `IMediaParamInfo`; it differs from the platform's in the last digit.
inline constexpr IID kMediaParamInfoAlias = {
    0x6D6CBB60, 0xA223, 0x44AA, {0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6E}};

/// The time format that counts in units of 100 ns.
inline constexpr GUID kReferenceTimeFormat = {
    0x93AD712B, 0xDAA0, 0x4FFE, {0xBC, 0x81, 0xB0, 0xCE, 0x50, 0x0F, 0xCD, 0xD9}};

/// The status with which a property page tells its site that it has a new size.
inline constexpr DWORD kPageSizeChangedStatus = 0x10000000;

/// Hears of parameter changes that start in the plug-in, and of the gestures around them.
struct IMediaParamsUICallback : IUnknown {
    STDMETHOD(ParamsBeginCapture)(const DWORD* indices, DWORD count) = 0;
    STDMETHOD(ParamsChanged)(const DWORD* indices, DWORD count, const MP_DATA* values) = 0;
    STDMETHOD(ParamsEndCapture)(const DWORD* indices, DWORD count) = 0;
};
__CRT_UUID_DECL(IMediaParamsUICallback, 0xB8E0480A, 0xE08D, 0x4A5D, 0x92, 0x28, 0x24, 0x80, 0x17, 0x03, 0x23, 0x68)

struct IMediaParamsSetUICallback : IUnknown {
    STDMETHOD(SetUICallback)(IMediaParamsUICallback* callback) = 0;
};
__CRT_UUID_DECL(IMediaParamsSetUICallback, 0xF5011136, 0xC416, 0x48B9, 0x8C, 0x35, 0xE7, 0xC5, 0xF9, 0xAA, 0x6F, 0xDF)

/// The presets that a host lists in its own menu.
struct IStaticFilterPreset : IUnknown {
    STDMETHOD(GetStaticPresetCount)(int* count) = 0;
    STDMETHOD(GetStaticPresetName)(int index, wchar_t* buffer, int size) = 0;
    STDMETHOD(SetStaticPreset)(int index) = 0;
};
__CRT_UUID_DECL(IStaticFilterPreset, 0x36A22460, 0x0CC9, 0x11D0, 0x85, 0x74, 0x00, 0xA0, 0xC9, 0x05, 0x39, 0x12)

/// A face of some hosts' media samples. While the flag is set, the sample's buffer has not been filled yet.
struct IBufferState : IUnknown {
    STDMETHOD(GetUnfilled)(BOOL* unfilled) = 0;
    STDMETHOD(SetUnfilled)(BOOL unfilled) = 0;
};
__CRT_UUID_DECL(IBufferState, 0x447DA113, 0x4AC8, 0x4833, 0x84, 0x9A, 0x2B, 0xA2, 0x85, 0xE1, 0xE5, 0x2B)

enum class EMfxEventType : LONG { kControlChange = 2 };

enum class EMfxTimeFormat : LONG { kSamples = 2, kTicks = 3 };

#pragma pack(push, 1)

/// An event of the host's sequencer, with the fields of a control change.
struct CMfxEvent {
    LONG ticks;
    BYTE port;
    BYTE channel;  ///< 0 to 15
    EMfxEventType type;
    BYTE controller;
    BYTE value;
    BYTE unused[4];
};

/// A MIDI message as it travels on the wire.
struct CMfxShortMessage {
    LONG ticks;
    BYTE status;
    BYTE data1;
    BYTE data2;
    BYTE unused;
};

struct CMfxTime {
    EMfxTimeFormat format;
    LONGLONG value;
};

#pragma pack(pop)

static_assert(sizeof(CMfxEvent) == 16 && offsetof(CMfxEvent, type) == 6 && sizeof(CMfxShortMessage) == 8);

/// Queues are only ever passed as arguments, so they have no id.
template <class Record>
struct TIMfxQueue : IUnknown {
    STDMETHOD(Add)(const Record& record) = 0;
    STDMETHOD(GetCount)(int* count) = 0;
    STDMETHOD(GetAt)(int index, Record* record) = 0;
};
using IMfxEventQueue = TIMfxQueue<CMfxEvent>;
using IMfxDataQueue = TIMfxQueue<CMfxShortMessage>;

/// Names by number: of patches, notes or controllers.
struct IMfxNameList : IUnknown {
    STDMETHOD(GetTitle)(char* buffer, int size) = 0;
    STDMETHOD(GetIndexBound)(int* bound) = 0;
    STDMETHOD(GetName)(int index, char* buffer, int size) = 0;
};
__CRT_UUID_DECL(IMfxNameList, 0x857F3281, 0x02A9, 0x11D2, 0xA8, 0xE0, 0x00, 0x00, 0xA0, 0x09, 0x0B, 0x97)

/// Adds a walk over the numbers that have a name.
struct IMfxNameList2 : IMfxNameList {
    /// Means something only to the list that gave it.
    using Position = INT_PTR;

    STDMETHOD(GetCount)(int* count) = 0;
    STDMETHOD(GetFirstPosition)(Position* position) = 0;
    STDMETHOD(GetNext)(Position* position, int* index, char* buffer, int size) = 0;
    STDMETHOD(Lookup)(int index, char* buffer, int size) = 0;
};
__CRT_UUID_DECL(IMfxNameList2, 0xBADA6CF9, 0x77A5, 0x4F48, 0xB6, 0xFA, 0x66, 0x15, 0x4E, 0x4B, 0x16, 0x3B)

/// The eight questions about an instrument, which end two interfaces.
template <class Base>
struct TIMfxInstrumentQueries : Base {
    /// The array is task memory, for the caller to free.
    STDMETHOD(GetBankSelectMethods)(int** methods, int* count) = 0;
    STDMETHOD(IsDrumPatch)(int bank, int patch) = 0;
    STDMETHOD(IsValidPatch)(int bank, int patch) = 0;
    STDMETHOD(GetPatchNames)(int bank, IMfxNameList** names) = 0;
    STDMETHOD(GetNoteNames)(int bank, int patch, IMfxNameList** names) = 0;
    STDMETHOD(GetControllerNames)(IMfxNameList** names) = 0;
    STDMETHOD(GetRPNNames)(IMfxNameList** names) = 0;
    STDMETHOD(GetNRPNNames)(IMfxNameList** names) = 0;
};

struct IMfxInstrumentName : IUnknown {
    STDMETHOD(GetInstrumentName)(char* buffer, int size) = 0;
};

struct IMfxInstrument : TIMfxInstrumentQueries<IMfxInstrumentName> {};
__CRT_UUID_DECL(IMfxInstrument, 0x2AC171DF, 0x81E3, 0x496C, 0xBA, 0x7A, 0x92, 0xEF, 0x10, 0xB4, 0x17, 0xD9)

/// The host's transport and its MIDI input. Times are in the host's ticks.
struct IMfxPlayback : IUnknown {
    /// The context is asked for `IMfxOutputSink`, `IMfxTickConverter` and `IMfxTimeConverter`, each optional.
    STDMETHOD(Connect)(IUnknown* context) = 0;
    STDMETHOD(Disconnect)() = 0;
    STDMETHOD(OnStart)(LONG ticks) = 0;
    STDMETHOD(OnLoop)(LONG restartTicks, LONG stopTicks) = 0;
    STDMETHOD(OnStop)(LONG ticks) = 0;
    /// Sequenced events, ahead of their time.
    STDMETHOD(OnEvents)(LONG fromTicks, LONG throughTicks, int port, IMfxEventQueue* events) = 0;
    /// Messages to apply at once.
    STDMETHOD(OnInput)(int port, IMfxDataQueue* messages) = 0;
};

struct IMfxSoftSynth : TIMfxInstrumentQueries<IMfxPlayback> {};
__CRT_UUID_DECL(IMfxSoftSynth, 0x5BBDF239, 0x3046, 0x4DAA, 0x8A, 0xDD, 0x3B, 0x93, 0x73, 0x54, 0x5B, 0x74)

struct IMfxOutputSink;

/// A plug-in as a source of MIDI, which the host sees as one of its input ports.
struct IMfxInputPort : IUnknown {
    STDMETHOD(SetOutputSink)(IMfxOutputSink* sink) = 0;
    STDMETHOD(GetOutputSink)(IMfxOutputSink** sink) = 0;
};
__CRT_UUID_DECL(IMfxInputPort, 0x49C2EE08, 0x7DCA, 0x4DF3, 0x9A, 0x41, 0x35, 0xCF, 0xDB, 0x44, 0xF1, 0x2E)

/// Where the host takes a plug-in's MIDI.
struct IMfxOutputSink : IUnknown {
    STDMETHOD(OnEvent)(IMfxInputPort* source, const CMfxEvent* event) = 0;
};
__CRT_UUID_DECL(IMfxOutputSink, 0xFA1B1A27, 0x8B1E, 0x4C4C, 0x9E, 0xAE, 0xF8, 0xC6, 0x0E, 0x05, 0x38, 0x1D)

struct IMfxTickConverter : IUnknown {
    STDMETHOD_(LONG, TicksToMilliseconds)(LONG ticks) = 0;
    STDMETHOD_(LONG, MillisecondsToTicks)(LONG milliseconds) = 0;
};
__CRT_UUID_DECL(IMfxTickConverter, 0xFF76F7C3, 0xF166, 0x11D1, 0xA8, 0xE0, 0x00, 0x00, 0xA0, 0x09, 0x0D, 0xAF)

struct IMfxTimeConverter : IUnknown {
    /// Converts in place.
    STDMETHOD(ConvertTime)(CMfxTime* time, EMfxTimeFormat format) = 0;
};
__CRT_UUID_DECL(IMfxTimeConverter, 0xFF94ABA0, 0x4DF9, 0x4120, 0x94, 0x7D, 0x5E, 0x30, 0x3E, 0x49, 0xB8, 0x1F)
