#pragma once

#include <string>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/Native/DefaultButtonManager.h"
#include "Quarn/GUI/Native/NativeObject.h"
#include "Quarn/GUI/Native/NativeTargets.h"

namespace Quarn::GUI {

/// The operations of a top-level window over its handle. Its position is on the screen and its size the outer one.
class CWindowRoot : public CNativeObject, public virtual IWindow {
public:
    HWND GetOwnerHandle() const override;
    void SetPosition(const C2DPoint& position) override;
    C2DPoint GetPosition() const override;
    bool IsTransparent() const override;
    void SetOpacity(float opacity) override { StoreOpacity(opacity); }
    void SetSize(const C2DSize& size) override;
    C2DRectangle GetClientArea() const override;

    void SetTopMost() override;
    void SetTitle(const char* title) override;
    const char* GetTitle() const override;
    IWidget* GetContentWidget() const override;
    void SetContentWidget(Core::TOwnership<IWidget> content) override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }

    /// Sizes the window so that its client area equals the content that was set, if any.
    void FitToContent();

protected:
    using CNativeObject::CNativeObject;

    void ApplyOpacity() override;

    mutable std::string m_title;
    bool m_closeOnEscape = false;

private:
    IWidget* GetLiveContent() const { return m_contentSizeListener.IsConnected() ? m_content.Get() : nullptr; }

    CDefaultButtonManager m_defaultButtons;
    Core::TOwnership<IWidget> m_content;
    Core::CScopedListener m_contentSizeListener;
};

/// A window bound to its handle. Enter clicks its default button, and Escape closes it if it was told to.
class CWindowBase : public CWindowRoot {
public:
    ~CWindowBase() override;

    /// Null for a window that is not one of our top-level windows.
    static CWindowBase* FromHandle(HWND window);

    /// The entry of every message of the window. To handle messages, override ProcessMessage.
    virtual void HandleMessage(INativeEvent& event) { RunPipeline(event); }

protected:
    CWindowBase();

    /// The handling proper; here, the window's own.
    virtual void ProcessMessage(INativeEvent& event) { WindowProc(event); }
    bool PreProcessMessage(INativeEvent& event) override;

private:
    friend struct CTopLevelWindowClass;

    void Dispatch(INativeEvent& event) final { ProcessMessage(event); }
    void Attach(HWND window);
    void Detach();
    bool HandleDialogKey(INativeEvent& event);

    Core::CScopedListener m_viewSizeListener;
};

/// A window that creates itself. Subclasses define Create(HWND) with CreateNativeWindow or CreateDialogWindow, and make
/// their children in OnOpen under GetContentWidget.
///
/// A subclass whose OnClose must run when the object is deleted calls Destroy in its own destructor.
class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
    using ICreatableWindow::Create;
    // For a window, these make the other object's window its owner.
    bool Create(IWidget& parent) final { return CreateInParent(parent); }
    bool CreateInParent(const ISystemObject& parent) { return Create(parent.GetHandle()); }
    bool CreateInParentWidget(IWindow& host) override { return CreateInParent(host); }
    bool CreateAtParentOffset(ILightWidget& parent) override;

    virtual IWidgetEventsTarget& GetEventsTarget() { return m_defaultEventsTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_defaultKeyboardTarget; }

    /// Disables the owner and runs the thread's messages until the window is destroyed, or until the thread is told to
    /// quit, which is passed on to the loop outside.
    void RunModal();
    /// On the screen when there is no owner; never beyond the left or top edge of the screen.
    void CenterOnOwner();
    /// What Tab does: the next enabled tab stop in the order of creation, or with Shift held the previous one.
    void MoveFocusToNextTabStop();

protected:
    /// A frame on the system's window colour.
    bool CreateNativeWindow(HWND owner, unsigned long extendedStyle);
    /// A frame on the system's dialog colour.
    bool CreateDialogWindow(HWND owner);

    void ProcessMessage(INativeEvent& event) override;

    // To chain a subclass's own targets to.
    CNativeWidgetEventsHandler m_defaultEventsTarget{*this};
    CNativeKeyboardTarget m_defaultKeyboardTarget{*this};

private:
    bool CreateFrame(const char* classSuffix, int systemColor, HWND owner, unsigned long extendedStyle);
    void HandleCreate(INativeEvent& event);
};

class CFrameWindow : public CWindow {
public:
    using CWindow::Create;
    bool Create(HWND owner) override { return CreateNativeWindow(owner, 0); }
};

}  // namespace Quarn::GUI
