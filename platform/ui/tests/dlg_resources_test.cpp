// Resources of a module: raw access, accelerator and toolbar tables,
// bitmaps, icons and cursors from tables, PNG and .bmp files, and the
// standard icons.
#include "dlg_test_support.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace dlgtest;

namespace dlg_resources_test {
namespace {

// Ids are looked up together with a resource type, so kRowsId and kPaintId can each name both a
// bitmap and an icon below. The tests ask for 4999 as an id that must not exist, so no resource
// here may take it.
constexpr int kAccelId = 500, kToolbarId = 501, kRowsId = 502, kPaintId = 503, kCursorId = 504, kDlgId = 505,
              kPngIconId = 506;

const ACCEL kAccel[] = {{FVIRTKEY | FCONTROL, 'O', 1001}, {FVIRTKEY, VK_F5, 1002}};
QX_ACCELERATORS(kAccelId, kAccel);

// The zero is an item in its own right: the toolbar test expects it back in second place, not
// dropped.
const WORD kButtons[] = {1001, 0, 1002, 1003};
QX_TOOLBAR(kToolbarId, 16, 15, kButtons);

// 4 x 3: red, transparent, and the classic 192 grey.
const char* const kRows[] = {"RR.G", "R..G", "GGGG"};
// Colours are 0xAARRGGBB. Red and grey have alpha 0xFF, while '.' has alpha 0 and is the
// transparent pixel; 0xC0 is 192.
const qx::PixelColor kColors[] = {{'R', 0xFFFF0000}, {'G', 0xFFC0C0C0}, {'.', 0x00000000}};
const qx::ImageResource kRowsImage{.width = 4, .height = 3, .rows = kRows, .palette = kColors};
QX_BITMAP(kRowsId, kRowsImage);
QX_ICON(kRowsId, kRowsImage);

// Fills only the top left quarter and leaves the rest as it was handed over. On the 8 x 8 image
// that is pixels 0 to 3 both ways, so pixel (0, 0) is blue and pixel (7, 7) still shows the key
// colour, which the tests rely on.
void PaintDiagonal(HDC dc, int w, int h) {
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{0, 0, w / 2, h / 2};
    FillRect(dc, &r, b);
    DeleteObject(b);
}
const qx::ImageResource kPainted{.width = 8, .height = 8, .paint = PaintDiagonal, .transparent = RGB(255, 0, 255)};
QX_BITMAP(kPaintId, kPainted);
QX_ICON(kPaintId, kPainted);

const char* const kCursorRows[] = {"X...", ".X..", "..X.", "...X"};
const qx::PixelColor kCursorColors[] = {{'X', 0xFF000000}};
// The two hotspot coordinates differ, so a swap of x and y would show in the cursor test.
const qx::ImageResource kCursor{.width = 4, .height = 4, .rows = kCursorRows, .palette = kCursorColors,
                                .hotspot = {1, 2}};
QX_CURSOR(kCursorId, kCursor);

const qx::DialogTemplate kTiny{.style = WS_POPUP, .cx = 10, .cy = 10};
QX_DIALOG(kDlgId, kTiny);

HMODULE Self() { return GetModuleHandleW(nullptr); }

// The pixels of a bitmap as 0x00RRGGBB values, rows top down.
std::vector<uint32_t> PixelsOf(HBITMAP bmp, int* w = nullptr, int* h = nullptr) {
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous object is kept because the bitmap has to leave the DC before the caller deletes
    // it; a bitmap still selected into a DC can't be deleted.
    HGDIOBJ old = SelectObject(dc, bmp);
    std::vector<uint32_t> out;
    // Rows are appended one after another, so pixel (x, y) is at index y * width + x; the last
    // pixel of an 8 x 8 image is 7 * 8 + 7 = 63.
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // A COLORREF holds red in its low byte, so the channels are reassembled: RGB(255, 0,
            // 0) is 0x0000FF as a COLORREF and becomes 0xFF0000 here.
            out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    if (w) *w = bm.bmWidth;
    if (h) *h = bm.bmHeight;
    return out;
}

// Does the same channel swap as PixelsOf, so that a system colour can be compared with its values.
uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A scratch directory that lasts as long as the object. The destructor removes it with all its
// files, also when a failed ASSERT leaves the test early. The process id keeps test processes
// running side by side apart, but two objects alive in one process would share the directory, and
// the first destroyed would empty it for both.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("qx-res-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string p = (path / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the path. Writing to a name again replaces the old contents,
        // which the damage loop uses for bad.bmp.
        std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return p;
    }
};

