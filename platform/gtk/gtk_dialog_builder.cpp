#include "platform/gtk/gtk_dialog_builder.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/gtk/gtk_button_activation.h"
#include "platform/gtk/gtk_control_events.h"
#include "platform/gtk/gtk_dialog_events.h"
#include "platform/gtk/gtk_dialog_units.h"
#include "platform/gtk/gtk_hotkey_field.h"
#include "platform/gtk/gtk_mnemonics.h"
#include "platform/gtk/gtk_text_view.h"

namespace gtkdesk {

namespace cs = platform::cs;
namespace ds = platform::ds;
using platform::ControlKind;

namespace {

// Win32 controls are tighter than the GTK theme's; these rules let every control fit the
// rectangle its template gives it.
constexpr const char* kDialogCss = R"css(
.spell-dialog button { padding: 0 4px; min-height: 0; min-width: 0; }
.spell-dialog checkbutton { padding: 0; min-height: 0; }
.spell-dialog checkbutton check { margin: 0 4px 0 0; }
.spell-dialog entry { min-height: 0; padding-top: 0; padding-bottom: 0; }
.spell-dialog frame > border { border-radius: 0; }
.spell-dialog treeview.view { padding: 0 2px; }
)css";

// One screen-wide style class per template font.
std::string fontClassFor(const std::string& face, int points) {
    static std::map<std::string, std::string> classes;
    const std::string key = face + "/" + std::to_string(points);
    auto it = classes.find(key);
    if (it != classes.end()) return it->second;
    const std::string cls = "spell-font-" + std::to_string(classes.size());
    const std::string css = fontCssRule("." + cls + ", ." + cls + " *", face, points > 0 ? points : 8);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    classes.emplace(key, cls);
    return cls;
}

// Runs its body once per process; a further call would stack another copy of the same provider on
// the screen. The rules match only below the spell-dialog class, which buildDialog puts on the
// window.
void installDialogCss() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kDialogCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

GtkWidget* makeLabel(const platform::ControlTemplate& c, int width, const DialogUnits& du) {
    GtkWidget* label = gtk_label_new(nullptr);
    // With noPrefix the text goes in untouched, so no character in it turns into a mnemonic.
    if (c.style & cs::noPrefix)
        gtk_label_set_text(GTK_LABEL(label), c.text.c_str());
    else
        gtk_label_set_text_with_mnemonic(GTK_LABEL(label), mnemonicLabel(c.text).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), (c.style & cs::centerImage) ? 0.5f : 0.0f);
    // A wrapping label asks for the height its narrowest width needs: make that width the
    // rectangle's, or the window grows far below its template.
    const int chars = std::max(1, static_cast<int>(width / std::max(1.0, du.approxCharWidth)));
    // Setting both the wanted and the maximum width pins the wrap width. At the default 6.0 pixels
    // a character, a 150 pixel rectangle gives 25 characters; a very narrow one still gets 1.
    gtk_label_set_width_chars(GTK_LABEL(label), chars);
    gtk_label_set_max_width_chars(GTK_LABEL(label), chars);
    return label;
}

}  // namespace

