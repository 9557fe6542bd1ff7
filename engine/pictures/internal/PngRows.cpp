/*
 * Decodes a PNG in bands of rows on top of libpng. Open checks the signature, reads the header and
 * sets up conversions that turn every row into four bytes per pixel; Read then hands out rows in
 * file order, so Open must have succeeded first. The libpng state lives in the object between
 * calls, and its errors come back as false plus a message.
 */
#include "engine/pictures/internal/PngRows.hpp"

#include <png.h>

#include <csetjmp>

namespace vorlix {

namespace {
// libpng reports errors by jumping back to the caller's setjmp; the message is kept for it.
void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "unreadable PNG";
    // libpng requires that an error handler never returns, so control goes to the setjmp of
    // whichever call is running.
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}
// The bytes come through the resource reader, as every resource's do.
void readResource(png_structp png, png_bytep into, png_size_t size) {
    if (!static_cast<ResourceFile*>(png_get_io_ptr(png))->ReadExact(into, size)) png_error(png, "the file ends early");
}
} // namespace

PngRows::~PngRows() {
    if (png) {
        // A failed Open can leave the read struct without an info struct, hence the null case.
        auto* p = static_cast<png_structp>(png);
        auto* i = static_cast<png_infop>(info);
        png_destroy_read_struct(&p, i ? &i : nullptr, nullptr);
    }
}

bool PngRows::Open(const std::filesystem::path& path, std::string& error) {
    file = ResourceFile::Open(path);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    png_byte signature[8] = {};
    if (!file.ReadExact(signature, sizeof signature) || png_sig_cmp(signature, 0, 8) != 0) {
        error.clear(); // another format, for another decoder
        return false;
    }
    // Errors are written straight into the caller's string, which libpng knows only by address.
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (!p) {
        error = "out of memory";
        return false;
    }
    png = p;
    png_infop i = png_create_info_struct(p);
    if (!i) {
        error = "out of memory";
        return false;
    }
    info = i;
    if (setjmp(png_jmpbuf(p))) return false;
    png_set_read_fn(p, &file, readResource);
    // The signature check already consumed these 8 bytes, so libpng must not expect them again.
    png_set_sig_bytes(p, 8);
    png_read_info(p, i);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(p, i, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE) {
        error.clear();
        return false;
    }
    png_set_expand(p);
    png_set_strip_16(p);
    png_set_gray_to_rgb(p);
    png_set_add_alpha(p, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(p, i);
    // Read steps by width * 4 bytes: at 300 pixels wide, row 2 starts at byte 2400. Another row
    // size would overrun or misplace rows.
    if (png_get_rowbytes(p, i) != static_cast<size_t>(w) * 4) {
        error = "unexpected row layout";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool PngRows::Read(std::uint8_t* rows, int count, std::string& error) {
    auto* p = static_cast<png_structp>(png);
    if (!p) return false;
    // The string given to Open may be gone by now, so errors are pointed at this call's string.
    png_set_error_fn(p, &error, onError, onWarning);
    if (setjmp(png_jmpbuf(p))) return false;
    for (int r = 0; r < count; ++r) png_read_row(p, rows + static_cast<size_t>(r) * width * 4, nullptr);
    return true;
}

} // namespace vorlix
