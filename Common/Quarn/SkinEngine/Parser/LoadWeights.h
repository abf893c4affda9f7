#pragma once

#include <cstdint>

/// What loading skins and models costs, in one place: the limit of a load's budget and the weight of each kind of work
/// that spends it. The budgets (`CReadingBudget`, `CLoadBudget`, `CItemBudget`) and the code that does the work take
/// their figures from here.
///
/// A unit is some 10 ns of this machine's work or a byte of memory that the work holds, whichever of the two the work
/// costs more of. The limit, 100,000,000 units, is thus about a second of work or 100 MB: a load that would take more
/// is refused, and one that takes less is not. A weight is what its work was measured to cost, in time and in memory,
/// 64-bit, in the benchmark's loads (`make bench` prints, for each of a set of shapes, the units that its load spent
/// beside the seconds and megabytes that it took, so that the model can be checked again on another machine):
///
/// | work | weight | measured |
/// |---|---|---|
/// | a light widget built | 12 Ki | with its cell, opening and first drawing: 0.12 ms an IMAGE 3,000 deep, 0.1 to |
/// | | | 0.2 ms a knob in a row of 2,000, 0.1 a button, with their elements (some 4 Ki more) |
/// | a text's layout, on top | 4 Ki | 0 to 30 µs more than a button: 0.1 to 0.12 ms a text in all |
/// | an earlier sibling of that widget | none | a row of knobs took 0.13 to 0.16 ms a knob at 500, 1,000, 2,000 and |
/// | | | 4,000, and as much stacked in one place at 6,000: its parent finds its neighbours through an index |
/// | a light ancestor of that widget | 8 | 74 ns: each invalidation walks up through every ancestor |
/// | a window of its own (a tooltip) | 8 Ki | 0 to 54 µs more than a button without one |
/// | a widget in a window of its own, on top | 160 Ki | 1.2 to 2.1 ms more than a light one, of which opening 0.73 to |
/// | | | 1.4, a repaint of the whole window 0.21 to 0.37 and closing 0.22 to 0.34: 160 and 640 buttons |
/// | a byte of a distinct picture, once a load | 1 | what its pixels hold; decoding took some 7.5 ns a byte |
/// | a pixel of a light widget that its ancestors show, copied | 1/16 | 0.28 ns: an opaque picture of 800 × 600, 50
/// times | | a pixel blended, or drawn into what a widget keeps | 1 | 5.3 ns: an alpha picture of 800 × 600 blended 50
/// times | | a tile that a tiled picture lays | 3 Ki | 22 to 31 µs each, of 1 × 1 and of 10 × 10, 24 and 32 bits | | a
/// model object: a PARAM, and any other kind below | 8 Ki | 24 to 42 µs, and 3.5 KB with its sub-objects after | | | |
/// other loads, 7.7 KB in a load of its own, where a refused 60,000 held 105 MB at 6 Ki | | a COLLECTION | 10 Ki | 55
/// µs and 8.7 to 9.3 KB | | a CURVE | 3 Ki | 21 to 35 µs, and 1.5 KB after other loads, 3.2 KB in a load of its own |
/// | a link or a connection | 1 Ki | 11 to 15 µs and 0.1 to 0.3 KB |
/// | a STRING | 1 Ki | 10 to 12 µs and 0.4 to 0.9 KB |
/// | a collection item | 6 Ki | 6.2 to 6.4 KB and 40 µs, at 10,000 items: its model, parser, log and factory |
/// | an item with widgets, on top | 10 Ki | its skin data and layout: 16,000 cells took 82 µs and 8.3 KB each in all, |
/// | | | a state of 40 × 400 cells 0.11 to 0.2 ms an item, as a user's busy machine may take |
/// | a recorded element of an item, held while it lives | 512, with widgets 4 Ki | the object or widget it makes |
/// | an element dispatched by the preprocessor | 512 | some 2.5 µs, and its attributes (64) and bytes (4 each) |
/// | a reading of a file | 16 Ki, and 1 a byte | making a reader allocates some 85 KB |
/// | an element of an included file, kept for the load | 64, and 1 a byte | its texts in one block, and its entry |
/// | a constant formula, built | 8 Ki, and 4 a byte | 44 to 54 µs alone, twice on a busy machine: a VARIABLE's, |
/// | | | a count's, a FORMULA_PARAM's in each pass (3,000 of these took 0.26 s) |
/// | a formula of a variable, built | 40 Ki | 0.11 to 0.2 ms alone, 0.38 busy: a link's (3,000 distinct took 1.1 s |
/// | | | more than none), a FORMULA_CURVE's or FORMULA_SURFACE's in each pass (3,000 surfaces took 1.2 s) |
/// | a missing file, at each INCLUDE | 2 Ki | 10 to 26 µs: the system resolves its spelling and its folder's |
/// | a name in a folder that a load lists | 1 Ki | 6.7 to 7.9 µs (733 names, 250 spellings, took 1.4 s) |
///
/// A window's first paint is charged as its widgets are laid out at the end of the load: what an opaque picture hides
/// is not taken off, and what the window keeps is modelled on its allowance, past which a tiled picture is laid a tile
/// of its own size at a time. 240 opaque pictures tiled over a window of 800 × 600 from one of 10 × 10 thus spend 0.45
/// of the limit and open in 0.03 s, 40 translucent ones, which hold 91 MB, 0.98 in 0.12 s; 55 are refused.
///
/// The widgets were measured in processor seconds of the opening thread, as the machine was shared with other work,
/// which makes them slower than alone and varies them by up to twice from one round to the next: each weight is at or
/// above what the quieter rounds measured, and each row of the benchmark spent within twice what it took. Pictures,
/// items and missing files were measured in the same way.
///
/// The reader's own weights (`CReadingBudget`) keep their earlier calibration, at some 4 ns a unit: they weigh the
/// reader's memory by its bytes, which is what they mostly count, and its time at most 2.5 times too high, which only
/// refuses a costly DOCTYPE sooner. The reader's work is also bounded by the size of what it reads (`kUnitsPerByte`
/// for each byte of the distinct files, and `kReadingAllowance` more), so that a small file cannot make it work for a
/// second.
namespace Quarn::SkinEngine::LoadWeights {

/// About a second of work or 100 MB.
inline constexpr std::uint64_t kLimit = 100'000'000;

/// The reader's own bound, by the bytes of the distinct files that it reads.
inline constexpr std::uint64_t kUnitsPerByte = 16;
inline constexpr std::uint64_t kReadingAllowance = std::uint64_t{32} << 20;

/// The user interface.
inline constexpr std::uint64_t kWidget = 12 * 1024;
inline constexpr std::uint64_t kAncestor = 8;
inline constexpr std::uint64_t kWindow = 8 * 1024;
inline constexpr std::uint64_t kNativeWidget = 160 * 1024;
inline constexpr std::uint64_t kText = 4 * 1024;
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
inline constexpr std::uint64_t kTile = 3 * 1024;

/// The model.
inline constexpr std::uint64_t kModelObject = 8 * 1024;
inline constexpr std::uint64_t kCollectionObject = 10 * 1024;
inline constexpr std::uint64_t kCurveObject = 3 * 1024;
inline constexpr std::uint64_t kLinkObject = 1024;
inline constexpr std::uint64_t kStringObject = 1024;
inline constexpr std::uint64_t kItem = 6 * 1024;
inline constexpr std::uint64_t kWidgetItem = 10 * 1024;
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
inline constexpr std::uint64_t kElement = 512;
inline constexpr std::uint64_t kAttribute = 64;
inline constexpr std::uint64_t kTextByte = 4;
inline constexpr std::uint64_t kReplay = 256;
inline constexpr std::uint64_t kDefinitionStep = 256;
inline constexpr std::uint64_t kDefinitionAttribute = 64;
inline constexpr std::uint64_t kReading = 16 * 1024;
inline constexpr std::uint64_t kReadByte = 1;
inline constexpr std::uint64_t kReaderRoom = 256 * 1024;
inline constexpr std::uint64_t kKeptElement = 64;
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
