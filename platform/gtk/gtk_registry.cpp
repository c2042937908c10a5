/*
 * Owns the nodes and maps in both directions: a handle's number finds its node, and a widget
 * carries that number as object data. Numbers count up from 1 and are not reused, so a handle kept
 * after its removal finds nothing.
 */
#include "platform/gtk/gtk_registry.h"

#include "platform/gtk/gtk_hotkey_field.h"
#include "platform/gtk/gtk_text_view.h"

namespace gtkdesk {

namespace {
constexpr const char* kHandleKey = "spell-window-handle";
}

Node::Node() = default;

// Defined here, where the hotkey and text states' headers are included: the unique_ptr members
// need complete types to delete them.
Node::~Node() {
    if (bigIcon) g_object_unref(bigIcon);
    if (smallIcon) g_object_unref(smallIcon);
    if (fontCss) g_object_unref(fontCss);
}

Node& Registry::add(Node::Kind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->handle = WindowHandle{m_next++};
    Node& ref = *node;
    m_nodes.emplace(ref.handle.value, std::move(node));
    return ref;
}

// Destroys the node, so pointers to it from find() or dialogs() dangle afterwards.
void Registry::remove(WindowHandle h) {
    m_nodes.erase(h.value);
}

Node* Registry::find(WindowHandle h) {
    if (!h || isForeign(h)) return nullptr;
    auto it = m_nodes.find(h.value);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

Node* Registry::dialog(WindowHandle h) {
    Node* n = find(h);
    return n && n->kind == Node::Kind::dialog ? n : nullptr;
}

Node* Registry::control(WindowHandle h) {
    Node* n = find(h);
    return n && n->kind == Node::Kind::control ? n : nullptr;
}

WindowHandle Registry::handleOf(GtkWidget* widget) {
    if (!widget) return platform::kNoWindow;
    // A widget without a tag gives null, hence the number 0, which add() never hands out.
    const auto value = reinterpret_cast<std::uintptr_t>(g_object_get_data(G_OBJECT(widget), kHandleKey));
    return WindowHandle{static_cast<std::uint64_t>(value)};
}

void Registry::tag(GtkWidget* widget, WindowHandle h) {
    g_object_set_data(G_OBJECT(widget), kHandleKey,
                      reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(h.value)));
}

std::vector<Node*> Registry::dialogs() {
    std::vector<Node*> out;
    // The map is sorted by number, so dialogs come out in the order they were added.
    for (auto& [value, node] : m_nodes)
        if (node->kind == Node::Kind::dialog) out.push_back(node.get());
    return out;
}

}  // namespace gtkdesk
