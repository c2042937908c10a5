// The clipboard role over a session's selection (GNOME's RemoteDesktop clipboard): which
// owner changes reach the program's windows as a change of the clipboard. A stand-in
// selection plays the notices mutter sends when an editor copies again.
#include "platform/wayland/wl_session_clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class StandInSelection final : public wldesk::WlSelection {
public:
    std::vector<std::string> types;
    std::string text;
    std::vector<std::string> offeredTypes() const override { return types; }
    std::optional<std::string> read(const std::string&, unsigned) override { return text; }
    bool offer(const std::string&) override { return true; }
    void setOwnerChanged(std::function<void()> changed) override { m_changed = std::move(changed); }
    // A new owner with these types and text, as mutter's notice says it.
    void owner(std::vector<std::string> newTypes, std::string newText) {
        types = std::move(newTypes);
        text = std::move(newText);
        m_changed();
    }

private:
    std::function<void()> m_changed;
};

struct CountingSink final : platform::DialogSink {
    int changes = 0;
    void attachWindow(platform::WindowHandle) override {}
    platform::LResult handleMessage(unsigned message, platform::WParam, platform::LParam) override {
        if (message == platform::msg::drawClipboard) ++changes;
        return 0;
    }
};

TEST(SessionClipboard, AClearedSelectionIsNoCopyTheNewOwnerIs) {
    gtkdesk::GtkCore core;
    StandInSelection selection;
    wldesk::WlSessionClipboard clipboard(core, selection);
    CountingSink sink;
    gtkdesk::Node& viewer = core.registry.add(gtkdesk::Node::Kind::dialog);
    viewer.sink = &sink;
    clipboard.setClipboardViewer(viewer.handle);
    const int joined = sink.changes;  // joining the chain sends one notice

    const std::vector<std::string> gtkTypes{"text/plain;charset=utf-8", "UTF8_STRING", "TEXT"};
    selection.owner(gtkTypes, "first copy");
    EXPECT_EQ(sink.changes, joined + 1);
    // gedit copies again: its own selection cleared first, then the new one set.
    selection.owner({}, "");
    EXPECT_EQ(sink.changes, joined + 1) << "the clear was taken for a copy";
    selection.owner(gtkTypes, "second copy");
    EXPECT_EQ(sink.changes, joined + 2);
    ASSERT_TRUE(clipboard.open(viewer.handle));
    const platform::ClipboardText got = clipboard.getText();
    clipboard.close();
    EXPECT_TRUE(got.isText());
    EXPECT_EQ(got.bytes, "second copy");
    viewer.sink = nullptr;
}

}  // namespace
