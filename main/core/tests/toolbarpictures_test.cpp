// The tool bars' pictures as the started program draws them: a picture of
// its own for every command, the same one wherever a command shows, and the
// picture's shape in grey on a disabled button.
#include "frame_fixture.h"
#include "resource.h"
#include "traceviewids.h"

#include "ui/render.h"

#include <cairo.h>

#include <map>
#include <set>

using namespace frame_test;

namespace toolbarpictures_test {
namespace {

// Render cuts a rectangle of this size from the middle of each button, so a picture has 16 * 15 =
// 240 pixels; the pixel bounds in the tests are counts out of these 240.
constexpr int kCx = 16, kCy = 15;

// A button's picture as the bar shows it, 0x00RRGGBB pixels row by row.
using Picture = std::vector<uint32_t>;

struct Button {
    UINT command;
    Picture picture;
};

// Every button of the bar with a picture, rendered as it shows now: the
// buttons are released first, so that none is drawn pushed in.
std::vector<Button> Render(CToolBar& bar) {
    CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
    for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
        const UINT id = bar.GetItemID(i);
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
        ctrl.CheckButton(id, FALSE);
        ctrl.PressButton(id, FALSE);
    }
    // Item rectangles are relative to the client area, while the surface is indexed from the
    // window's top left corner. With both rectangles in screen coordinates, client.left -
    // window.left is the shift between the two.
    CRect window, client;
    bar.GetWindowRect(&window);
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(bar.m_hWnd);
    std::vector<Button> out;
    if (!s) return out;
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    // The stride is in bytes and may be more than 4 * width, so a row is found by bytes first and
    // only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
        CRect r;
        bar.GetItemRect(i, &r);
        // Centres the cut in the button: one 24 wide and 22 high starts it (24 - 16) / 2 = 4
        // pixels in and (22 - 15) / 2 = 3 pixels down.
        const int x0 = client.left - window.left + r.left + (r.Width() - kCx) / 2;
        const int y0 = client.top - window.top + r.top + (r.Height() - kCy) / 2;
        Button b{bar.GetItemID(i), {}};
        // A position outside the surface is stored as 0xFFFFFFFF. The mask clears the top byte of
        // real pixels, so none of them can equal this marker, and every picture keeps its 240
        // entries.
        for (int y = y0; y < y0 + kCy; ++y)
            for (int x = x0; x < x0 + kCx; ++x)
                b.picture.push_back(x >= 0 && y >= 0 && x < width && y < height
                                        ? reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] &
                                              0xFFFFFF
                                        : 0xFFFFFFFFu);
        out.push_back(std::move(b));
    }
    // The pixels were copied into the pictures, so nothing returned points into the surface's
    // data.
    cairo_surface_destroy(s);
    return out;
}

