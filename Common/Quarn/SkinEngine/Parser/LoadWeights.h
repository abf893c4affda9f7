#pragma once

#include <cstdint>

/// What loading skins and models costs, in one place: the limit of a load's budget and the weight of each kind of work
/// that spends it. The budgets (`CReadingBudget`, `CLoadBudget`, `CItemBudget`) and the code that does the work take
/// their figures from here.
///
/// A unit is some 10 ns of this machine's work or a byte of memory that the work holds, whichever of the two the work
/// costs more of. The goal, 100,000,000 units, is thus about a second of work or 100 MB. The limit sits below it by the
/// largest error of the weights: a load that would spend more than 75,000,000 is refused, and one that spends less is
/// not. A weight is what its work was measured to cost, in time and in memory, 64-bit, in the benchmark's loads (`make
/// bench` prints, for each of a set of shapes, the units that its load spent beside the seconds and megabytes that it
/// took, so that the model can be checked again on another machine). Its rows of one kind of work each, a few thousand
/// of it, give what each kind costs with its elements; "with its elements" counts what reading and dispatching them
/// spends besides (some 0.5 Ki for a picture, 1 Ki for a knob, in both passes of a load):
///
/// | work | weight | measured |
/// |---|---|---|
/// | a load, once, whatever its size | 192 Ki | 2.5 to 3 ms a model of one parameter (0.16 M units without it, in its |
/// | | | two passes), 6 to 14 ms a skin of one (0.49 M) |
/// | a light widget built | 2 Ki | with its cell, opening and first drawing, with its elements: 27 to 32 µs a picture |
/// | | | in a row of 4,000, 35 to 38 µs in columns of 32 (the LED bank without its links), under 1 KB |
/// | a parameter that a widget shows, on top | 5 Ki | 75 to 81 µs a button and 88 to 107 µs a knob, in rows of 1,000 |
/// | | | to 6,000, with 3 to 4.4 KB each: some 5 Ki more than a picture |
/// | two light widgets of one parent laid over one another | 6 | 45 to 50 ns in a move of a parameter that all of |
/// | | | them show, as each invalidation of one looks over those above it, and some 1 ns in the load: 1,000, 2,000 |
/// | | | and 3,000 knobs stacked in one place took 0.11, 0.22 and 0.34 to 0.39 s to open, and 0.15, 0.31 to 0.33 |
/// | | | and 0.55 to 0.60 s moved once open |
/// | a text's layout, on top | 4 Ki | 53 µs a text in all past the first 1,300 of a row of 4,000, most of them past |
/// | | | the window's edge |
/// | a text that the window shows, on top | 16 Ki | 150 to 190 µs a text drawn at the first paint: the 941 in view |
/// | | | of 128 columns of 20, the 270 of a row |
/// | a group of cells | 768 | 7.3 to 8.2 µs and some 250 bytes an empty CELL in a row of 20,000 |
/// | an earlier sibling of that widget, beside it | none | knobs in a row took as much each at 1,000, 2,000, 4,000 |
/// | | | and 6,000: its parent finds its neighbours through an index |
/// | a node of a 3D view | 5 Ki | 60 µs a GRID_3D with its elements, in loads of 4,000 to 16,000 |
/// | a light ancestor of that widget | 8 | 74 ns: each invalidation walks up through every ancestor |
/// | a window of its own (a tooltip) | 1 Ki | 12 to 18 µs more than a button without one, with its element |
/// | a widget in a window of its own, on top | 160 Ki | 1.2 to 2.1 ms more than a light one, of which opening 0.73 to |
/// | | | 1.4, a repaint of the whole window 0.21 to 0.37 and closing 0.22 to 0.34: 160 and 640 buttons |
/// | a light widget that an item builds into an open window, on top | 6 Ki | 25 to 35 µs more a picture or a text of |
/// | | | 100 items grown by a later state than built with the window; 0.65 to 0.8 ms more a channel strip of 8 |
/// | | | widgets, 100 and 256 strips grown by a later state against 100 built with the window |
/// | a parameter that such a widget shows, on top | 4 Ki | 70 to 110 µs more a widget of such items in all |
/// | the paint of items grown into an open window | as the first | measured once they are laid out, past what the |
/// | | paint's | window's paint cost before: 1.27 M units for the 20 strips in view of 100 or 256 grown |
/// | a property of a widget that the model refers to | 1.5 Ki | a link to it, with the link, the property, its |
/// | | | formula and their elements, took 30 to 39 µs: the LED bank's 4,096 (0.29 to 0.31 s against 0.15 to 0.19 |
/// | | | unlit), where the link was charged 2.7 Ki with a property of 512 |
/// | a byte of a distinct picture, once a load | 1 | what its pixels hold; decoding took some 7.5 ns a byte |
/// | a pixel of a light widget that its ancestors show, copied | 1/16 | 0.28 ns: an opaque picture of 800 × 600, 50 |
/// | | | times |
/// | a pixel blended, or drawn into what a widget keeps | 1 | 5.3 ns: an alpha picture of 800 × 600 blended 50 times |
/// | a tile that a tiled picture lays | 2 Ki | 20 to 24 µs a tile of 10 × 10, laid past the allowance |
/// | a pixel of the window's offscreen | 2 | 4 bytes held by every window of its size, of which the other units |
/// | | | stand for its time: a window of 800 × 600 held 1.9 MB |
/// | a model object: a PARAM, and any other kind below | 4.5 Ki | 30 to 33 µs and 5.4 KB a PARAM at 5,000 with its |
/// | | | elements, on which both passes spend some 0.38 Ki each: 5,000 spent 1.00 of what they held; a refused |
/// | | | 60,000, after a pre-pass over all of them that holds nothing, 1.38 of the 54 MB that it held when refused |
/// | | | (5 Ki: 1.10 and 1.52) |
/// | a COLLECTION | 7 Ki | 5.3 to 7.4 KB and some 50 µs each, at the 9,000 to 11,000 that a refused 20,000 built |
/// | a CURVE | 2 Ki | 21 to 24 µs and 2.5 KB each at 5,000 and 10,000, with their elements |
/// | a link or a connection | 512 | 11 µs and 0.6 KB each at 10,000 and 20,000 from one parameter to another, with |
/// | | | their elements |
/// | a STRING | 256 | 8 to 10 µs and 0.8 KB each at 5,000 to 40,000, with their elements |
/// | a collection item | 4.5 Ki | 5.2 to 5.5 KB and 35 to 40 µs, at 10,000 items: its model, parser, log and |
/// | | | factory |
/// | an item with widgets, on top | 5 Ki | its skin data and layout: a state of 40 × 400 cells took 92 to 110 µs |
/// | | | and 6 KB an item in all, with its CELL |
/// | a recorded element of an item, held while it lives | 512, with widgets 4 Ki | the object or widget it makes |
/// | an element dispatched by the preprocessor, in each pass | 128 | 1.5 µs with its reading, 20,000 CELLs in a |
/// | | | row; its attributes (32) 0.9 to 1.6 µs each with their bytes (4 each) and reading |
/// | a reading of a file | 16 Ki, and 1 a byte | making a reader allocates some 85 KB |
/// | an element of an included file, kept for the load | 64, and 1 a byte | its texts in one block, and its entry |
/// | a further INCLUDE of a kept file, in each pass | 768 | 3 to 8 µs past its element: 10,000 INCLUDEs of a row |
/// | | | of one cell took 0.11 to 0.16 s more than the rows written out, in both passes |
/// | a constant formula, built | 8 Ki, and 4 a byte | 44 to 54 µs alone, twice on a busy machine: a VARIABLE's, |
/// | | | a count's, a FORMULA_PARAM's in each pass (3,000 of these took 0.26 s) |
/// | a formula of a variable, built | 40 Ki | 0.11 to 0.2 ms alone, 0.38 busy: a link's (3,000 distinct took 1.1 s |
/// | | | more than none), a FORMULA_CURVE's or FORMULA_SURFACE's in each pass (3,000 surfaces took 1.2 s) |
/// | a missing file, at each INCLUDE | 2 Ki | 10 to 26 µs: the system resolves its spelling and its folder's |
/// | a name in a folder that a load lists | 1 Ki | 6.7 to 7.9 µs (733 names, 250 spellings, took 1.4 s) |
///
/// A window's first paint is charged as its widgets are laid out at the end of the load, and the paint of items that a
/// resize grows into a window on the screen as they are laid out, past what the window cost before, for what the paint
/// draws: what an opaque widget hides wholly costs nothing, as the paint leaves it out, and what the window keeps is
/// modelled on its allowance, past which a tiled picture is laid a tile of its own size at a time. A tiled picture that
/// the first paint draws holds its larger tile (`kKeptPixel` a pixel); one that is not visible is laid as the larger
/// tile that it grows once it shows. 240 opaque pictures tiled over a window of 800 × 600 from one of 10 × 10 thus
/// spend 0.04 of the limit with the window's offscreen, where they were charged 0.16 for the pixels and tiles of the
/// 239 hidden ones, and open in 0.02 to 0.04 s with 2.3 MB; 230 that none hides, which held 92 MB of larger tiles, and
/// 40 translucent ones, which hold 91 MB, spend more than the limit.
///
/// The rows were measured pinned to one processor, on a machine shared with other work (a load of 3 to 9 on 15
/// processors), which made them up to twice as slow from one round to the next: each figure above is of the quieter
/// rounds, in the opening thread's processor seconds and the bytes that the process held after it, each row in a
/// process of its own after a warm-up (the heaps' blocks in use, and what the process committed outside them). With
/// these weights, the rows that opened spent 0.73 to 1.62 times what they took (of a second, or of 100 MB), in the
/// medians of four rounds at a load of 5 to 9, the most 256 bands of a fader and a picture, the least a model of 20,000
/// STRINGs; those that cost the most for what they spent took up to 1.37 times their units, where the limit allows for
/// 1.33.
///
/// The reader's own weights (`CReadingBudget`) keep their earlier calibration, at some 4 ns a unit: they weigh the
/// reader's memory by its bytes, which is what they mostly count, and its time at most 2.5 times too high, which only
/// refuses a costly DOCTYPE sooner. The reader's work is also bounded by the size of what it reads (`kUnitsPerByte`
/// for each byte of the distinct files, and `kReadingAllowance` more), so that a small file cannot make it work for a
/// second.
namespace Quarn::SkinEngine::LoadWeights {

/// About a second of work or 100 MB: what a load should cost at most.
inline constexpr std::uint64_t kGoal = 100'000'000;
/// Below the goal by the largest error of the weights: the loads that cost the most for what they spent took up to
/// 1.33 times what their units foretell (a row of 4,000 knobs, each moved once open).
inline constexpr std::uint64_t kLimit = kGoal / 4 * 3;

/// The reader's own bound, by the bytes of the distinct files that it reads.
inline constexpr std::uint64_t kUnitsPerByte = 16;
inline constexpr std::uint64_t kReadingAllowance = std::uint64_t{32} << 20;

/// What every load costs once, whatever its size: its parser and handlers, the model's set-up, the readers of its
/// passes and, for a skin, its window. A model of one parameter took 2.5 to 3 ms where the rest of its load spent
/// 160,000 units in its two passes: with this weight it spent 1.23 to 1.43 times what it took (256 Ki: 1.48 to 1.66).
/// A skin of one took 6 to 14 ms for 490,000 (1.02 to 1.13 in quiet rounds); the skins of 2 to 6.5 M units lay on 10
/// to 14 ns a unit and 1 to 2 ms more.
inline constexpr std::uint64_t kLoad = 192 * 1024;

/// The user interface.
inline constexpr std::uint64_t kWidget = 2 * 1024;
/// A group of cells, a ROW, COLUMN, LAYER_STACK, CELL or TABLE, with its layout and what it exposes, past its element:
/// 20,000 empty CELLs in a row took 7.3 to 8.2 µs each, 10,000 included rows of one cell each 8.5 to 16 a row and cell.
inline constexpr std::uint64_t kGroupCell = 768;
/// On top, for a light widget that an item builds into a window that is on the screen already: it invalidates what it
/// covers as it is placed and laid out, and the widgets above it look over it. 100 items of 6 pictures and texts took
/// 25 to 35 µs more a widget grown by a later state than built with the window, channel strips of 8 widgets (faders,
/// knobs, buttons, texts of their parameters) 80 to 100 µs, 100 and 256 strips alike. With their paint charged, 100,
/// 128 and 256 strips grown by a later state spent 0.84 to 0.90 of what they took (the medians of five rounds at a load
/// of 7 to 8; 0.57 to 0.97 in all, the lowest in rounds in which the strips built with the window read 0.6 too).
inline constexpr std::uint64_t kOpenWindowWidget = 6 * 1024;
inline constexpr std::uint64_t kShownParam = 5 * 1024;
/// On top, for a widget that shows a parameter in such an item: it takes the live value and draws it again. 100 items
/// of 5 such widgets and a picture took 70 to 110 µs more a widget grown later than built with the window.
inline constexpr std::uint64_t kOpenWindowShownParam = 4 * 1024;
/// A property of a widget that the model refers to, as a link sets it: with the link's own units, 3.7 Ki a link to it,
/// of the 30 to 39 µs that each of the LED bank's 4,096 took; at 512 the bank lit by them all spent 0.85 to 0.91 of
/// what it took on a quiet machine and 0.55 on a busy one.
inline constexpr std::uint64_t kExposedProperty = 1536;
inline constexpr std::uint64_t kObject3D = 5 * 1024;
inline constexpr std::uint64_t kAncestor = 8;
inline constexpr std::uint64_t kWindow = 1024;
inline constexpr std::uint64_t kNativeWidget = 160 * 1024;
inline constexpr std::uint64_t kText = 4 * 1024;
/// A text that the window shows, drawn at the first paint and at each repaint of it, counted as the first paint is.
inline constexpr std::uint64_t kSeenText = 16 * 1024;
inline constexpr std::uint64_t kPictureByte = 1;
/// A vertical film strip holds its file's bytes (`kPictureByte` each), and decodes its rows: once whole when it is
/// read, once more for a hit mask from its alpha, and where the first paint draws a frame, from the top; it holds the
/// bands that the paint decodes (`kPictureByte` a byte). Reading strips of 128 frames of 128 x 128 of one colour took
/// 2.6 to 3.4 ns a byte that they make in the benchmark's loads (11 such knob styles 0.27 to 0.39 s), and a knob drawn
/// with an edge of alpha 3.9 to 5.4 ns on a machine busy with other work.
inline constexpr std::uint64_t kDecodedBytesPerUnit = 3;
/// A distinct film strip's reading, on top of its bytes: opening its file, checking it, and its decoder. 500 strips of
/// 32 x 2048, 256 KB each decoded, took 1.0 to 1.6 ms each with their knobs, 0.49 to 0.80 s in all (0.61 of the limit).
inline constexpr std::uint64_t kFilmStrip = 16 * 1024;
inline constexpr std::uint64_t kOpaquePixelsPerUnit = 16;
inline constexpr std::uint64_t kBlendedPixel = 1;
/// A pixel that a widget keeps between paints, an offscreen or a stretched copy: its 4 bytes, held while the window
/// lives, which cost more than the 5.3 ns of drawing it. 40 translucent pictures tiled over 800 × 600 held 90.7 MB
/// where they were charged 40 M units. A tiled picture's larger tile is bounded by the window's allowance, and is
/// only made where the picture is drawn.
inline constexpr std::uint64_t kKeptPixel = 4;
inline constexpr std::uint64_t kTile = 2 * 1024;
/// A pixel of the window's offscreen, which every window of its size holds while it lives, 4 bytes, and which its
/// first paint fills and copies to the screen: half its bytes, where the rest of the load's units already stand for
/// its time, as a load takes the greater of its time and memory. A window of one picture of 800 × 600 took 0.009 s
/// with 1.9 MB where it was charged 0.79 M units past its offscreen; 60 and 240 stacked tiled pictures over such a
/// window 2.4 and 2.9 MB. At 2 a pixel, these spend 0.9 to 1.15 of what they took; at 4, 1.4 to 1.46. A 4K window
/// holds 33 MB and is charged 16.6 M units, 0.22 of the limit, so that a 4K editor still opens with what users put in
/// it; its offscreen alone is thus charged half of what it holds. A window past its allowance keeps no offscreen: it
/// is charged the band that its paint draws into instead.
inline constexpr std::uint64_t kWindowPixel = 2;
/// Two light widgets of one parent laid over one another, once, counted as the first paint is: an update of the
/// parameter that they show invalidates each, which looks over those above it, 45 to 50 ns a pair; the load itself
/// pays some 1 ns a pair. 3,000 knobs stacked and moved once open spent 0.93 to 1.02 of what they took.
inline constexpr std::uint64_t kOverlap = 6;

/// The model.
inline constexpr std::uint64_t kModelObject = 9 * 512;
inline constexpr std::uint64_t kCollectionObject = 7 * 1024;
inline constexpr std::uint64_t kCurveObject = 2 * 1024;
inline constexpr std::uint64_t kLinkObject = 512;
inline constexpr std::uint64_t kStringObject = 256;
inline constexpr std::uint64_t kItem = 9 * 512;
inline constexpr std::uint64_t kWidgetItem = 5 * 1024;
inline constexpr std::uint64_t kItemElement = 512;
inline constexpr std::uint64_t kItemWidgetElement = 4 * 1024;
inline constexpr std::uint64_t kItemVariable = 64;
inline constexpr std::uint64_t kForEachSource = 4;

/// The names of a list (`enum_values`), however the skin spelled them: each name is a string of its own, some 48 bytes
/// with its allocation (the 24 of its object, a heap block's header and its rounding), and holds its characters once
/// more. Its time, some 0.1 to 0.2 µs a name, costs less. The copies of a list share its names.
inline constexpr std::uint64_t kListName = 48;
inline constexpr std::uint64_t kListNameByte = 1;

/// The preprocessor.
inline constexpr std::uint64_t kElement = 128;
inline constexpr std::uint64_t kAttribute = 32;
inline constexpr std::uint64_t kTextByte = 4;
inline constexpr std::uint64_t kReplay = 256;
inline constexpr std::uint64_t kDefinitionStep = 256;
inline constexpr std::uint64_t kDefinitionAttribute = 64;
inline constexpr std::uint64_t kReading = 16 * 1024;
inline constexpr std::uint64_t kReadByte = 1;
inline constexpr std::uint64_t kReaderRoom = 256 * 1024;
inline constexpr std::uint64_t kKeptElement = 64;
/// Each further INCLUDE of a file that the load keeps, past its element: the system is asked whether the file is there,
/// its path is spelled again, and its elements are handed on with copies of their attributes.
inline constexpr std::uint64_t kIncludedAgain = 768;
inline constexpr std::uint64_t kFormula = 8 * 1024;
inline constexpr std::uint64_t kFunctionFormula = 40 * 1024;
inline constexpr std::uint64_t kFormulaByte = 4;
inline constexpr std::uint64_t kMissingFile = 2 * 1024;
inline constexpr std::uint64_t kListedName = 1024;

/// The reader.
inline constexpr std::uint64_t kBlock = 32;
inline constexpr std::uint64_t kExpansion = 512;
inline constexpr std::uint64_t kContentExpansion = 2048;
inline constexpr std::uint64_t kMeasureStep = 16;
inline constexpr std::uint64_t kDeclaredAttribute = 16;
inline constexpr std::uint64_t kAddedElement = 512;
inline constexpr std::uint64_t kAddedAttribute = 512;
inline constexpr std::uint64_t kCharacter = 2;
inline constexpr std::uint64_t kNamespaceLookup = 1;

}  // namespace Quarn::SkinEngine::LoadWeights
