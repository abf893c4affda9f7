// What loads of skins and models cost: for each shape, the units that its loads spent of their budget beside the
// seconds and the memory that it took, so that the weights of the load's budget (Parser/LoadWeights.h) can be checked
// on any machine. Each line gives the units of the costliest load of the opening, the seconds until the editor had
// painted (or the model was read) and the opening thread's processor seconds in that time, the megabytes held after
// it, the seconds that closing the editor then took, the share of the goal (a second or 100 MB) that the units foretold
// over the greater of the shares of a second and of 100 MB that were taken, and whether it opened.
//
// It builds against older commits too, without the units, so that their times can be set beside. LOAD_BENCH_ONLY=text
// measures only the shapes whose names hold the text (or one of several, separated by commas), and LOAD_BENCH_ALONE=1
// runs this benchmark alone. Each shape runs in a process of its own, after a warm-up that pays what only a process's
// first loads pay, so that what the other shapes leave in the heap and the caches moves none of its figures.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/Serialization/XmlDataObject.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Tests/Support/LargeSkins.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/QueuedThreadInvoker.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/TinySkin.h"
#include "Tools/Bench/Benchmark.h"

// After the system's headers, which it needs.
#define PSAPI_VERSION 2
#include <psapi.h>

#if __has_include("Quarn/SkinEngine/Parser/LoadWeights.h")
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#define BENCH_COUNTS_UNITS 1
#endif

namespace Bench {
namespace {

using namespace Quarn;
using namespace Quarn::Testing;

struct SShape {
    std::string name;
    std::string skin;
    /// For a skin: applied after the opening, as the editor's state. For a model: unused.
    std::string laterCount;
    bool isModel = false;
    /// For a skin: the editor's state before it opens, which the opening restores.
    std::string storedState = {};
    /// For a skin: more files beside it, by their names.
    std::vector<std::pair<std::string, std::string>> files = {};
    /// For a skin: writes the pictures that it shows into the skins' folder.
    std::function<void(const CTempFolder&)> writePictures = {};
};

double GetThreadSeconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

/// Runs `work` and tells the seconds that it took, and those of this thread's processor time.
std::pair<double, double> MeasureWork(const std::function<void()>& work) {
    const double before = GetThreadSeconds();
    const double seconds = MeasureSeconds(work);
    return {seconds, GetThreadSeconds() - before};
}

/// What the process holds: the blocks of its heaps in use, and the memory that it has committed outside them, such as
/// its pictures. Not what it has committed in all: the heaps keep what earlier work freed, which a load reuses, and
/// grow by more than a load asks for.
std::uint64_t GetHeldBytes() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    std::uint64_t used = 0, heapCommitted = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_REGION) heapCommitted += entry.Region.dwCommittedSize;
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
        }
        HeapUnlock(heap);
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return used + (counters.PagefileUsage - std::min<std::uint64_t>(counters.PagefileUsage, heapCommitted));
}

#ifdef BENCH_COUNTS_UNITS
constexpr double kLimit = static_cast<double>(SkinEngine::LoadWeights::kLimit);
#else
constexpr double kLimit = 1e8;
#endif
/// The units of a second of work or of 100 MB, which the weights foretell.
constexpr double kGoal = 1e8;

void ReadState(Audio::Plugin::IPluginGUI& editor, const std::string& values) {
    const std::string text = "<R>" + values + "</R>";
    Serialization::CXmlDataObject state("R");
    state.LoadFromBuffer(text.data(), text.size());
    editor.DeSerialize(state);
}

std::uint64_t TakeUnits() {
#ifdef BENCH_COUNTS_UNITS
    return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
#else
    return 0;
#endif
}

BOOL CALLBACK CancelBox(HWND window, LPARAM) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::string(name) == "#32770") PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

/// Answers the boxes of a refused skin, which would wait for a user.
void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), CancelBox, 0); }

/// Whether one of the texts in the comma-separated `list` is part of `name`.
bool IsListed(const std::string& name, std::string_view list) {
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        if (end > begin && name.find(list.substr(begin, end - begin)) != std::string::npos) return true;
        begin = end + 1;
    }
    return false;
}

