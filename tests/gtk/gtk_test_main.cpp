// GTK needs a display: without one the tests are skipped (CTest's code 77), not failed.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display: skipped\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