// The dialog reference is used again after registry.add, so adding a node must not move the
// existing ones. The dialog's fixed container must already exist.
Node& addControl(GtkCore& core, Node& dialog, const platform::ControlTemplate& c, platform::Rect pixels,
                 const DialogUnits& du) {
    Node& node = core.registry.add(Node::Kind::control);
    node.parent = dialog.handle;
    node.controlId = c.id;
    node.controlKind = c.kind;
    node.style = c.style;
    node.rect = pixels;
    const int width = pixels.right - pixels.left;
    const int height = pixels.bottom - pixels.top;

    switch (c.kind) {
        case ControlKind::staticText:
            node.inner = node.outer = makeLabel(c, width, du);
            break;
        case ControlKind::icon: {
            GdkPixbuf* pixbuf = core.icons.get(c.iconId);
            node.inner = node.outer = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
            // The image takes its own reference, so the one obtained from the icon store is
            // released here. An unknown icon still gets an empty image, which keeps its node and
            // place.
            if (pixbuf) g_object_unref(pixbuf);
            // Start alignment keeps the picture at the rectangle's top left corner instead of
            // centring it.
            gtk_widget_set_halign(node.outer, GTK_ALIGN_START);
            gtk_widget_set_valign(node.outer, GTK_ALIGN_START);
            break;
        }
        case ControlKind::groupBox:
            node.inner = node.outer = gtk_frame_new(c.text.empty() ? nullptr : c.text.c_str());
            break;
        case ControlKind::pushButton:
            node.inner = node.outer = gtk_button_new_with_mnemonic(mnemonicLabel(c.text).c_str());
            if (c.style & cs::defaultButton) {
                // Enter looks this id up in the dialog's key handler. If several buttons carry the
                // style, the last one in the template wins.
                dialog.defaultButtonId = c.id;
                gtk_widget_set_can_default(node.outer, TRUE);
            }
            break;
        case ControlKind::checkBox:
            node.inner = node.outer = gtk_check_button_new_with_mnemonic(mnemonicLabel(c.text).c_str());
            break;
        case ControlKind::edit:
            node.inner = node.outer = gtk_entry_new();
            // An entry otherwise asks for a default width of many characters, which could exceed a
            // narrow rectangle; with one character the size request below decides.
            gtk_entry_set_width_chars(GTK_ENTRY(node.inner), 1);
            gtk_entry_set_text(GTK_ENTRY(node.inner), c.text.c_str());
            gtk_entry_set_has_frame(GTK_ENTRY(node.inner), (c.style & cs::border) ? TRUE : FALSE);
            break;
        case ControlKind::multiLineEdit:
            // The node owns the text view's state, which must exist before createTextView is given
            // it. That call returns the inner widget and fills in the outer one.
            node.text = std::make_unique<TextViewState>();
            node.inner = createTextView(*node.text, &node.outer, (c.style & cs::vScroll) != 0);
            if (!c.text.empty()) textSet(*node.text, c.text);
            break;
        case ControlKind::listBox: {
            node.listStore = gtk_list_store_new(1, G_TYPE_STRING);
            node.inner = gtk_tree_view_new_with_model(GTK_TREE_MODEL(node.listStore));
            // From here node.listStore is a borrowed pointer, valid only as long as the view keeps
            // its model.
            g_object_unref(node.listStore);  // the view holds it
            gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(node.inner), FALSE);
            // Otherwise typing in the list would open GTK's own search popup.
            gtk_tree_view_set_enable_search(GTK_TREE_VIEW(node.inner), FALSE);
            node.listRenderer = gtk_cell_renderer_text_new();
            gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(node.inner), -1, "", node.listRenderer,
                                                        "text", 0, nullptr);
            node.outer = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_scrolled_window_set_policy(
                GTK_SCROLLED_WINDOW(node.outer), GTK_POLICY_NEVER,
                (c.style & cs::vScroll) ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(node.outer),
                                                (c.style & cs::border) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
            // An overlay scrollbar would be drawn over the rows; a classic one takes its own strip
            // beside them.
            gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(node.outer), FALSE);
            gtk_container_add(GTK_CONTAINER(node.outer), node.inner);
            break;
        }
    }
    // This is a minimum, not a fixed size: GtkFixed gives a child whatever it asks for, so a
    // widget that needs more than its rectangle grows past it. That is why the style rules cut
    // padding and minimum heights.
    gtk_widget_set_size_request(node.outer, width, height);
    Registry::tag(node.outer, node.handle);
    // The tag leads from a widget back to its node. Focus may sit on the inner widget while the
    // outer one is what was placed, so both carry the handle.
    Registry::tag(node.inner, node.handle);
    // Connected after the template's text was filled in, so the handlers attached here don't see
    // that first change.
    connectControlEvents(core, node);
    gtk_fixed_put(GTK_FIXED(dialog.fixed), node.outer, pixels.left, pixels.top);
    if (c.style & cs::visible) {
        gtk_widget_show_all(node.outer);
    } else {
        // The children are shown even for a hidden control, so that showing the outer widget alone
        // later brings up the whole control.
        gtk_widget_show_all(node.outer);
        gtk_widget_hide(node.outer);
    }
    if (c.style & cs::disabled) gtk_widget_set_sensitive(node.outer, FALSE);
    // Kept in creation order: showDialog walks this list for the first tab stop, and destroyWindow
    // uses it to remove the controls' nodes.
    dialog.controls.push_back(node.handle);
    return node;
}