/// A skin of `count` pictures, each a file of its own of `size` pixels, in one row, and what writes them.
SShape MakePicturesShape(std::string name, int count, Core::C2DSize size, const std::string& widget) {
    std::string skin = "<SKIN width='800' height='200'><PARAM id='p' max='1'/><ROW>";
    for (int i = 0; i < count; ++i) {
        std::string element = widget;
        element.replace(element.find('#'), 1, std::to_string(i));
        skin += element;
    }
    return {.name = std::move(name),
            .skin = skin + "</ROW></SKIN>",
            .laterCount = "",
            .writePictures = [count, size](const CTempFolder& data) {
                const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height, 0xFF406080);
                for (int i = 0; i < count; ++i)
                    WritePng(data.Path("Skins/img/p" + std::to_string(i) + ".png"), size, pixels);
            }};
}

/// One row of `widgets`, which may show the parameter "p".
std::string MakeFlatRowSkin(const std::string& widgets) {
    return "<SKIN width='800' height='80'><PARAM id='p' max='1'/><ROW>" + widgets + "</ROW></SKIN>";
}

const std::string kButton = "<IMAGE_PARAM_BUTTON param_id='p' image='img/w.png' width='5' height='10'";
const std::string kKnob = "<IMAGE_PARAM_KNOB param_id='p' image='img/knob.png' images_count='101' width='20'/>";

/// `text` `count` times, each with "#" replaced by its index.
std::string RepeatNumbered(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        std::string one = text;
        for (std::size_t at = one.find('#'); at != one.npos; at = one.find('#', at))
            one.replace(at, 1, std::to_string(i));
        all += one;
    }
    return all;
}

/// One channel strip of a file that the skin includes once for each channel, after it names the channel in the
/// variable "ch": 12 widgets and 7 parameters.
std::string MakeIncludedStrip() {
    std::string strip =
        "<ROW><PARAM id='$ch$.gain' max='1' persistent='true'/><PARAM id='$ch$.pan' min='-1' max='1' "
        "persistent='true'/>";
    for (const char* send : {"a", "b", "c"})
        strip += std::string("<PARAM id='$ch$.send_") + send + "' max='1' persistent='true'/>";
    strip +=
        "<PARAM id='$ch$.mute' max='1' persistent='true'/><PARAM id='$ch$.solo' max='1' persistent='true'/>\n"
        "<COLUMN width='40'><TEXT value='$ch$'/>\n";
    for (const char* send : {"a", "b", "c"}) {
        strip += std::string("<IMAGE_PARAM_KNOB param_id='$ch$.send_") + send +
                 "' image='img/knob.png' images_count='101' width='20'/>\n";
    }
    return strip +
           "<IMAGE_PARAM_KNOB param_id='$ch$.pan' image='img/knob.png' images_count='101' width='20'/>\n"
           "<PARAM_TEXT param_id='$ch$.pan'/>\n<FADER param_id='$ch$.gain' image='img/w.png'/>\n"
           "<PARAM_TEXT param_id='$ch$.gain'/>\n<IMAGE_PARAM_BUTTON param_id='$ch$.mute' image='img/w.png'/>\n"
           "<IMAGE_PARAM_BUTTON param_id='$ch$.solo' image='img/w.png'/>\n<IMAGE image='img/w.png'/>\n"
           "<TEXT value='strip'/>\n</COLUMN></ROW>\n";
}

/// Tab pages of `widgets` knobs each, stacked, of which a parameter shows one: the others are hidden.
std::string MakeTabPagesSkin(int pages, int widgets) {
    std::string skin = "<SKIN width='800' height='400'><PARAM id='tab' max='" + std::to_string(pages - 1) +
                       "' persistent='true'/><PARAM id='p' max='1'/><LAYER_STACK>";
    for (int page = 0; page < pages; ++page) {
        const std::string id = "page" + std::to_string(page);
        skin += "<PARAM_LINK from='tab' to='" + id + ".display' formula='x==" + std::to_string(page) +
                "'/><COLUMN id='" + id + "'>";
        for (int row = 0; row < widgets / 20; ++row) {
            skin += "<ROW>" +
                    RepeatNumbered(
                        "<IMAGE_PARAM_KNOB param_id='p' image='img/knob.png' images_count='101' "
                        "width='20'/>",
                        20) +
                    "</ROW>";
        }
        skin += "</COLUMN>";
    }
    return skin + "</LAYER_STACK></SKIN>";
}