// Both helpers copy in the host's byte order, which matches the little-endian BMP fields on a
// little-endian machine. memcpy is used because header fields such as the one at offset 10 aren't
// aligned for a direct store. The caller must make sure the field lies within the vector.
void Put16(std::vector<unsigned char>& v, size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); }
void Put32(std::vector<unsigned char>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

// A 3 x 2 bitmap of 8 bits per pixel with a palette of four colours,
// bottom-up: the top row is white, red, white; the bottom row blue.
std::vector<unsigned char> SmallBmp() {
    // File header 14, info header 40, palette 4 entries of 4 bytes, pixels 2 rows of 3 bytes each
    // padded to 4: 78 bytes in all, with the pixels starting at 70. Fields not set below stay
    // zero, among them the compression at offset 30.
    std::vector<unsigned char> b(14 + 40 + 16 + 8, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, (uint32_t)b.size());
    Put32(b, 10, 14 + 40 + 16);
    Put32(b, 14, 40);
    Put32(b, 18, 3);
    // A positive height means the rows are stored bottom-up.
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 4);
    const unsigned char palette[16] = {255, 255, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 192, 192, 192, 0};
    std::memcpy(&b[54], palette, 16); // white, red, blue, grey (BGRx)
    // The bottom row comes first: three times index 2 (blue) and a padding byte, then the top row
    // 0, 1, 0 (white, red, white) and its padding.
    const unsigned char rows[8] = {2, 2, 2, 0, 0, 1, 0, 0};
    std::memcpy(&b[70], rows, 8);
    return b;
}

std::vector<unsigned char> PngBytes(int w, int h, uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> out;
    // cairo hands over the PNG in pieces, so the callback appends each one. It must convert to a
    // plain function pointer and so can't capture; the vector travels through the closure argument
    // instead.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int n) {
            auto* v = (std::vector<unsigned char>*)closure;
            v->insert(v->end(), data, data + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

} // namespace

TEST_F(DialogTest, RawResourcesAcceleratorsAndToolbars) {
    HRSRC dlg = FindResourceW(nullptr, MAKEINTRESOURCEW(kDlgId), RT_DIALOG);
    ASSERT_NE(dlg, nullptr);
    auto* words = (const WORD*)LockResource(LoadResource(nullptr, dlg));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0], 1);      // an extended template...
    EXPECT_EQ(words[1], 0xFFFF); // ...by its signature
    // The size reported is that of the in-memory record, not of a serialized template with its
    // items.
    EXPECT_EQ(SizeofResource(nullptr, dlg), sizeof(qx::DialogTemplate));
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(kDlgId), RT_DIALOG), dlg); // the same record again
    // The error is cleared first so that the code checked afterwards can only come from the failed
    // lookup. The id exists, but as a dialog, so asking for it as a menu has to fail.
    SetLastError(0);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(kDlgId), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
    // The address of a local variable stands for a handle that no lookup returned; both calls must
    // refuse it.
    EXPECT_EQ(LoadResource(nullptr, (HRSRC)&words), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, (HRSRC)&words), 0u);

    HACCEL accel = LoadAcceleratorsW(Self(), MAKEINTRESOURCEW(kAccelId));
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(LoadAcceleratorsW(Self(), MAKEINTRESOURCEW(kAccelId)), accel); // loaded once
    // The buffer has room for more than the two entries, so the returned 2 is the table's length
    // and not the buffer's.
    ACCEL copy[4];
    ASSERT_EQ(CopyAcceleratorTableW(accel, copy, 4), 2);
    EXPECT_EQ(copy[1].key, VK_F5);
    EXPECT_EQ(copy[1].cmd, 1002);
    EXPECT_EQ(LoadAcceleratorsW(Self(), MAKEINTRESOURCEW(4999)), nullptr);

    const qx::ToolbarResource* tb = qx::FindToolbarResource(nullptr, MAKEINTRESOURCEW(kToolbarId));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->width, 16);
    EXPECT_EQ(tb->height, 15);
    EXPECT_EQ(std::vector<WORD>(tb->items.begin(), tb->items.end()), (std::vector<WORD>{1001, 0, 1002, 1003}));
    HRSRC raw = FindResourceW(nullptr, MAKEINTRESOURCEW(kToolbarId), RT_TOOLBAR);
    // The raw route and the typed lookup must end at the same record, not at two equal copies.
    EXPECT_EQ(LockResource(LoadResource(nullptr, raw)), (LPVOID)tb);
}

