// iconpng: renders the application icon (an SVG we author as text) to the PNG sizes of the icon theme at
// build time, so no picture files are kept in the repository. Usage: iconpng ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/SIZExSIZE.png for each size.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconpng ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "iconpng: %s: %s\n", argv[1], error ? error->message : "cannot be read");
        return 1;
    }
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "iconpng: bad size %s\n", argv[i]);
            status = 2;
            break;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
        if (!rsvg_handle_render_document(svg, cr, &viewport, &error)) {
            std::fprintf(stderr, "iconpng: %s: %s\n", argv[1], error ? error->message : "cannot be drawn");
            status = 1;
        }
        cairo_destroy(cr);
        const std::string out = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + ".png";
        if (status == 0 && cairo_surface_write_to_png(surface, out.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "iconpng: cannot write %s\n", out.c_str());
            status = 1;
        }
        cairo_surface_destroy(surface);
        if (status != 0) break;
    }
    g_object_unref(svg);
    return status;
}