/// A bank of LED meters: each a picture that holds a column of `segments` pictures, each lit by a link from the
/// meter's level unless `isLit` is false, through `formula` where one is given.
std::string MakeLedMetersSkin(int meters, int segments, bool isLit = true, const char* formula = nullptr) {
    std::string skin = "<SKIN width='800' height='300'><ROW>";
    for (int meter = 0; meter < meters; ++meter) {
        const std::string id = "m" + std::to_string(meter);
        skin += "<PARAM id='" + id + "' max='1'/><IMAGE image='img/w.png' layout_type='column'>";
        for (int segment = 0; segment < segments; ++segment) {
            const std::string led = id + "s" + std::to_string(segment);
            if (isLit) {
                const std::string lit =
                    formula ? formula : "x>" + std::to_string(segment) + "/" + std::to_string(segments);
                skin += "<PARAM_LINK from='" + id + "' to='" + led + ".visible' formula='" + lit + "'/>";
            }
            skin += "<IMAGE id='" + led + "' image='img/led.png'/>";
        }
        skin += "</IMAGE>";
    }
    return skin + "</ROW></SKIN>";
}

/// Knobs of `styles` film strips of `frames` pictures of 128 × 128, each style a file of its own, 4 knobs a style.
SShape MakeKnobStylesShape(std::string name, int styles, int frames) {
    std::string skin = "<SKIN width='800' height='300'><PARAM id='p' max='1'/><ROW>";
    for (int style = 0; style < styles; ++style) {
        skin += RepeatNumbered("<IMAGE_PARAM_KNOB param_id='p' image='img/style" + std::to_string(style) +
                                   ".png' images_count='" + std::to_string(frames) + "' width='32' height='32'/>",
                               4);
    }
    return {
        .name = std::move(name),
        .skin = skin + "</ROW></SKIN>",
        .laterCount = "",
        .writePictures = [styles, frames](const CTempFolder& data) {
            const std::vector<std::uint32_t> pixels(std::size_t{128} * 128 * frames, 0xFF406080);
            for (int style = 0; style < styles; ++style)
                WritePng(data.Path("Skins/img/style" + std::to_string(style) + ".png"), {128, 128 * frames}, pixels);
        }};
}

/// `count` widgets of `size` stacked on one another, each showing `widget` where its text holds "#".
std::string MakeStackedSkin(const std::string& widget, int count, int width, int height) {
    return "<SKIN width='" + std::to_string(width) + "' height='" + std::to_string(height) +
           "'><PARAM id='zoom' min='0' max='100' persistent='true'/><LAYER_STACK>" + RepeatNumbered(widget, count) +
           "</LAYER_STACK></SKIN>";
}

/// Pictures with `layout_type='column'`, each inside the one before.
std::string MakeNestedColumnsSkin(int depth) {
    return "<SKIN width='200' height='80'>" + RepeatNumbered("<IMAGE image='img/w.png' layout_type='column'>", depth) +
           RepeatNumbered("</IMAGE>", depth) + "</SKIN>";
}

/// `count` pictures laid over one another, each tiled over the whole window from the 10 × 10 picture, with `extra`.
std::string MakeStackedTilesSkin(int count, const std::string& extra = "") {
    return "<SKIN width='800' height='600' layout_type='layer_stack'>" +
           RepeatText("<IMAGE image='img/w.png' repeat='true' width='800' height='600'" + extra + "/>", count) +
           "</SKIN>";
}

/// `count` pictures of 400 × 400 tiled from the 10 × 10 picture, each a pixel right of and below the one before.
std::string MakeOffsetTilesSkin(int count) {
    return "<SKIN width='800' height='600' layout_type='layer_stack'>" +
           RepeatNumbered(
               "<IMAGE image='img/w.png' repeat='true' width='400' height='400' h_align='left' "
               "v_align='top' h_position='#' v_position='#'/>",
               count) +
           "</SKIN>";
}

/// A console of `strips` columns of `widgets` buttons, each in a window of its own unless `light`.
std::string MakeButtonConsoleSkin(int strips, int widgets, bool light) {
    return std::string("<SKIN width='800' height='600' light_mode='") + (light ? "true" : "false") +
           "'><PARAM id='p' max='1'/><ROW>" +
           RepeatText("<COLUMN>" + RepeatText(kButton + "/>", widgets) + "</COLUMN>", strips) + "</ROW></SKIN>";
}