TEST_F(DialogTest, BitmapsAndIconsFromTables) {
    int w = 0, h = 0;
    HBITMAP bmp = LoadBitmapW(Self(), MAKEINTRESOURCEW(kRowsId));
    ASSERT_NE(bmp, nullptr);
    auto px = PixelsOf(bmp, &w, &h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    // Transparent pixels of a bitmap become the 192 grey of toolbar images.
    EXPECT_EQ(px, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xC0C0C0, 0xC0C0C0, 0xFF0000, 0xC0C0C0, 0xC0C0C0,
                                         0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0}));
    DeleteObject(bmp);
    // LR_LOADMAP3DCOLORS turns that grey into the button face.
    bmp = (HBITMAP)LoadImageW(Self(), MAKEINTRESOURCEW(kRowsId), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    // Index 2 is the '.' in the top row "RR.G", so a transparent pixel goes through both steps:
    // first to the 192 grey, then to the button face.
    EXPECT_EQ(PixelsOf(bmp)[2], Rgb(GetSysColor(COLOR_3DFACE)));
    DeleteObject(bmp);

    bmp = LoadBitmapW(Self(), MAKEINTRESOURCEW(kPaintId));
    px = PixelsOf(bmp, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(px[0], 0x0000FFu);
    EXPECT_EQ(px[7 * 8 + 7], 0xFF00FFu); // bitmaps keep the key colour
    DeleteObject(bmp);

    // Icons keep transparency: the painted icon's key colour is see-through.
    HICON icon = (HICON)LoadImageW(Self(), MAKEINTRESOURCEW(kPaintId), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    // In the mask, black marks opaque pixels and white marks transparent ones.
    auto mask = PixelsOf(ii.hbmMask), color = PixelsOf(ii.hbmColor, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(mask[0], 0u);               // opaque blue corner
    EXPECT_EQ(mask[7 * 8 + 7], 0xFFFFFFu); // transparent
    // GetIconInfo makes new bitmaps on each call, so they are deleted here separately from the
    // icon itself.
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    DestroyIcon(icon);

    // LoadIcon gives the standard size and the same handle each time.
    HICON shared = LoadIconW(Self(), MAKEINTRESOURCEW(kRowsId));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LoadIconW(Self(), MAKEINTRESOURCEW(kRowsId)), shared);
    ASSERT_TRUE(GetIconInfo(shared, &ii));
    PixelsOf(ii.hbmColor, &w, &h);
    // The 4 x 3 table is stretched to the standard size in both directions.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);

    // Icons from PNG bytes, at the size asked for.
    auto png = PngBytes(20, 20, 0xFF00FF00);
    qx::ImageResource fromPng{.png = png.data(), .pngSize = png.size()};
    // The record is a local that points into the png vector, so it is registered only for this
    // stretch and taken out again before either goes away.
    qx::RegisterResource(Self(), RT_GROUP_ICON, kPngIconId, &fromPng);
    icon = (HICON)LoadImageW(Self(), MAKEINTRESOURCEW(kPngIconId), IMAGE_ICON, 16, 16, 0);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    color = PixelsOf(ii.hbmColor, &w, &h);
    EXPECT_EQ(w, 16);
    // The source is one solid colour, so shrinking it from 20 x 20 to 16 x 16 must leave any pixel
    // plain green.
    EXPECT_EQ(color[5] & 0xFFFFFF, 0x00FF00u);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    DestroyIcon(icon);
    qx::UnregisterResource(Self(), RT_GROUP_ICON, kPngIconId, &fromPng);

    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(Self(), MAKEINTRESOURCEW(4999)), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(DialogTest, CursorsAndStandardIcons) {
    HCURSOR c = LoadCursorW(Self(), MAKEINTRESOURCEW(kCursorId));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(LoadCursorW(Self(), MAKEINTRESOURCEW(kCursorId)), c);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo((HICON)c, &ii));
    EXPECT_FALSE(ii.fIcon);
    // The 4 x 4 cursor is drawn at the standard 32 x 32; its hotspot scales with it.
    EXPECT_EQ(ii.xHotspot, 8u);
    // 32 / 4 is a factor of 8, so the hotspot's y goes from 2 to 16.
    EXPECT_EQ(ii.yHotspot, 16u);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr); // the standard ones still come first

    EXPECT_EQ(LoadIconW(nullptr, IDI_ERROR), LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(99)), nullptr);
    // A standard icon can also be had in a size other than 32. LR_SHARED leaves the handle with
    // the system, so it isn't destroyed below.
    HICON small = (HICON)LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, LR_SHARED);
    ASSERT_TRUE(GetIconInfo(small, &ii));
    int w = 0, h = 0;
    PixelsOf(ii.hbmColor, &w, &h);
    EXPECT_EQ(w, 16);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
}

