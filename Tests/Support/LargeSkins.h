#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Support/KnobSkin.h"

// Skins and models as large as users write them, and some larger. Pictures are in the folder "img": "knob.png" of 101
// frames, and "w.png".

namespace Quarn::Testing {

inline std::string RepeatText(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

/// Pads the skin with a comment before its end to some `size` bytes.
inline std::string PadSkin(std::string skin, std::size_t size) {
    const std::size_t end = skin.rfind("</SKIN>");
    if (skin.size() + 7 < size) skin.insert(end, "<!--" + std::string(size - skin.size() - 7, ' ') + "-->");
    return skin;
}

/// A hand-written editor of `count` knobs, some 119 bytes each, all in one row: 1,300 of them take 155 KB.
inline std::string MakeFlatWidgetsSkin(int count, int width = 800) {
    std::string widgets;
    for (int i = 0; i < count; ++i) {
        widgets +=
            "<IMAGE_PARAM_KNOB param_id=\"zoom\" image=\"img/knob.png\" images_count=\"101\" "
            "positions_count=\"101\" width=\"20\" id=\"k" +
            std::to_string(10000 + i) + "\"/>\n";
    }
    return "<SKIN width='" + std::to_string(width) +
           "' height='80'><PARAM id='zoom' min='0' max='100' default='1' persistent='true'/><ROW>" + widgets +
           "</ROW></SKIN>";
}

/// The factory skin's knob `count` times, in a skin padded to `size` bytes.
inline std::string MakeKnobsSkin(int count, std::size_t size, int width = 720) {
    return PadSkin("<SKIN width='" + std::to_string(width) +
                       "' height='420'><PARAM id='p' min='0' max='1' default='0.5'/><ROW>" +
                       MakeRepeatedKnobs(count, "p") + "</ROW></SKIN>",
                   size);
}

/// Channel strips of 8 widgets and 3 parameters each, in the collection "ch" that keeps its count: 698 bytes.
inline std::string MakeStripsSkin(int count, int width = 800) {
    return "<SKIN width='" + std::to_string(width) + "' height='200'><ROW><COLLECTION id='ch' count='" +
           std::to_string(count) +
           "' max_count='256' persistent='true'>"
           "<PARAM id='$item_id$.gain' max='1'/><PARAM id='$item_id$.pan' min='-1' max='1'/>"
           "<PARAM id='$item_id$.mute' max='1'/>"
           "<COLUMN width='40'><TEXT value='$item_id$'/><FADER param_id='$item_id$.gain' image='img/w.png'/>"
           "<PARAM_TEXT param_id='$item_id$.gain'/>"
           "<IMAGE_PARAM_KNOB param_id='$item_id$.pan' image='img/knob.png' images_count='101'/>"
           "<PARAM_TEXT param_id='$item_id$.pan'/><IMAGE_PARAM_BUTTON param_id='$item_id$.mute' "
           "image='img/w.png'/><IMAGE image='img/w.png'/><TEXT value='ch'/></COLUMN>"
           "</COLLECTION></ROW></SKIN>";
}

/// A step sequencer of `tracks` rows of `steps` buttons, each with a parameter of its own, written out as a generator
/// writes it: 16 × 128 take some 280 KB.
inline std::string MakeStepSequencerSkin(int tracks, int steps, int width = 800) {
    std::string skin = "<SKIN width='" + std::to_string(width) + "' height='400'><COLUMN>";
    for (int track = 0; track < tracks; ++track) {
        skin += "<ROW><TEXT value='Track " + std::to_string(track + 1) + "' width='40'/>\n";
        for (int step = 0; step < steps; ++step) {
            const std::string id = "t" + std::to_string(track) + "s" + std::to_string(step);
            skin += "<PARAM id='" + id + "' max='1' persistent='true'/><IMAGE_PARAM_BUTTON param_id='" + id +
                    "' image='img/w.png' width='5' height='10'/>\n";
        }
        skin += "</ROW>";
    }
    return skin + "</COLUMN></SKIN>";
}

/// The files of an editor of channel strips of 12 widgets and 7 parameters each, `perFile` strips in each of `files`
/// included files: the skin first, then each part under its name beside it. 180 strips in 30 files take some 220 KB.
inline std::vector<std::pair<std::string, std::string>> MakeIncludedStripsSkin(int files, int perFile,
                                                                               int width = 800) {
    std::vector<std::pair<std::string, std::string>> written;
    std::string skin = "<SKIN width='" + std::to_string(width) + "' height='300'><ROW>";
    for (int file = 0; file < files; ++file) {
        const std::string name = "strips" + std::to_string(file) + ".xml";
        skin += "<INCLUDE file='" + name + "'/>\n";
        std::string part = "<ROW>";
        for (int strip = 0; strip < perFile; ++strip) {
            const std::string id = "ch" + std::to_string(file * perFile + strip);
            part += "<PARAM id='" + id + ".gain' max='1' persistent='true'/><PARAM id='" + id +
                    ".pan' min='-1' max='1' persistent='true'/>";
            for (const char* send : {"a", "b", "c"})
                part += "<PARAM id='" + id + ".send_" + send + "' max='1' persistent='true'/>";
            part += "<PARAM id='" + id + ".mute' max='1' persistent='true'/><PARAM id='" + id +
                    ".solo' max='1' persistent='true'/>\n<COLUMN width='40'><TEXT value='" + id + "'/>\n";
            for (const char* send : {"a", "b", "c"}) {
                part += "<IMAGE_PARAM_KNOB param_id='" + id + ".send_" + send +
                        "' image='img/knob.png' images_count='101' width='20'/>\n";
            }
            part += "<IMAGE_PARAM_KNOB param_id='" + id +
                    ".pan' image='img/knob.png' images_count='101' width='20'/>\n<PARAM_TEXT param_id='" + id +
                    ".pan'/>\n<FADER param_id='" + id + ".gain' image='img/w.png'/>\n<PARAM_TEXT param_id='" + id +
                    ".gain'/>\n<IMAGE_PARAM_BUTTON param_id='" + id +
                    ".mute' image='img/w.png'/>\n<IMAGE_PARAM_BUTTON param_id='" + id +
                    ".solo' image='img/w.png'/>\n<IMAGE image='img/w.png'/>\n<TEXT value='strip'/>\n</COLUMN>\n";
        }
        written.emplace_back(name, part + "</ROW>");
    }
    written.insert(written.begin(), {"", skin + "</ROW></SKIN>"});
    return written;
}

/// A skin of one row holding the collection "ch" of `count` items, which keeps its count, each made of `item`.
inline std::string MakeChannelsCollectionSkin(int count, const std::string& item, int width) {
    return "<SKIN width='" + std::to_string(width) + "' height='300'><ROW><COLLECTION id='ch' count='" +
           std::to_string(count) + "' max_count='256' persistent='true'>" + item + "</COLLECTION></ROW></SKIN>";
}

/// Channel strips in the collection "ch": a name, `sends` send knobs, a pan knob and a fader with their values, mute
/// and solo buttons and a label, 8 + `sends` widgets and 4 + `sends` parameters each.
inline std::string MakeChannelStripsSkin(int count, int sends, int width = 800) {
    std::string strip =
        "<PARAM id='$item_id$.gain' max='1'/><PARAM id='$item_id$.pan' min='-1' max='1'/>"
        "<PARAM id='$item_id$.mute' max='1'/><PARAM id='$item_id$.solo' max='1'/>";
    for (int send = 0; send < sends; ++send)
        strip += "<PARAM id='$item_id$.send" + std::to_string(send) + "' max='1'/>";
    strip += "<COLUMN width='40'><TEXT value='$item_id$'/>";
    for (int send = 0; send < sends; ++send) {
        strip += "<IMAGE_PARAM_KNOB param_id='$item_id$.send" + std::to_string(send) +
                 "' image='img/knob.png' images_count='101' width='20'/>";
    }
    strip +=
        "<IMAGE_PARAM_KNOB param_id='$item_id$.pan' image='img/knob.png' images_count='101' width='20'/>"
        "<PARAM_TEXT param_id='$item_id$.pan'/>"
        "<IMAGE_PARAM_SLIDER param_id='$item_id$.gain' image='img/w.png' thumb_image='img/w.png' height='60'/>"
        "<PARAM_TEXT param_id='$item_id$.gain'/>"
        "<IMAGE_PARAM_BUTTON param_id='$item_id$.mute' image='img/w.png'/>"
        "<IMAGE_PARAM_BUTTON param_id='$item_id$.solo' image='img/w.png'/><TEXT value='ch'/></COLUMN>";
    return MakeChannelsCollectionSkin(count, strip, width);
}

/// A channel of a mixing console, whose objects' ids begin with `id`: a name that the user may edit, a pan knob, mute
/// and solo buttons, a level meter and a fader, with the parameters and the name's string that they show, which keep
/// their values.
inline std::string MakeConsoleChannel(const std::string& id, const std::string& name) {
    return "<STRING id='" + id + ".name' default='" + name + "' persistent='true'/><PARAM id='" + id +
           ".gain' max='1' default='0.8' persistent='true'/><PARAM id='" + id +
           ".pan' min='-1' max='1' persistent='true'/><PARAM id='" + id +
           ".mute' max='1' persistent='true'/><PARAM id='" + id + ".solo' max='1' persistent='true'/><PARAM id='" + id +
           ".level' max='1'/>\n<COLUMN width='40'><TEXT_EDIT_BOX string_id='" + id +
           ".name' width='40'/><IMAGE_PARAM_KNOB param_id='" + id +
           ".pan' image='img/knob.png' images_count='101' width='20'/><IMAGE_PARAM_BUTTON param_id='" + id +
           ".mute' image='img/w.png'/><IMAGE_PARAM_BUTTON param_id='" + id +
           ".solo' image='img/w.png'/><ROW><IMAGE_PARAM_LINEAR_METER param_id='" + id +
           ".level' image='img/w.png' height='100'/><IMAGE_PARAM_SLIDER param_id='" + id +
           ".gain' image='img/w.png' thumb_image='img/w.png' height='100'/></ROW></COLUMN>\n";
}

/// A console of `count` channels written out one by one, as a generator writes it.
inline std::string MakeConsoleSkin(int count, int width = 800) {
    std::string skin = "<SKIN width='" + std::to_string(width) + "' height='300'><ROW>";
    for (int channel = 0; channel < count; ++channel)
        skin += MakeConsoleChannel("ch" + std::to_string(channel), "Channel " + std::to_string(channel + 1));
    return skin + "</ROW></SKIN>";
}

/// A console of `count` channels in the collection "ch".
inline std::string MakeConsoleCollectionSkin(int count, int width = 800) {
    return MakeChannelsCollectionSkin(count, MakeConsoleChannel("$item_id$", "$item_id$"), width);
}

/// The ids of the collections "lane0" and on, as a FOREACH names them.
inline std::string JoinLanes(int lanes) {
    std::string ids;
    for (int lane = 0; lane < lanes; ++lane) ids += (lane ? ";lane" : "lane") + std::to_string(lane);
    return ids;
}

/// A step sequencer of `lanes` collections of `steps` steps, each step a parameter, whose grid a FOREACH over all of
/// them lays out a step at a time: a column of the step's number and one button for each lane.
inline std::string MakeLaneSequencerSkin(int lanes, int steps, int width = 800) {
    std::string skin = "<SKIN width='" + std::to_string(width) + "' height='300'><REPEAT count='" +
                       std::to_string(lanes) + "'><COLLECTION id='lane$index$' count='" + std::to_string(steps) +
                       "' max_count='256' persistent='true'><PARAM id='$item_id$.on' max='1'/></COLLECTION></REPEAT>"
                       "<ROW><FOREACH id='steps' collection_id='";
    skin += JoinLanes(lanes) + "'><COLUMN><TEXT value='$item_id$'/>";
    for (int lane = 0; lane < lanes; ++lane) {
        skin += "<IMAGE_PARAM_BUTTON param_id='$lane" + std::to_string(lane) +
                "_item_id$.on' image='img/w.png' width='5' height='10'/>";
    }
    return skin + "</COLUMN></FOREACH></ROW></SKIN>";
}

/// A step sequencer of `lanes` rows, each a collection of `steps` buttons with their parameters, under a row of the
/// steps' numbers that a FOREACH over all the lanes lays out.
inline std::string MakeLaneRowsSkin(int lanes, int steps, int width = 800) {
    std::string skin = "<SKIN width='" + std::to_string(width) +
                       "' height='300'><COLUMN><ROW><FOREACH id='steps' "
                       "collection_id='" +
                       JoinLanes(lanes);
    return skin + "'><TEXT value='$item_id$' width='5'/></FOREACH></ROW><REPEAT count='" + std::to_string(lanes) +
           "'><ROW><COLLECTION id='lane$index$' count='" + std::to_string(steps) +
           "' max_count='256' persistent='true'><PARAM id='$item_id$.on' max='1'/>"
           "<IMAGE_PARAM_BUTTON param_id='$item_id$.on' image='img/w.png' width='5' height='10'/></COLLECTION>"
           "</ROW></REPEAT></COLUMN></SKIN>";
}

/// Bands of a fader and a picture each.
inline std::string MakeBandsSkin(int count, int width = 800) {
    return "<SKIN width='" + std::to_string(width) + "' height='200'><ROW><COLLECTION id='b' count='" +
           std::to_string(count) +
           "' max_count='512'><PARAM id='$item_id$.g' max='1'/><COLUMN><FADER param_id='$item_id$.g' "
           "image='img/w.png'/><IMAGE image='img/w.png'/></COLUMN></COLLECTION></ROW></SKIN>";
}

/// Bands of three knobs each, from a template.
inline std::string MakeTemplatedBandsSkin(int count, int width = 800) {
    return "<SKIN width='" + std::to_string(width) +
           "' height='200'><TEMPLATE id='K'><IMAGE_PARAM_KNOB param_id='$p$' image='img/knob.png' "
           "images_count='101'/></TEMPLATE><ROW><COLLECTION id='b' count='" +
           std::to_string(count) +
           "' max_count='512'><PARAM id='$item_id$.a' max='1'/><PARAM id='$item_id$.b' max='1'/>"
           "<PARAM id='$item_id$.c' max='1'/><COLUMN><K p='$item_id$.a'/><K p='$item_id$.b'/><K p='$item_id$.c'/>"
           "</COLUMN></COLLECTION></ROW></SKIN>";
}

/// Pictures, each inside the one before: light parents `depth` deep.
inline std::string MakeNestedImagesSkin(int depth, int width = 200) {
    return "<SKIN width='" + std::to_string(width) + "' height='80'>" + RepeatText("<IMAGE image='img/w.png'>", depth) +
           RepeatText("</IMAGE>", depth) + "</SKIN>";
}

/// An editor's state that stores only the counts of collections: of `collection`, or of `collection` followed by 0, 1
/// and so on when there are `collections` of them.
inline std::string MakeEditorCountState(const std::string& collection, int count, int collections = 0) {
    std::string counts;
    for (int index = 0; index < std::max(collections, 1); ++index) {
        const std::string name = collections > 0 ? collection + std::to_string(index) : collection;
        counts += "<collection" + std::to_string(index) + "><name>" + name + ".count</name><value>" +
                  std::to_string(count) + "</value></collection" + std::to_string(index) + ">";
    }
    return "<version>2</version><state><version>2</version><paramStates><paramCount>0</paramCount></paramStates>"
           "<curveStates><curveCount>0</curveCount></curveStates>"
           "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
           "<stringStates><stringCount>0</stringCount></stringStates>"
           "<collectionCountStates><collectionCount>" +
           std::to_string(std::max(collections, 1)) + "</collectionCount>" + counts +
           "</collectionCountStates></state>";
}

/// Collections of layout cells, `c0` and on, which keep their counts: a state can fill them.
inline std::string MakeCellCollectionsSkin(int collections, int width = 400) {
    std::string skin = "<SKIN width='" + std::to_string(width) + "' height='200'><COLUMN>";
    for (int index = 0; index < collections; ++index)
        skin += "<ROW><COLLECTION id='c" + std::to_string(index) +
                "' max_count='1000' persistent='true'><CELL/>"
                "</COLLECTION></ROW>";
    return skin + "</COLUMN></SKIN>";
}

/// Elements of a model file, each making one model object: `count` of `element`, numbered into their ids.
inline std::string MakeManyObjects(const std::string& tag, int count) {
    std::string elements;
    for (int i = 0; i < count; ++i) elements += "<" + tag + " id='o" + std::to_string(i) + "'/>";
    return elements;
}

}  // namespace Quarn::Testing