/// Those that users write, among them the largest, and those that cost more than a load may do.
std::vector<SShape> GetShapes() {
    const auto model = [](std::string name, std::string elements) {
        return SShape{std::move(name), "<MODEL>" + elements + "</MODEL>", "", true};
    };
    auto strips = MakeIncludedStripsSkin(30, 6);
    const std::string stripsSkin = strips.front().second;
    strips.erase(strips.begin());
    std::string groups = "<SKIN width='800' height='400'><ROW>";
    for (int group = 0; group < 128; ++group)
        groups += "<COLUMN>" + RepeatText("<TEXT value='g" + std::to_string(group) + "'/>", 20) + "</COLUMN>";
    groups += "</ROW></SKIN>";
    return {
        // What any load costs at least.
        {"tiny", MakeTinySkin(100), ""},
        {"widgets_500", MakeFlatWidgetsSkin(500), ""},
        {"widgets_1000", MakeFlatWidgetsSkin(1000), ""},
        {"widgets_1300", MakeFlatWidgetsSkin(1300), ""},
        {"widgets_1600", MakeFlatWidgetsSkin(1600), ""},
        {"widgets_2000", MakeFlatWidgetsSkin(2000), ""},
        {"knobs_400_10k", MakeKnobsSkin(400, 10240), ""},
        {"knobs_330_100k", MakeKnobsSkin(330, 102400), ""},
        {"knobs_2000_10k", MakeKnobsSkin(2000, 10240), ""},
        {"strips_100", MakeStripsSkin(100), ""},
        {"strips_128", MakeStripsSkin(128), ""},
        {"bands_256", MakeBandsSkin(256), ""},
        {"templated_bands_64", MakeTemplatedBandsSkin(64), ""},
        {"strips_later_100", MakeStripsSkin(1), MakeEditorCountState("ch", 100)},
        {"strips_later_128", MakeStripsSkin(1), MakeEditorCountState("ch", 128)},
        {"strips_later_256", MakeStripsSkin(1), MakeEditorCountState("ch", 256)},
        {"strips_stored_100", MakeStripsSkin(1), "", false, MakeEditorCountState("ch", 100)},
        {"cells_40x400", MakeCellCollectionsSkin(40), "", false, MakeEditorCountState("c", 400, 40)},
        // The deepest that a load lets through: the window and its background are two levels more.
        {"nested_images_300", MakeNestedImagesSkin(300), ""},
        {"nested_images_510", MakeNestedImagesSkin(510), ""},
        {"strips_256", MakeStripsSkin(256), ""},
        {"strips_192x12", MakeChannelStripsSkin(192, 4), ""},
        // One strip more than the earlier weights paid for, which users write too.
        {"strips_193x12", MakeChannelStripsSkin(193, 4), ""},
        {"strips_256x8", MakeChannelStripsSkin(256, 0), ""},
        {"console_96", MakeConsoleSkin(96), ""},
        {"console_96_collection", MakeConsoleCollectionSkin(96), ""},
        {"lanes_8x64_foreach", MakeLaneSequencerSkin(8, 64), ""},
        {"lanes_8x64_rows_foreach", MakeLaneRowsSkin(8, 64), ""},
        {"groups_128x20", groups, ""},
        // What each kind of widget costs: a text, a button, a button with a tooltip, beside the knobs above.
        {"texts_1300", MakeFlatRowSkin(RepeatText("<TEXT value='t'/>", 1300)), ""},
        {"buttons_1300", MakeFlatRowSkin(RepeatText(kButton + "/>", 1300)), ""},
        {"hints_1300", MakeFlatRowSkin(RepeatText(kButton + "><TOOLTIP text='h'/></IMAGE_PARAM_BUTTON>", 1300)), ""},
        // Windows alike but for their size, which hold an offscreen of their pixels. Of a larger window than the
        // host's, only the pages of what the host shows are ever touched.
        {"window_400x300", "<SKIN width='400' height='300'><IMAGE image='img/w.png'/></SKIN>", ""},
        {"window_800x600", "<SKIN width='800' height='600'><IMAGE image='img/w.png'/></SKIN>", ""},
        {"stacked_tiles_60", MakeStackedTilesSkin(60), ""},
        {"stacked_tiles_240", MakeStackedTilesSkin(240), ""},
        // Tiled pictures that none hides, each a pixel further: past the window's allowance, the last are laid a
        // tile of their own size at a time.
        {"offset_tiles_230", MakeOffsetTilesSkin(230), ""},
        {"offset_tiles_245", MakeOffsetTilesSkin(245), ""},
        {"translucent_tiles_40", MakeStackedTilesSkin(40, " opacity='0.5'"), ""},
        {"translucent_tiles_55", MakeStackedTilesSkin(55, " opacity='0.5'"), ""},
        {"translucent_tiles_1000", MakeStackedTilesSkin(1000, " opacity='0.5'"), ""},
        {"buttons_32x20", MakeButtonConsoleSkin(32, 20, true), ""},
        {"native_buttons_32x20", MakeButtonConsoleSkin(32, 20, false), ""},
        {"sequencer_16x128", MakeStepSequencerSkin(16, 128), ""},
        {"sequencer_32x64", MakeStepSequencerSkin(32, 64), ""},
        {.name = "included_strips_30x6", .skin = stripsSkin, .laterCount = "", .files = strips},
        {"missing_includes_100000",
         "<SKIN><REPEAT count='100000'><INCLUDE file='$index$/../none.xml'/></REPEAT></SKIN>", ""},
        {"missing_system_spellings_250",
         "<SKIN><REPEAT count='250'><INCLUDE file='$index$. /../../../../../../../../../../windows/system32/"
         "none.xml'/></REPEAT></SKIN>",
         ""},
        // Those that users write which sat near the limit: one strip file included for each channel, tab pages of
        // which all but one are hidden, LED meters lit by links, knobs of large film strips.
        {.name = "included_strip_200",
         .skin = "<SKIN width='800' height='300'><ROW>" +
                 RepeatNumbered("<VARIABLE id='ch' value='ch#' override='true'/><INCLUDE file='strip.xml'/>\n", 200) +
                 "</ROW></SKIN>",
         .laterCount = "",
         .files = {{"strip.xml", MakeIncludedStrip()}}},
        {"tab_pages_8x400", MakeTabPagesSkin(8, 400), ""},
        {"led_meters_128x32", MakeLedMetersSkin(128, 32), ""},
        // Rows of one kind of work each, whose differences give what each kind costs: pictures, knobs with and without
        // ids, of one frame and of 101, buttons, texts, texts of a parameter, the LED bank without its links and with
        // all of them lit, knobs on hidden pages, and knobs stacked in one place, moved once open: each invalidation
        // of one looks over those laid over it.
        {"kind_images_4000", MakeFlatRowSkin(RepeatText("<IMAGE image='img/w.png'/>", 4000)), ""},
        {"kind_knobs_2000", MakeFlatWidgetsSkin(2000), ""},
        {"kind_knobs_4000", MakeFlatWidgetsSkin(4000), ""},
        {"kind_anonymous_knobs_4000", MakeFlatRowSkin(RepeatText(kKnob, 4000)), ""},
        {"kind_one_frame_knobs_4000",
         MakeFlatRowSkin(
             RepeatText("<IMAGE_PARAM_KNOB param_id='p' image='img/w.png' images_count='1' width='20'/>", 4000)),
         ""},
        {"kind_buttons_4000", MakeFlatRowSkin(RepeatText(kButton + "/>", 4000)), ""},
        {"kind_texts_4000", MakeFlatRowSkin(RepeatText("<TEXT value='t'/>", 4000)), ""},
        {"kind_param_texts_4000", MakeFlatRowSkin(RepeatText("<PARAM_TEXT param_id='p'/>", 4000)), ""},
        {"kind_cells_20000", MakeFlatRowSkin(RepeatText("<CELL/>", 20000)), ""},
        {"kind_placed_cells_20000",
         MakeFlatRowSkin(RepeatText("<CELL h_align='left' v_align='top' spacing='0' flex='0'/>", 20000)), ""},
        {"kind_unlit_meters_128x32", MakeLedMetersSkin(128, 32, false), ""},
        {"kind_all_lit_meters_128x32", MakeLedMetersSkin(128, 32, true, "x&lt;2"), ""},
        {"kind_hidden_knobs_4000", MakeTabPagesSkin(10, 400), ""},
        {"kind_stacked_knobs_3000",
         MakeStackedSkin("<IMAGE_PARAM_KNOB param_id='zoom' image='img/knob.png' images_count='101' width='20'/>", 3000,
                         20, 20),
         MakeZoomState(50)},
        MakeKnobStylesShape("knob_styles_11x128", 11, 128),
        MakeKnobStylesShape("knob_styles_12x128", 12, 128),
        MakeKnobStylesShape("knob_styles_24x128", 24, 128),
        MakeKnobStylesShape("knob_styles_48x128", 48, 128),
        // Those that cost more than what the budget charged for them: a move of a parameter that stacked meters show,
        // pictures laid out as columns inside one another, stacked translucent pictures and many links from one
        // parameter, which closing them removes; the stacked tiles and the consoles above are the others.
        {"stacked_meters_1000",
         MakeStackedSkin("<IMAGE_PARAM_METER param_id='zoom' image='img/w.png' images_count='2' width='500' "
                         "height='500'/>",
                         1000, 500, 500),
         MakeZoomState(50)},
        // Long rows of knobs, each moved once open: 4,000 open, and 7,000, in a row or stacked in one place, spend the
        // whole budget on widgets alone.
        {"widgets_4000", MakeFlatWidgetsSkin(4000), MakeZoomState(50)},
        {"widgets_7000", MakeFlatWidgetsSkin(7000), MakeZoomState(50)},
        {"stacked_knobs_7000",
         MakeStackedSkin("<IMAGE_PARAM_KNOB param_id='zoom' image='img/knob.png' images_count='101' width='20'/>", 7000,
                         20, 20),
         MakeZoomState(50)},
        {"nested_columns_1000", MakeNestedColumnsSkin(1000), ""},
        {"translucent_pictures_1000",
         MakeStackedSkin("<IMAGE image='img/t.png' stretch='true' width='1600' height='1200'/>", 1000, 1600, 1200), ""},
        {"param_links_30000",
         "<SKIN width='200' height='80'><PARAM id='a'/><PARAM id='b'/>" +
             RepeatNumbered("<PARAM_LINK from='a' to='b'/>", 30000) + "</SKIN>",
         ""},
        // One small file included many times, beside its elements written out as many times.
        {.name = "included_leaf_10000",
         .skin = "<SKIN><ROW>" + RepeatNumbered("<INCLUDE file='leaf.xml'/>", 10000) + "</ROW></SKIN>",
         .laterCount = "",
         .files = {{"leaf.xml", "<ROW><CELL/></ROW>"}}},
        {"written_leaf_10000", "<SKIN><ROW>" + RepeatNumbered("<ROW><CELL/></ROW>", 10000) + "</ROW></SKIN>", ""},
        // A refusal of a few KB: includes that fan out a hundred times a hundred.
        {.name = "included_fan_100x100",
         .skin = "<SKIN>" + RepeatNumbered("<INCLUDE file='fan.xml'/>", 100) + "</SKIN>",
         .laterCount = "",
         .files = {{"fan.xml", "<ROW>" + RepeatNumbered("<INCLUDE file='leaf.xml'/>", 100) + "</ROW>"},
                   {"leaf.xml", "<ROW><CELL/></ROW>"}}},
        {.name = "included_fan_100x100x100",
         .skin = "<SKIN>" + RepeatNumbered("<INCLUDE file='fan.xml'/>", 100) + "</SKIN>",
         .laterCount = "",
         .files = {{"fan.xml", "<ROW>" + RepeatNumbered("<INCLUDE file='wide.xml'/>", 100) + "</ROW>"},
                   {"wide.xml", "<ROW>" + RepeatNumbered("<INCLUDE file='leaf.xml'/>", 100) + "</ROW>"},
                   {"leaf.xml", "<ROW><CELL/></ROW>"}}},
        MakePicturesShape("pictures_12_large", 12, {2896, 2896}, "<IMAGE image='img/p#.png' width='50' height='50'/>"),
        MakePicturesShape("filmstrips_500", 500, {32, 2048},
                          "<IMAGE_PARAM_KNOB param_id='p' image='img/p#.png' images_count='64' width='32'/>"),
        // What any load of a model costs at least.
        model("model_tiny", "<PARAM id='p' max='1'/>"),
        model("model_items_10000", "<COLLECTION id='c' count='10000' max_count='100000'><A/></COLLECTION>"),
        model("model_items_200x200",
              "<COLLECTION id='c' count='200'><COLLECTION id='$item_id$.i' count='200'><A/></COLLECTION>"
              "</COLLECTION>"),
        model("model_string_items_10x1800",
              "<REPEAT count='10'><COLLECTION id='c$index$' count='1800' max_count='2000'>"
              "<STRING id='$item_id$.s'/></COLLECTION></REPEAT>"),
        model("model_params_2000",
              "<COLLECTION id='c' count='2000' max_count='100000'><PARAM id='$item_id$.p' max='1'/></COLLECTION>"),
        model("model_controllers_16x128",
              "<COLLECTION id='ch' count='16' max_count='64'><COLLECTION id='$item_id$.cc' count='128' "
              "max_count='128' item_name='i'><PARAM id='$i$.v' max='127'/></COLLECTION></COLLECTION>"),
        model("model_strings_4096",
              "<COLLECTION id='c' count='4096' max_count='100000'><STRING id='$item_id$.s'/></COLLECTION>"),
        model("model_foreach_1000",
              "<COLLECTION id='c' count='1000' max_count='100000'><PARAM id='$item_id$.p' max='1'/></COLLECTION>"
              "<FOREACH id='f' collection_id='c'><STRING id='$item_id$.s'/></FOREACH>"),
        model("model_params_5000", MakeManyObjects("PARAM", 5000)),
        model("model_strings_20000", MakeManyObjects("STRING", 20000)),
        model("model_curves_10000", MakeManyObjects("CURVE", 10000)),
        model("model_links_10000",
              "<PARAM id='a'/><PARAM id='b'/>" + RepeatText("<PARAM_LINK from='a' to='b'/>", 10000)),
        model("model_collections_20000", MakeManyObjects("COLLECTION", 20000)),
        model("model_params_60000", MakeManyObjects("PARAM", 60000)),
    };
}