TEST_F(DialogTest, ImagesFromFiles) {
    TempDir dir;
    std::string bmpPath = dir.Write("logo.bmp", SmallBmp());
    std::u16string winPath = qx::WinPath(bmpPath);
    HBITMAP bmp = (HBITMAP)LoadImageW(nullptr, winPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bmp, nullptr);
    int w = 0, h = 0;
    auto px = PixelsOf(bmp, &w, &h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    // The file stores the blue row first, but PixelsOf reads from the top, so the blue row comes
    // last here.
    EXPECT_EQ(px, (std::vector<uint32_t>{0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x0000FF, 0x0000FF, 0x0000FF}));
    DeleteObject(bmp);
    // LR_LOADTRANSPARENT: the colour of the first pixel (bottom left: blue) becomes the window colour.
    bmp = (HBITMAP)LoadImageW(nullptr, winPath.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_LOADTRANSPARENT | LR_DEFAULTSIZE);
    px = PixelsOf(bmp);
    // Index 3 is 1 * 3 + 0, the first pixel of the bottom row. The red pixel at index 1 shows that
    // other colours are left alone.
    EXPECT_EQ(px[3], Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(px[1], 0xFF0000u);
    DeleteObject(bmp);

    std::string pngPath = dir.Write("logo.png", PngBytes(5, 4, 0xFF102030));
    bmp = (HBITMAP)LoadImageW(nullptr, qx::WinPath(pngPath).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bmp, nullptr);
    px = PixelsOf(bmp, &w, &h);
    EXPECT_EQ(w, 5);
    // The three channels have different values, so a swap of red and blue would be noticed.
    EXPECT_EQ(px[0], 0x102030u);
    DeleteObject(bmp);

    // Damaged files are refused, never read past their end.
    struct Damage {
        // Each case breaks one property of the 78-byte file. Cutting 3 bytes leaves 75 where the
        // pixels need 78; offset 60 falls in the palette, which covers 54 to 69; 300 colours are
        // more than the 256 that 8 bits can index; the huge width would overflow a 32-bit row size
        // once rounded up to 4 bytes.
        const char* what;
        std::function<void(std::vector<unsigned char>&)> apply;
    } damages[] = {
        {"truncated header", [](auto& b) { b.resize(30); }},
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"pixels past the end", [](auto& b) { b.resize(b.size() - 3); }},
        {"offset past the end", [](auto& b) { Put32(b, 10, 5000); }},
        {"offset inside the palette", [](auto& b) { Put32(b, 10, 60); }},
        {"huge width", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"zero height", [](auto& b) { Put32(b, 22, 0); }},
        {"odd bit count", [](auto& b) { Put16(b, 28, 7); }},
        {"palette too big", [](auto& b) { Put32(b, 46, 300); }},
        {"compressed", [](auto& b) { Put32(b, 30, 1); }},
        {"odd header size", [](auto& b) { Put32(b, 14, 64); }},
    };
    for (auto& d : damages) {
        SCOPED_TRACE(d.what);
        // Every case starts from a fresh intact file, so damages don't add up.
        auto bytes = SmallBmp();
        d.apply(bytes);
        std::string p = dir.Write("bad.bmp", bytes);
        SetLastError(0);
        EXPECT_EQ(LoadImageW(nullptr, qx::WinPath(p).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA);
    }
    SetLastError(0);
    // The directory exists and only the file is absent, which must give a different error from
    // damaged contents.
    std::u16string missing = qx::WinPath((dir.path / "none.bmp").string());
    EXPECT_EQ(LoadImageW(nullptr, missing.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

namespace {

TEST(DialogTables, ComboBoxKindReplacesTheDefault) {
    EXPECT_EQ(qx::ComboBox(1, 0, 0, 10, 10).style & 3, 1u); // CBS_SIMPLE by default
    // The low two bits hold the kind. Merely adding the argument to the default would give 1 | 2 =
    // 3, a drop-down list, so the default has to be replaced.
    EXPECT_EQ(qx::ComboBox(1, 0, 0, 10, 10, 2).style & 3, 2u); // CBS_DROPDOWN stays a drop-down
    EXPECT_EQ(qx::ComboBox(1, 0, 0, 10, 10, 3).style & 3, 3u);
}

} // namespace

} // namespace dlg_resources_test