// A COLORREF holds red in its low byte, a picture's pixel holds blue there: 0x00332211 becomes
// 0x112233. Without the swap no comparison with a system colour that is not a pure grey would
// hold.
uint32_t Rgb(int sysColor) {
    const COLORREF c = ::GetSysColor(sysColor);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// Counts the pixels that differ from the button face; the marker for a position outside the
// surface counts as drawn too.
size_t Drawn(const Picture& p) {
    const uint32_t face = Rgb(COLOR_3DFACE);
    return size_t(std::count_if(p.begin(), p.end(), [&](uint32_t v) { return v != face; }));
}

using ToolbarPicturesTest = FrameFixture;

// Goes through the bars in order and keeps the first picture met for each command. A later button
// with the same command is compared with that picture, a new command with the pictures of all the
// others.
TEST_F(ToolbarPicturesTest, EveryCommandHasAPictureOfItsOwnOnEveryBar) {
    StartFrame();
    CMainFrame& f = *Frame();
    // Room for every bar in one row.
    f.SetWindowPos(nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    f.RecalcLayout();
    ASSERT_NE(NewTrace(), nullptr);
    struct Bar {
        const char* name;
        CToolBar* bar;
        UINT resource; // loaded into the decoder bar first; 0: the bar as created
    };
    // The last three entries are the same bar object with different buttons loaded, so each must
    // be rendered before the next resource is loaded.
    const Bar bars[] = {
        {"standard", &f.StandardBar(), 0},
        {"window", &f.WindowBar(), 0},
        {"protocol", &f.ProtocolBar(), 0},
        {"decoder: recording trace", &f.DecoderBar(), IDR_TRACE_TOOLBAR_LIVE},
        {"decoder: trace file", &f.DecoderBar(), IDR_TRACE_TOOLBAR_FILE},
        {"decoder: decode pane", &f.DecoderBar(), IDR_DECODE_TOOLBAR},
    };
    std::map<UINT, Picture> seen;
    std::map<Picture, UINT> owner;
    std::map<UINT, int> times;
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        if (b.resource) {
            ASSERT_TRUE(b.bar->LoadToolBar(b.resource));
            f.ShowControlBar(b.bar, TRUE, FALSE);
            f.RecalcLayout();
        }
        const std::vector<Button> buttons = Render(*b.bar);
        // Render gives an empty list when it gets no surface; the loop below would then pass
        // without checking a button.
        ASSERT_FALSE(buttons.empty());
        for (const Button& button : buttons) {
            SCOPED_TRACE(button.command);
            ++times[button.command];
            // Together with the next check this lets 16 to 219 of the 240 pixels differ from the
            // face.
            EXPECT_GT(Drawn(button.picture), 15u) << "a picture, not an empty button";
            EXPECT_GT(button.picture.size() - Drawn(button.picture), 20u)
                << "around the picture the button's face shows, not a square of another grey";
            // One marker pixel means that part of the cut lies outside the rendered window.
            EXPECT_EQ(std::count(button.picture.begin(), button.picture.end(), 0xFFFFFFFFu), 0);
            auto known = seen.find(button.command);
            if (known != seen.end()) {
                EXPECT_EQ(known->second, button.picture) << "a command looks the same on every bar";
                // A known command must not reach the check below, which would find its own picture
                // in owner and report it as a duplicate.
                continue;
            }
            auto same = owner.find(button.picture);
            // The message is evaluated only when the check fails, and then same points to an
            // entry; on success it is owner.end() and is not read.
            EXPECT_TRUE(same == owner.end()) << "the picture of command " << same->second;
            seen[button.command] = button.picture;
            owner[button.picture] = button.command;
        }
    }
    // Connect and auto scroll show on the standard bar and on a recording
    // trace's bar; the filter buttons are on the window bar.
    EXPECT_EQ(times[ID_CONNECT_BUTTON], 2);
    EXPECT_EQ(times[ID_AUTO_SCROLL], 2);
    EXPECT_EQ(times[ID_FILTER_ON_OFF], 1);
    EXPECT_EQ(times[ID_FILTER_SETTINGS], 1);
    // seen has one entry per command however many bars show it; times would count the repeats.
    EXPECT_EQ(seen.size(), 24u);
}

// Renders each bar twice, with all its buttons enabled and then all disabled by hand, so that the
// result does not depend on which commands the program allows at the moment.
TEST_F(ToolbarPicturesTest, DisabledButtonsShowTheirPictureGreyed) {
    StartFrame();
    CMainFrame& f = *Frame();
    // Room for every bar in one row.
    f.SetWindowPos(nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    f.RecalcLayout();
    for (CToolBar* bar : {&f.StandardBar(), &f.WindowBar()}) {
        CToolBarCtrl& ctrl = bar->GetToolBarCtrl();
        std::vector<Button> enabled;
        for (int i = 0; i < ctrl.GetButtonCount(); ++i)
            if (!(bar->GetButtonStyle(i) & TBBS_SEPARATOR)) ctrl.EnableButton(bar->GetItemID(i), TRUE);
        enabled = Render(*bar);
        for (int i = 0; i < ctrl.GetButtonCount(); ++i)
            if (!(bar->GetButtonStyle(i) & TBBS_SEPARATOR)) ctrl.EnableButton(bar->GetItemID(i), FALSE);
        const std::vector<Button> disabled = Render(*bar);
        // Both lists follow the bar's order without separators, so with equal sizes the same index
        // is the same button.
        ASSERT_EQ(disabled.size(), enabled.size());
        const std::set<uint32_t> greys = {Rgb(COLOR_3DFACE), Rgb(COLOR_3DSHADOW), Rgb(COLOR_3DHILIGHT)};
        std::set<Picture> distinct;
        for (size_t i = 0; i < disabled.size(); ++i) {
            SCOPED_TRACE(disabled[i].command);
            const Picture& grey = disabled[i].picture;
            EXPECT_NE(grey, enabled[i].picture);
            EXPECT_TRUE(std::all_of(grey.begin(), grey.end(), [&](uint32_t v) { return greys.count(v) > 0; }))
                << "only the greys of a disabled button";
            EXPECT_GT(std::count(grey.begin(), grey.end(), Rgb(COLOR_3DSHADOW)), 15) << "the shape stays";
            distinct.insert(grey);
        }
        // The set merges equal pictures: ten buttons of which two look alike would leave nine
        // entries.
        EXPECT_EQ(distinct.size(), disabled.size()) << "greyed buttons still tell apart";
    }
}

} // namespace
} // namespace toolbarpictures_test
