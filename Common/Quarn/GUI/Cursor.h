#pragma once

#include <cstdint>
#include <memory>

#include "Quarn/GUI/Types.h"

namespace Quarn::GUI {

/// Skins name these in the same order.
enum class ECursorKind {
    Normal,
    Hand,
    Cross,
    Wait,
    Up,
    Size,
    SizeHorizontal,
    SizeVertical,
    SizeUpLeft,
    SizeUpRight,
    No,
    Working,
    IBeam,
    OpenHand
};

/// What a cursor shows at some time after it was first shown.
struct CCursorFrame {
    HCURSOR handle = nullptr;
    std::uint32_t nextInMs = 0;  ///< When the next is due; 0 for a cursor that does not move.
};

/// A mouse cursor. [GUI thread]
class ICursor {
public:
    /// Valid for as long as this cursor or a clone of it lives. An animated cursor's first step.
    virtual HCURSOR GetHandle() const = 0;
    /// The clone shares the handle.
    virtual std::unique_ptr<ICursor> Clone() const = 0;
    /// An animated cursor shows its steps in turn, each for its time, from the first again after the last; each handle
    /// is valid as `GetHandle` is.
    virtual CCursorFrame GetFrame(std::uint64_t shownForMs) const {
        static_cast<void>(shownForMs);
        return {GetHandle(), 0};
    }
    virtual ~ICursor() = default;
};

class CCursorAnimation;

class CCursor : public ICursor {
public:
    /// The handle is never destroyed: the system's cursors are shared by everyone.
    explicit CCursor(HCURSOR handle = nullptr);

    /// Null for a kind that does not exist.
    static std::unique_ptr<CCursor> Create(ECursorKind kind);
    /// Null when the name is null, the file holds no cursor, or one of its images claims more than the file holds or
    /// more pixels than a picture may have. The last clone unloads it. `CCursorCache` loads each file once. Of an
    /// animated file, only the frame of the first step is made here, and each other frame when it is first shown, from
    /// the file as it was; a frame that cannot be made then shows as the first step's.
    static std::unique_ptr<CCursor> CreateFromFile(const char* fileName);

    HCURSOR GetHandle() const override { return m_handle.get(); }
    std::unique_ptr<ICursor> Clone() const override { return std::make_unique<CCursor>(*this); }
    CCursorFrame GetFrame(std::uint64_t shownForMs) const override;
    /// How many cursors share the handle, this one included.
    long GetShareCount() const { return m_handle.use_count(); }
    /// Leaves the clones as they are; like the constructor, takes no ownership.
    void SetHandle(HCURSOR handle);

private:
    std::shared_ptr<HICON__> m_handle;
    /// Of an animated file, which the handle's holder keeps alive; null for any other cursor.
    const CCursorAnimation* m_animation = nullptr;
};

/// Shows one of the system's cursors for as long as it lives, and then the one from before.
class CScopedCursor {
public:
    explicit CScopedCursor(ECursorKind kind);
    CScopedCursor(const CScopedCursor&) = delete;
    CScopedCursor& operator=(const CScopedCursor&) = delete;
    ~CScopedCursor();

private:
    HCURSOR m_previous;
};

}  // namespace Quarn::GUI
