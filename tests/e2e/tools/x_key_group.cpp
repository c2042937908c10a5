// The end-to-end tests' keyboard group switch, as a user's layout toggle makes it.
//
//   x_key_group [GROUP]
//       Locks the keyboard's group to GROUP (0 is the layout's first), then prints the
//       group active now; exit 1 when the server has no XKB.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x_key_group: no display\n");
        return 2;
    }
    if (argc > 1) XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[1])));
    XSync(dpy, False);
    XkbStateRec state{};
    const bool ok = XkbGetState(dpy, XkbUseCoreKbd, &state) == Success;
    if (ok) std::printf("%d\n", state.group);
    XCloseDisplay(dpy);
    return ok ? 0 : 1;
}
