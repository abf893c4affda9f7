#include "Quarn/GUI/OpenGL/Object3D.h"

#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::GUI {

void C3DObjectBase::SetVisible(bool visible) {
    if (std::exchange(m_visible, visible) != visible) m_changed.Notify();
}

void C3DObjectBase::SetPosition(const VMath::Vector3<float>& position) {
    m_position = position;
    m_changed.Notify();
}

void C3DObjectBase::AddChild(Core::TOwnership<I3DObject> child) {
    Core::IEventProvider& childChanged = child->GetEventProvider();
    m_children.push_back({std::move(child), {childChanged, [this] { OnChildChanged(); }}});
    m_changed.Notify();
}

void C3DObjectBase::RemoveChild(const I3DObject& child) {
    std::erase_if(m_children, [&child](const SChild& entry) { return entry.node.Get() == &child; });
    m_changed.Notify();
}

void C3DObjectBase::Follow(Core::IEventProvider& event) {
    m_listeners.emplace_back(event, [this] { OnChildChanged(); });
}

void C3DObjectBase::OnChildChanged() {
    if (m_visible) m_changed.Notify();
}

void C3DObjectBase::Render() {
    const CScopedMatrix matrix;
    glTranslatef(m_position.x, m_position.y, m_position.z);
    DrawContent();
    for (const SChild& child : m_children) {
        if (child.node->IsVisible()) child.node->Render();
    }
}

}  // namespace Quarn::GUI
