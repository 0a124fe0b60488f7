// A dialog template rendered to PNG: each control's pixels lie exactly in
// the rectangle MapDialogRect gives for its template position and size
// (each mapped on its own, as the dialog manager does, so odd sizes round
// the same way).
#include "dlg_test_support.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace {

constexpr int kRenderId = 330;

const qx::DialogItem kRenderItems[] = {
    qx::Control(u"", 11, kStatic, 0, 7, 7, 31, 9),
    qx::Control(u"", 12, kEdit, WS_TABSTOP, 45, 5, 73, 13),
    qx::Control(u"", 13, kButton, WS_TABSTOP, 7, 30, 50, 14),
    qx::Control(u"", 14, kButton, WS_TABSTOP, 63, 30, 55, 15),
    qx::Control(u"", 15, kStatic, 0, 121, 2, 5, 47),
};
const qx::DialogTemplate kRender{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 131,
    .cy = 53,
    .caption = u"Rendered",
    .items = kRenderItems,
};
QX_DIALOG(kRenderId, kRender);

struct Png {
    cairo_surface_t* s = nullptr;
    ~Png() {
        if (s) cairo_surface_destroy(s);
    }
    COLORREF At(int x, int y) const {
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s));
        uint32_t v = row[x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

} // namespace

TEST_F(DialogTest, RenderedControlsMatchMapDialogRect) {
    HWND dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kRenderId), nullptr, RecordingDlgProc, 0));
    ASSERT_NE(dlg, nullptr);
    auto dir = std::filesystem::temp_directory_path() / ("qx-dlg-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "dialog.png").string();
    ASSERT_TRUE(kit::RenderToPng(dlg, path));

    Png png;
    png.s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png.s), CAIRO_STATUS_SUCCESS);
    RECT wr;
    GetWindowRect(dlg, &wr);
    ASSERT_EQ(cairo_image_surface_get_width(png.s), wr.right - wr.left);
    ASSERT_EQ(cairo_image_surface_get_height(png.s), wr.bottom - wr.top);

    // The dialog's window is its mapped size with the frame around it.
    RECT size{0, 0, kRender.cx, kRender.cy};
    MapDialogRect(dlg, &size);
    AdjustWindowRectEx(&size, GetWindowLongW(dlg, GWL_STYLE), FALSE, GetWindowLongW(dlg, GWL_EXSTYLE));
    EXPECT_EQ(size.right - size.left, wr.right - wr.left);
    EXPECT_EQ(size.bottom - size.top, wr.bottom - wr.top);

    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    int ox = origin.x - wr.left, oy = origin.y - wr.top;
    COLORREF face = GetSysColor(COLOR_3DFACE);
    for (const qx::DialogItem& item : kRender.items) {
        SCOPED_TRACE(item.id);
        RECT m{item.x, item.y, item.cx, item.cy};
        ASSERT_TRUE(MapDialogRect(dlg, &m));
        RECT r{m.left + ox, m.top + oy, m.left + m.right + ox, m.top + m.bottom + oy};
        COLORREF mine = ColorOfId(item.id);
        // Corners inside are the control's colour, the pixels just outside the dialog's face.
        EXPECT_EQ(png.At(r.left, r.top), mine);
        EXPECT_EQ(png.At(r.right - 1, r.bottom - 1), mine);
        EXPECT_EQ(png.At(r.left - 1, r.top), face);
        EXPECT_EQ(png.At(r.left, r.top - 1), face);
        EXPECT_EQ(png.At(r.right, r.bottom - 1), face);
        EXPECT_EQ(png.At(r.right - 1, r.bottom), face);
    }
    std::filesystem::remove_all(dir);
}
