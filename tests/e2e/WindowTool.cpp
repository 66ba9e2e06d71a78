// A test tool for the end-to-end run: counts, closes or focuses the X windows that bear a title, as a user
// would, takes the focus from every window, prints the colour of one pixel of such a window or how many
// pixels of a rectangle of it are bright or where the pixels of a colour lie, or moves the pointer to a point
// of it and clicks there, printing the colours that point then takes, or prints its size as WIDTHxHEIGHT, or
// saves the whole window as a 24-bit BMP. "close-soon" waits for such a window and closes it the moment it
// exists.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Windows come and go while the tree is walked; a window gone in between is simply not listed.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

std::string TitleOf(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

void Collect(Display* display, Window window, const std::string& title, std::vector<Window>* found) {
    if (TitleOf(display, window) == title) {
        found->push_back(window);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            Collect(display, children[i], title, found);
        }
        if (children) {
            XFree(children);
        }
    }
}

void SendClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

} // namespace

// The pixel at (x, y) of the window as RRGGBB.
int PrintPixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    std::printf("%06lx\n", XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return 0;
}

// How many pixels of the rectangle of the window are bright (every channel at least 0xC0), as typed white
// text is.
int PrintBrightCount(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    int count = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long color = XGetPixel(image, column, row);
            count +=
                ((color >> 16) & 0xFF) >= 0xC0 && ((color >> 8) & 0xFF) >= 0xC0 && (color & 0xFF) >= 0xC0;
        }
    }
    std::printf("%d\n", count);
    XDestroyImage(image);
    return 0;
}

// The middle of the window's pixels of the colour RRGGBB and how many there are, as "x y count"; "-1 -1 0"
// without any. A picture that floats about is found by its colour.
int PrintColourMiddle(Display* display, Window window, unsigned long colour) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    long count = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == colour) {
                ++count;
                sumX += x;
                sumY += y;
            }
        }
    }
    XDestroyImage(image);
    if (count == 0) {
        std::printf("-1 -1 0\n");
    } else {
        std::printf("%ld %ld %ld\n", sumX / count, sumY / count, count);
    }
    return 0;
}

// The whole window as a bottom-up 24-bit BMP file.
int SaveShot(Display* display, Window window, const char* path) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return 1;
    }
    const int width = attributes.width;
    const int height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    const uint32_t rowBytes = static_cast<uint32_t>(width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
        }
    };
    put(0x4D42, 2);
    put(54 + imageBytes, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(imageBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            put(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF), 3);
        }
        out.append(rowBytes - (out.size() - start), '\0');
    }
    XDestroyImage(image);
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}

// Prints each new colour the pixel at (x, y) of the window takes within the time, as RRGGBB lines.
void WatchPixel(Display* display, Window window, int x, int y, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    unsigned long last = ~0ul;
    while (std::chrono::steady_clock::now() < deadline) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return;
        }
        const unsigned long color = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (color != last) {
            std::printf("%06lx\n", color);
            last = color;
        }
    }
}

// The pointer to (x, y) of the window; with click, a left press and release there as well, after which the
// colours the pixel there takes in the next two seconds are printed: a click's effect may be short.
int PointAt(Display* display, Window window, int x, int y, bool click) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    if (click) {
        XEvent event{};
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.subwindow = None;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        event.xbutton.type = ButtonPress;
        XSendEvent(display, window, True, ButtonPressMask, &event);
        XSync(display, False);
        event.xbutton.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        XSendEvent(display, window, True, ButtonReleaseMask, &event);
        XSync(display, False);
        WatchPixel(display, window, x, y, std::chrono::seconds(2));
    }
    return 0;
}

bool g_XFailed = false;

int NoteXError(Display*, XErrorEvent*) {
    g_XFailed = true;
    return 0;
}

// 0 when the window holds the input focus afterwards.
int Focus(Display* display, Window window) {
    XSetErrorHandler(&NoteXError);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Window holder = 0;
    int revert = 0;
    XGetInputFocus(display, &holder, &revert);
    return !g_XFailed && holder == window ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "unfocus") == 0) {
        // Every window loses the input focus, as when the user turns to another program.
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            return 2;
        }
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    const bool pixel = argc == 5 && std::strcmp(argv[1], "pixel") == 0;
    const bool move = argc == 5 && std::strcmp(argv[1], "move") == 0;
    const bool click = argc == 5 && std::strcmp(argv[1], "click") == 0;
    const bool soon = argc == 4 && std::strcmp(argv[1], "close-soon") == 0;
    const bool bright = argc == 7 && std::strcmp(argv[1], "bright") == 0;
    const bool shot = argc == 4 && std::strcmp(argv[1], "shot") == 0;
    const bool find = argc == 4 && std::strcmp(argv[1], "find") == 0;
    if (!pixel && !move && !click && !soon && !bright && !shot && !find &&
        (argc != 3 || (std::strcmp(argv[1], "count") != 0 && std::strcmp(argv[1], "close") != 0 &&
                       std::strcmp(argv[1], "focus") != 0 && std::strcmp(argv[1], "size") != 0))) {
        std::fprintf(
            stderr,
            "usage: %s count|close|focus|size <title> | close-soon <title> <seconds> | pixel|move|click "
            "<title> <x> "
            "<y> | bright <title> <x> <y> <width> <height> | shot <title> <file.bmp> | find <title> <rrggbb> "
            "| "
            "unfocus\n",
            argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(&IgnoreError);
    std::vector<Window> found;
    Collect(display, DefaultRootWindow(display), argv[2], &found);
    if (soon) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        while (found.empty() && std::chrono::steady_clock::now() < deadline) {
            Collect(display, DefaultRootWindow(display), argv[2], &found);
        }
    }
    if (pixel) {
        const int result =
            found.empty() ? 1 : PrintPixel(display, found.front(), std::atoi(argv[3]), std::atoi(argv[4]));
        XCloseDisplay(display);
        return result;
    }
    if (find) {
        const int result =
            found.empty() ? 1 : PrintColourMiddle(display, found.front(), std::strtoul(argv[3], nullptr, 16));
        XCloseDisplay(display);
        return result;
    }
    if (shot) {
        const int result = found.empty() ? 1 : SaveShot(display, found.front(), argv[3]);
        XCloseDisplay(display);
        return result;
    }
    if (bright) {
        const int result = found.empty()
                               ? 1
                               : PrintBrightCount(display, found.front(), std::atoi(argv[3]),
                                                  std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        XCloseDisplay(display);
        return result;
    }
    if (move || click) {
        const int result =
            found.empty() ? 1
                          : PointAt(display, found.front(), std::atoi(argv[3]), std::atoi(argv[4]), click);
        XCloseDisplay(display);
        return result;
    }
    if (std::strcmp(argv[1], "count") == 0) {
        std::printf("%zu\n", found.size());
    } else if (std::strcmp(argv[1], "size") == 0) {
        XWindowAttributes attributes{};
        const bool known = !found.empty() && XGetWindowAttributes(display, found.front(), &attributes) != 0;
        if (known) {
            std::printf("%dx%d\n", attributes.width, attributes.height);
        }
        XCloseDisplay(display);
        return known ? 0 : 1;
    } else if (std::strcmp(argv[1], "focus") == 0) {
        // Without a window manager, only an explicit input focus makes the program's window active. A window
        // not mapped yet refuses it: the caller tries again.
        const int focused = found.empty() ? 1 : Focus(display, found.front());
        XCloseDisplay(display);
        return focused;
    } else {
        for (Window window : found) {
            SendClose(display, window);
        }
        XFlush(display);
    }
    XCloseDisplay(display);
    return found.empty() ? 1 : 0;
}