struct SResult {
    std::uint64_t units = 0;
    double seconds = 0;
    /// Of this thread's processor time, which other work on the machine disturbs less than the seconds.
    double cpuSeconds = 0;
    double mb = 0;
    /// Of closing the editor, which removes what the load built.
    double closeSeconds = 0;
    bool isOpen = false;
};

/// The factory skin, which the editor falls back on, is told by its width.
constexpr int kFallbackWidth = 37;

/// Writes the skin or model into the skins' folder of `data` as "shape.xml", with the files and pictures beside it.
void PlaceShape(const SShape& shape, const CTempFolder& data) {
    data.Write("Skins/shape.xml", shape.skin);
    for (const auto& [name, text] : shape.files) data.Write("Skins/" + name, text);
    if (shape.writePictures) shape.writePictures(data);
}

/// Opens the skin "Skins/shape.xml", after `storedState`, and applies `laterCount` once it is open.
SResult OpenEditor(CTestInstallation& installation, const std::string& laterCount, const std::string& storedState) {
    installation.data.Write("Skins/default.xml", MakeTinySkin(kFallbackWidth));
    CHostWindow host({800, 600});
    auto owned = std::make_unique<Audio::Plugin::CAudioPluginSkinGUI>("https://maker.example");
    Audio::Plugin::IPluginGUI* const editor = owned.get();
    CTestPlugin plugin(installation, std::make_unique<CFakeCore>(), std::move(owned));
    ReadState(*editor, "<useDefault>0</useDefault><skinFile>Skins\\shape.xml</skinFile>");
    if (!storedState.empty()) ReadState(*editor, storedState);
    const UINT_PTR answering = SetTimer(nullptr, 0, 50, AnswerBoxes);
    PumpMessages();
    TakeUnits();
    SResult result;
    const std::uint64_t before = GetHeldBytes();
    std::tie(result.seconds, result.cpuSeconds) = MeasureWork([&] {
        editor->Open(host.GetHandle());
        editor->Show(true);
        if (!laterCount.empty()) {
            PumpMessages();
            ReadState(*editor, laterCount);
        }
        PumpMessages();
    });
    result.mb = (static_cast<double>(GetHeldBytes()) - static_cast<double>(before)) / (1 << 20);
    result.units = TakeUnits();
    const HWND skin = GetWindow(editor->GetWindowHandle(), GW_CHILD);
    result.isOpen = skin && editor->GetSize().width != kFallbackWidth;
    KillTimer(nullptr, answering);
    result.closeSeconds = MeasureSeconds([&] {
        editor->Close();
        PumpMessages();
    });
    return result;
}

