// VORLIX_DEBUG on Linux: each trace line on a line of its own on standard error (or in the
// file named), with control bytes escaped, so a terminal shows what was traced and acts on none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtk/gtk_shell.h"
#include "tests/support/temp_dir.h"

namespace {

// What the lines of the free edition's trace look like as the formatter gives them.
void traceSome(gtkdesk::EnvDebugOutput& out) {
    out.outputDebugString("Sending key 17 (char \x11)");
    out.outputDebugString("Sending key 67 (char C)");
    out.outputDebugString("Release 91, current state -128\n");
    out.outputDebugString("a \x1b]0;title\x07 back\\slash\r\n");
}
constexpr const char* kShown =
    "Sending key 17 (char \\x11)\n"
    "Sending key 67 (char C)\n"
    "Release 91, current state -128\n"
    "a \\x1b]0;title\\x07 back\\\\slash\n";

std::string readAll(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[512];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

TEST(EnvDebugOutput, StandardErrorGetsOneEscapedLinePerTraceLine) {
    testing_support::TempDir dir;
    const std::string captured = dir.file("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* sink = std::fopen(captured.c_str(), "wb");
    ASSERT_TRUE(sink);
    ::dup2(::fileno(sink), 2);
    ::setenv("VORLIX_DEBUG", "1", 1);
    gtkdesk::EnvDebugOutput out;
    traceSome(out);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(sink);
    ::unsetenv("VORLIX_DEBUG");
    EXPECT_EQ(readAll(captured), kShown);
}

TEST(EnvDebugOutput, AFileGetsTheSameLines) {
    testing_support::TempDir dir;
    const std::string log = dir.file("trace.log");
    ::setenv("VORLIX_DEBUG", log.c_str(), 1);
    gtkdesk::EnvDebugOutput out;
    traceSome(out);
    ::unsetenv("VORLIX_DEBUG");
    EXPECT_EQ(readAll(log), kShown);
}

}  // namespace
