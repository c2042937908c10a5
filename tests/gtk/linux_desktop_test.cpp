// The Linux factory: which backend runs, from what the session offers, and the line that says so.
#include "platform/gtk/linux_desktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// A backend that the session offers or not, as the test says; it is never opened here
// unless offered, and then says it cannot start.
class FakeBackend final : public gtkdesk::LinuxBackend {
public:
    FakeBackend(const char* name, std::optional<std::string> whyNot)
        : m_name(name), m_whyNot(std::move(whyNot)) {}
    const char* name() const override { return m_name; }
    bool offered(std::string& whyNot) override {
        ++asked;
        if (m_whyNot) whyNot = *m_whyNot;
        return !m_whyNot;
    }
    gtkdesk::GdkBackend gdkBackend() const override { return gtkdesk::GdkBackend::x11; }
    std::unique_ptr<gtkdesk::LinuxDesktop> open(const gtkdesk::DesktopOptions&,
                                                std::string& whyNot) override {
        whyNot = "not in this test";
        return nullptr;
    }
    int asked = 0;

private:
    const char* m_name;
    std::optional<std::string> m_whyNot;
};

// Sets an environment variable for one scope.
struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LinuxFactory, ChoosesTheFirstBackendTheSessionOffersElseX11WithTheReasons) {
    struct Case {
        const char* waylandDisplay;
        std::vector<std::optional<std::string>> candidates;  // each one's reason to decline, or offered
        int chosen;                                          // index, -1 for X11
        std::string why;
    };
    const std::vector<Case> cases = {
        {nullptr, {}, -1, "no Wayland display"},
        {"wayland-1", {}, -1, "a Wayland session, but this build has no Wayland backend"},
        {"wayland-1", {std::string("no data-control")}, -1, "B0: no data-control"},
        {"wayland-1", {std::string("no keyboard"), std::nullopt}, 1, "the session offers what it needs"},
        {"wayland-1", {std::string("a"), std::string("b")}, -1, "B0: a; B1: b"},
    };
    const char* names[] = {"B0", "B1"};
    for (const Case& c : cases) {
        ScopedEnv env("WAYLAND_DISPLAY", c.waylandDisplay);
        std::vector<FakeBackend> fakes;
        fakes.reserve(c.candidates.size());
        for (std::size_t i = 0; i < c.candidates.size(); ++i) fakes.emplace_back(names[i], c.candidates[i]);
        std::vector<gtkdesk::LinuxBackend*> list;
        for (auto& f : fakes) list.push_back(&f);
        const gtkdesk::BackendChoice choice = gtkdesk::chooseBackend(list);
        EXPECT_EQ(choice.backend, c.chosen < 0 ? nullptr : list[static_cast<std::size_t>(c.chosen)]) << c.why;
        EXPECT_EQ(choice.why, c.why);
        // A backend after the chosen one is not asked.
        for (std::size_t i = 0; i < fakes.size(); ++i)
            EXPECT_EQ(fakes[i].asked, c.chosen >= 0 && static_cast<int>(i) > c.chosen ? 0 : 1) << c.why;
    }
}

TEST(LinuxFactory, TheX11DesktopRunsWhenTheSessionOffersNoOtherAndTheDebugChannelSaysWhy) {
    testing_support::TempDir dir;
    const std::string log = dir.file("trace.log");
    ScopedEnv debug("VORLIX_DEBUG", log.c_str());
    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-9");
    // Told already in this session: the message goes to the debug channel only, no box.
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
    if (FILE* told = std::fopen(dir.file("vorlix-roles-told").c_str(), "wb")) std::fclose(told);
    FakeBackend declining("Wayland", std::string("no wlr data-control"));
    gtkdesk::LinuxBackend* candidates[] = {&declining};
    int argc = 1;
    char name[] = "vorlix";
    char* args[] = {name, nullptr};
    char** argv = args;
    EXPECT_TRUE(gtkdesk::openLinuxDesktop(argc, argv, "vorlix", {"Vorlix", {}}, candidates));
    std::string text;
    if (FILE* f = std::fopen(log.c_str(), "rb")) {
        char buf[256];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    const std::string chosen = "Linux desktop: X11 (Wayland: no wlr data-control)\n";
    ASSERT_GE(text.size(), chosen.size());
    EXPECT_EQ(text.substr(text.size() - chosen.size()), chosen);
    // What native windows lack, and that X11 windows through XWayland can be checked.
    EXPECT_NE(text.find("(Wayland: no wlr data-control), so only X11 windows, shown through XWayland, can be "
                        "checked"),
              std::string::npos)
        << text;
}

}  // namespace