SResult LoadModel(const std::string& path) {
    SResult result;
    const std::uint64_t before = GetHeldBytes();
    CManualTimerProvider timers;
    CQueuedThreadInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model{timers, invoker, &log};
    SkinEngine::CSkinParser parser{&log};
    SkinEngine::CSkinModelFactory factory{&log, parser, model};
    model.GetExposure().Expose("*");
    TakeUnits();
    std::tie(result.seconds, result.cpuSeconds) = MeasureWork([&] { result.isOpen = factory.Parse(path.c_str()); });
    result.mb = (static_cast<double>(GetHeldBytes()) - static_cast<double>(before)) / (1 << 20);
    result.units = TakeUnits();
    return result;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// What a shape's process is told: the shape's name, and the folder where the benchmark placed it.
constexpr const char* kShapeVariable = "LOAD_BENCH_SHAPE";
constexpr const char* kPlaceVariable = "LOAD_BENCH_PLACE";

/// Measures the shape that the benchmark placed in `place`, after a warm-up that pays what only the first loads of a
/// process pay: the XML reader's platform, which the first parse starts (some 35 to 45 ms), and the editor's window
/// classes and fonts. This process builds no other shape, whose texts would leave it a heap with room to reuse (some
/// 19 MB for all of them).
void MeasurePlacedShape(const char* name, const std::filesystem::path& place) {
    CTestInstallation installation;
    std::filesystem::create_directories(installation.data.Path("Skins/img"));
    WritePng(installation.data.Path("Skins/img/knob.png"), {20, 20 * 101},
             std::vector<std::uint32_t>(20 * 20 * 101, 0xFF808080));
    WritePng(installation.data.Path("Skins/img/w.png"), {10, 10}, std::vector<std::uint32_t>(100, 0xFF808080));
    WritePng(installation.data.Path("Skins/img/t.png"), {16, 16}, std::vector<std::uint32_t>(256, 0x80808080));
    WritePng(installation.data.Path("Skins/img/led.png"), {6, 4}, std::vector<std::uint32_t>(24, 0xFF20E020));
    {
        const CTempFolder folder;
        LoadModel(folder.Write("warm.model", "<MODEL><PARAM id='p'/></MODEL>"));
    }
    installation.data.Write("Skins/shape.xml", MakeTinySkin(100));
    OpenEditor(installation, "", "");

    const std::filesystem::path skins = installation.data.Path("Skins");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(place / "Skins")) {
        const std::filesystem::path copy = skins / std::filesystem::relative(entry.path(), place / "Skins");
        if (entry.is_directory()) {
            std::filesystem::create_directories(copy);
        } else {
            // The standard library's copy_file refuses to overwrite here.
            CopyFileA(entry.path().string().c_str(), copy.string().c_str(), FALSE);
        }
    }
    const SResult result =
        std::filesystem::exists(place / "model")
            ? LoadModel(installation.data.Path("Skins/shape.xml"))
            : OpenEditor(installation, ReadText(place / "later.txt"), ReadText(place / "stored.txt"));
    // The model holds where the share of the goal that a load spent is about the greater share of the goal that it
    // took: of a second, or of 100 MB. The limit sits below the goal by the weights' error.
    const double spent = static_cast<double>(result.units) / kLimit;
    const double foretold = static_cast<double>(result.units) / kGoal;
    const double taken = std::max(result.seconds, result.mb / 100);
    std::printf("load.%s units=%llu (%.2f of the limit) s=%.3f cpu=%.3f mb=%.1f close=%.3f model/measured=%.2f %s\n",
                name, static_cast<unsigned long long>(result.units), spent, result.seconds, result.cpuSeconds,
                result.mb, result.closeSeconds, taken > 0 ? foretold / taken : 0.0,
                result.isOpen ? "opened" : "refused");
    std::fflush(stdout);
}

