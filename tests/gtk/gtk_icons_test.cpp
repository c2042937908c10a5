/*
 * Feeds icon files from SPELL_ICONS_DIR to gtkdesk::IconSet as raw bytes under a number, then
 * checks the pixbuf that get returns for that number. One parameterized test covers single icons,
 * the other repeated adds under the same number.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gtk/gtk_core.h"

namespace {

std::vector<unsigned char> readIcon(const std::string& name) {
    std::ifstream in(std::string(SPELL_ICONS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct IconCase {
    const char* file;
    std::size_t keptBytes;  // 0: the whole file
    int size;               // 0: no icon
};

class IconSetDecode : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconSetDecode, TheProgramsPngIconsDecodeAndBrokenOnesGiveNone) {
    const IconCase& c = GetParam();
    std::vector<unsigned char> png = readIcon(c.file);
    // A file that can't be opened reads as empty and would pass for a broken icon; the size also
    // ensures that resizing to 40 bytes cuts.
    ASSERT_GT(png.size(), 64u);
    if (c.keptBytes) png.resize(c.keptBytes);
    gtkdesk::IconSet icons;
    icons.add(7, png.data(), png.size());
    GdkPixbuf* pixbuf = icons.get(7);
    if (c.size == 0) {
        EXPECT_EQ(pixbuf, nullptr);
        return;
    }
    ASSERT_NE(pixbuf, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), c.size);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), c.size);
    g_object_unref(pixbuf);
}

// large.ico is handed over whole and must still give no icon.
INSTANTIATE_TEST_SUITE_P(Icons, IconSetDecode,
                         ::testing::Values(IconCase{"large.png", 0, 32}, IconCase{"small.png", 0, 16},
                                           IconCase{"large.png", 40, 0}, IconCase{"large.ico", 0, 0}));

TEST(IconSet, ABrokenIconLeavesTheOneBeforeAndAGoodOneReplacesIt) {
    const std::vector<unsigned char> large = readIcon("large.png");
    const std::vector<unsigned char> small = readIcon("small.png");
    gtkdesk::IconSet icons;
    icons.add(3, large.data(), large.size());
    // 40 bytes cover the PNG signature (8) and header chunk (25), but no complete chunk after
    // them.
    icons.add(3, large.data(), 40);
    GdkPixbuf* kept = icons.get(3);
    ASSERT_NE(kept, nullptr);
    // The width tells which icon is held: 32 for large, 16 for small.
    EXPECT_EQ(gdk_pixbuf_get_width(kept), 32);
    g_object_unref(kept);
    icons.add(3, small.data(), small.size());
    GdkPixbuf* replaced = icons.get(3);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(replaced), 16);
    g_object_unref(replaced);
    EXPECT_EQ(icons.get(4), nullptr);
}

}  // namespace
