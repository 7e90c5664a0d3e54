// x_grab <display> <file.png>: saves what an X display shows (its root window, depth 24 in 32
// bits a pixel, as Xvfb keeps it) as a PNG, so the smoke tests can look at the real program.

#include <QImage>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_grab <display> <file.png>\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(argv[1], &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x_grab: cannot connect to %s\n", argv[1]);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int k = 0; k < screenNumber; ++k) xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                        static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(connection, cookie, nullptr), &std::free);
    bool saved = false;
    if (reply && xcb_get_image_data_length(reply.get()) >= width * height * 4) {
        const QImage image(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32);
        saved = image.copy().save(QString::fromLocal8Bit(argv[2]), "PNG");
    }
    xcb_disconnect(connection);
    if (!saved) std::fprintf(stderr, "x_grab: no image of %s saved\n", argv[1]);
    return saved ? 0 : 1;
}