// Each shape in a process of its own, so that no shape reuses what an earlier one left in the heap (a model of 2,000
// parameters held 18 MB alone and none after larger loads), nor finds the reader's platform started or not.
const CBenchmark kLoads("loads", "LOAD_BENCH_ALONE", [] {
    const char* name = std::getenv(kShapeVariable);
    const char* place = std::getenv(kPlaceVariable);
    if (name && place) return MeasurePlacedShape(name, place);
    const char* only = std::getenv("LOAD_BENCH_ONLY");
    for (const SShape& shape : GetShapes()) {
        if (only && !IsListed(shape.name, only)) continue;
        const CTempFolder folder;
        std::filesystem::create_directories(folder.Path("Skins/img"));
        PlaceShape(shape, folder);
        folder.Write("later.txt", shape.laterCount);
        folder.Write("stored.txt", shape.storedState);
        if (shape.isModel) folder.Write("model", "");
        SetEnvironmentVariableA(kShapeVariable, shape.name.c_str());
        SetEnvironmentVariableA(kPlaceVariable, folder.Path().c_str());
        RunInProcessOfItsOwn("loads");
    }
    SetEnvironmentVariableA(kShapeVariable, nullptr);
    SetEnvironmentVariableA(kPlaceVariable, nullptr);
});

}  // namespace
}  // namespace Bench