// The owner may be null. The window is left hidden so the caller can set the sink and lay it out
// before showDialog.
Node& buildDialog(GtkCore& core, const platform::DialogTemplate& tmpl, Node* owner) {
    installDialogCss();
    activateButtonsAtOnce();
    const DialogUnits du = dialogUnitsFor(tmpl.fontFace, tmpl.fontPoints);
    Node& dialog = core.registry.add(Node::Kind::dialog);
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    gtk_window_set_title(window, tmpl.caption.c_str());
    gtk_window_set_resizable(window, FALSE);
    if (!(tmpl.style & ds::caption)) gtk_window_set_decorated(window, FALSE);
    if (owner && owner->window) {
        // showDialog reads the owner back from this link when it centres the window.
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->window));
        gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    } else {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
    // An owned dialog stays out of the taskbar unless its template asks for appWindow; one without
    // an owner keeps its entry.
    if (!(tmpl.style & ds::appWindow) && owner) gtk_window_set_skip_taskbar_hint(window, TRUE);
    GtkStyleContext* style = gtk_widget_get_style_context(dialog.window);
    gtk_style_context_add_class(style, "spell-dialog");
    gtk_style_context_add_class(style, fontClassFor(tmpl.fontFace, tmpl.fontPoints).c_str());
    Registry::tag(dialog.window, dialog.handle);

    dialog.fixed = gtk_fixed_new();
    gtk_widget_set_size_request(dialog.fixed, du.x(tmpl.cx), du.y(tmpl.cy));
    gtk_container_add(GTK_CONTAINER(dialog.window), dialog.fixed);

    GList* focusChain = nullptr;
    for (const auto& c : tmpl.controls) {
        // Position and size are converted separately, so equal sizes stay equal wherever they
        // stand. With a baseX of 6, x 5 and cx 5 give 8 and 8, so the right edge is 16, whereas
        // converting 10 at once would give 15.
        const platform::Rect px{du.x(c.x), du.y(c.y), du.x(c.x) + du.x(c.cx), du.y(c.y) + du.y(c.cy)};
        Node& control = addControl(core, dialog, c, px, du);
        // The container copies this list, so it is freed after being set.
        if (c.style & cs::tabStop) focusChain = g_list_append(focusChain, control.outer);
    }
    // Tab follows the template's order, not the controls' places on the screen.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(dialog.fixed), focusChain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(focusChain);
    // Only the container is shown: gtk_widget_show_all would also reveal the controls that
    // addControl hid.
    gtk_widget_show(dialog.fixed);
    connectDialogEvents(core, dialog, (tmpl.style & ds::sysMenu) != 0, (tmpl.style & ds::minimizeBox) != 0);
    return dialog;
}

// Realizing creates the window's resources without mapping it. GTK expects a size to be asked for
// before it is allocated, so the order of these calls matters. Controls added later are not
// covered by this pass.
void allocateHidden(Node& dialog) {
    gtk_widget_realize(dialog.window);
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(dialog.window, &minimum, nullptr);
    GtkAllocation allocation{0, 0, minimum.width, minimum.height};
    gtk_widget_size_allocate(dialog.window, &allocation);
}

}  // namespace gtkdesk
