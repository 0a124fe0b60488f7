// Images in and out: PNG files and memory to DIB sections, bitmaps and
// surfaces to PNG, and bitmaps to Windows .bmp files.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace qx::gdi {

namespace {

// Converts between bitmaps and PNG or BMP data. Both PNG loaders have cairo decode into an image
// surface, which FromSurface copies into a new DIB section and destroys. PNG saving runs the other
// way, copying the bitmap into a temporary surface for cairo to write. BMP output is assembled
// fully in memory, then written to a temporary file that replaces the target. Cairo failures are
// translated into Win32 error codes for SetLastError.
DWORD CairoError(cairo_status_t s) {
    switch (s) {
    case CAIRO_STATUS_FILE_NOT_FOUND:
        return ERROR_FILE_NOT_FOUND;
    case CAIRO_STATUS_NO_MEMORY:
        return ERROR_NOT_ENOUGH_MEMORY;
    case CAIRO_STATUS_WRITE_ERROR:
        return ERROR_WRITE_FAULT;
    case CAIRO_STATUS_READ_ERROR:
        return ERROR_READ_FAULT;
    default:
        return ERROR_INVALID_DATA;
    }
}

// Takes over the surface: it is destroyed on success and on failure alike. Cairo reports a failed
// load through the status of the returned surface, not a null pointer, so the status is checked
// before anything else.
HBITMAP FromSurface(cairo_surface_t* s) {
    cairo_status_t st = cairo_surface_status(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        SetLastError(CairoError(st));
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    cairo_format_t f = cairo_image_surface_get_format(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    QX_GDI_LOCK();
    auto b = NewDibSection(&bi, DIB_RGB_COLORS, nullptr);
    if (!b || (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24)) {
        SetLastError(ERROR_INVALID_DATA);
        cairo_surface_destroy(s);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        // Cairo rows may be padded, so they are found by stride. RGB24 leaves the top byte
        // undefined, and it is filled with 0xFF to make the pixels opaque.
        const uint32_t* row = (const uint32_t*)(data + (size_t)y * stride);
        for (int x = 0; x < w; ++x)
            b->px[(size_t)y * w + x] = f == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
    }
    cairo_surface_destroy(s);
    return AddBitmap(b);
}

struct Reader {
    const uint8_t* p;
    size_t left;
};

cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int len) {
    Reader* r = (Reader*)closure;
    // Cairo needs the full length or an error; input that ends early fails instead of yielding a
    // short read.
    if (len > r->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->p, len);
    r->p += len;
    r->left -= len;
    return CAIRO_STATUS_SUCCESS;
}

// Writes a file through a temporary one in the same folder, renamed over
// the target when complete.
bool WriteFileAtomically(const char* path, const std::vector<uint8_t>& bytes) {
    // mkstemp fills in the X's in place. Keeping the same folder keeps the same file system, which
    // rename needs to replace the target in one step.
    std::string tmp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal before any byte was written is no failure, so the write is repeated; a
            // short write continues at done.
            if (errno == EINTR) continue;
            SetLastErrorFromErrno();
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        done += (size_t)n;
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(tmp.c_str(), path) != 0) {
        SetLastErrorFromErrno();
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Copies the in-memory bytes as they are, so T must already have the file's layout and byte order.
template <class T> void Append(std::vector<uint8_t>& v, const T& x) {
    size_t at = v.size();
    v.resize(at + sizeof(T));
    std::memcpy(v.data() + at, &x, sizeof(T));
}

} // namespace

HBITMAP CreateBitmapFromPng(const char* path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return FromSurface(cairo_image_surface_create_from_png(path));
}

HBITMAP CreateBitmapFromPng(const void* data, size_t size) {
    if (!data || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Reader r{(const uint8_t*)data, size};
    return FromSurface(cairo_image_surface_create_from_png_stream(ReadChunk, &r));
}

bool WriteSurfaceToPng(cairo_surface_t* surface, const char* path) {
    if (!surface || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    QX_GDI_LOCK();
    cairo_surface_flush(surface);
    cairo_status_t s = cairo_surface_write_to_png(surface, path);
    if (s != CAIRO_STATUS_SUCCESS) {
        SetLastError(CairoError(s));
        return false;
    }
    return true;
}

bool SaveBitmapToPng(HBITMAP bmp, const char* path) {
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b) return false;
    b->Import();
    // RGB24 drops alpha, so the PNG comes out opaque.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b->w, b->h);
    uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b->h; ++y)
        std::memcpy(data + (size_t)y * stride, b->px + (size_t)y * b->w, (size_t)b->w * 4);
    // The pixels were written behind cairo's back; it has to be told before it reads them.
    cairo_surface_mark_dirty(s);
    bool ok = WriteSurfaceToPng(s, path);
    cairo_surface_destroy(s);
    return ok;
}

bool SaveBitmapToBmp(HBITMAP bmp, const char* path) {
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b) return false;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    b->Import();
    int bpp = b->mono ? 1 : 24;
    // BMP rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes, one of them padding.
    int stride = ((b->w * bpp + 31) / 32) * 4;
    DWORD colors = b->mono ? 2 : 0;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    // The pixels start after the headers and colour table: 14 + 40 = 54 bytes, or 62 with the two
    // mono colours.
    DWORD offBits = (DWORD)(sizeof fh + sizeof ih + colors * sizeof(RGBQUAD));
    fh.bfType = 0x4D42; // "BM"
    fh.bfOffBits = offBits;
    fh.bfSize = offBits + (DWORD)stride * b->h;
    ih.biSize = sizeof ih;
    ih.biWidth = b->w;
    ih.biHeight = b->h;
    ih.biPlanes = 1;
    ih.biBitCount = (WORD)bpp;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = (DWORD)stride * b->h;
    ih.biXPelsPerMeter = ih.biYPelsPerMeter = 3780; // 96 dpi
    ih.biClrUsed = colors;
    std::vector<uint8_t> out;
    out.reserve(fh.bfSize);
    Append(out, fh);
    Append(out, ih);
    if (b->mono) {
        Append(out, RGBQUAD{0, 0, 0, 0});
        Append(out, RGBQUAD{255, 255, 255, 0});
    }
    std::vector<uint8_t> row((size_t)stride);
    // A positive biHeight means bottom-up, so the last row goes first.
    for (int y = b->h - 1; y >= 0; --y) {
        // The row buffer is reused and mono pixels are ORed in, so old bits must be cleared;
        // padding stays zero too.
        std::fill(row.begin(), row.end(), 0);
        const uint32_t* in = b->px + (size_t)y * b->w;
        for (int x = 0; x < b->w; ++x) {
            if (b->mono) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (in[x] & 0xFFFFFF) row[(size_t)x >> 3] |= (uint8_t)(0x80 >> (x & 7));
            } else {
                row[(size_t)x * 3] = (uint8_t)in[x];
                row[(size_t)x * 3 + 1] = (uint8_t)(in[x] >> 8);
                row[(size_t)x * 3 + 2] = (uint8_t)(in[x] >> 16);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return WriteFileAtomically(path, out);
}

} // namespace qx::gdi
