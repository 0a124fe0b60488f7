// Arbitrary bytes as a picture file read by the layer's .bmp reader, as the
// splash screen reads "sp_start.bmp" from the current directory: loaded as a
// DIB section and as a plain bitmap, its size asked and its pixels drawn.
#include "input_file.h"

#include <windows.h>

namespace {

void Use(HBITMAP bmp) {
    if (!bmp) return;
    BITMAP bm{};
    if (::GetObjectW(bmp, sizeof bm, &bm) == sizeof bm && bm.bmWidth > 0 && bm.bmHeight > 0) {
        HDC screen = ::GetDC(nullptr);
        HDC src = ::CreateCompatibleDC(screen);
        HDC dst = ::CreateCompatibleDC(screen);
        HBITMAP target = ::CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ oldSrc = ::SelectObject(src, bmp);
        HGDIOBJ oldDst = ::SelectObject(dst, target);
        ::StretchBlt(dst, 0, 0, 16, 16, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        ::SelectObject(src, oldSrc);
        ::SelectObject(dst, oldDst);
        ::DeleteObject(target);
        ::DeleteDC(src);
        ::DeleteDC(dst);
        ::ReleaseDC(nullptr, screen);
    }
    ::DeleteObject(bmp);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInputFile file("bmp_fuzz", ".bmp", data, size);
    const std::u16string& wide = file.WinPath();
    if (wide.empty()) return 0;
    Use((HBITMAP)::LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    Use((HBITMAP)::LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return 0;
}
