// The draw recorder against a real window's paint, and the GDI object count
// against objects made, selected and deleted.
#include "windows.h"
#include "testkit/drawrecorder.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit = qx::testkit;
using qx::gdi::DrawOp;

namespace {

constexpr COLORREF kAxis = RGB(0, 0, 160), kTrace = RGB(220, 0, 0);

// A small graph: two axes with a blue pen, a dashed red trace, tick labels
// in Arial 12 and a title, on a white background; it deletes all it makes.
LRESULT CALLBACK GraphProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ERASEBKGND) {
        RECT rc;
        GetClientRect(h, &rc);
        FillRect((HDC)w, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
        return 1;
    }
    if (m != WM_PAINT) return DefWindowProcW(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HPEN axis = CreatePen(PS_SOLID, 1, kAxis), trace = CreatePen(PS_DASH, 1, kTrace);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    HGDIOBJ oldPen = SelectObject(dc, axis);
    HGDIOBJ oldFont = SelectObject(dc, font);
    MoveToEx(dc, 20, 10, nullptr);
    LineTo(dc, 20, 100);
    LineTo(dc, 200, 100);
    SetTextColor(dc, kAxis);
    TextOutW(dc, 10, 102, u"0", 1);
    TextOutW(dc, 180, 102, u"10 ms", 5);
    RECT title{20, 0, 200, 10};
    DrawTextW(dc, u"Level", -1, &title, DT_CENTER | DT_SINGLELINE);
    SelectObject(dc, trace);
    POINT pts[] = {{20, 90}, {60, 40}, {120, 70}, {199, 20}};
    Polyline(dc, pts, 4);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(axis);
    DeleteObject(trace);
    DeleteObject(font);
    EndPaint(h, &ps);
    return 0;
}

struct DrawRecorderTest : ::testing::Test {
    HWND graph = nullptr, button = nullptr;
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = GraphProc;
        wc.lpszClassName = u"KitGraphWindow";
        RegisterClassExW(&wc);
        graph = CreateWindowExW(0, u"KitGraphWindow", u"Graph", WS_POPUP | WS_VISIBLE, 0, 0, 240, 140,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(graph, nullptr);
        button = CreateWindowExW(0, u"BUTTON", u"Zoom", WS_CHILD | WS_VISIBLE, 200, 110, 40, 24, graph,
                                 (HMENU)1, nullptr, nullptr);
        kit::Pump();
    }
    void TearDown() override {
        DestroyWindow(graph);
        kit::Pump();
    }
};

TEST_F(DrawRecorderTest, CapturesOnePaintWithArgumentsAndPens) {
    const DWORD before = kit::GdiObjectCount();
    auto calls = kit::RecordPaint(graph);
    EXPECT_EQ(kit::GdiObjectCount(), before) << "the paint left GDI objects behind";

    // The background first, then the window's own drawing; nothing of the
    // child button (its "Zoom" is not among the texts).
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, DrawOp::FillRect);
    EXPECT_EQ(calls.front().brush.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(kit::TextsDrawn(calls), (std::vector<std::u16string>{u"0", u"10 ms", u"Level"}));

    auto lines = kit::CallsOf(calls, DrawOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    const POINT want[][2] = {{{20, 10}, {20, 100}}, {{20, 100}, {200, 100}}};
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].points.size(), 2u);
        EXPECT_EQ(lines[i].points[0].x, want[i][0].x);
        EXPECT_EQ(lines[i].points[0].y, want[i][0].y);
        EXPECT_EQ(lines[i].points[1].x, want[i][1].x);
        EXPECT_EQ(lines[i].points[1].y, want[i][1].y);
        EXPECT_EQ(lines[i].pen.lopnColor, kAxis);
        EXPECT_EQ(lines[i].pen.lopnStyle, UINT(PS_SOLID));
    }
    auto polyline = kit::CallsOf(calls, DrawOp::Polyline);
    ASSERT_EQ(polyline.size(), 1u);
    EXPECT_EQ(polyline[0].points.size(), 4u);
    EXPECT_EQ(polyline[0].pen.lopnColor, kTrace);
    EXPECT_EQ(polyline[0].pen.lopnStyle, UINT(PS_DASH));

    auto texts = kit::CallsOf(calls, DrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].points[0].x, 180);
    EXPECT_EQ(std::u16string(texts[1].font.lfFaceName), u"Arial");
    EXPECT_EQ(texts[1].font.lfHeight, -12);
    EXPECT_EQ(texts[1].textColor, kAxis);
    auto title = kit::CallsOf(calls, DrawOp::TextInRect);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].flags, UINT(DT_CENTER | DT_SINGLELINE));

    // The selections, in order: axis pen, font, trace pen, then back.
    auto pens = kit::CallsOf(calls, DrawOp::SelectPen);
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0].pen.lopnColor, kAxis);
    EXPECT_EQ(pens[1].pen.lopnColor, kTrace);
    EXPECT_EQ(kit::CallsOf(calls, DrawOp::SelectFont).size(), 2u);

    // Outside a recording nothing is added: a second paint records afresh.
    EXPECT_EQ(kit::RecordPaint(graph).size(), calls.size());
}

TEST(GdiObjectCount, FollowsObjectsMadeSelectedAndDeleted) {
    const DWORD base = kit::GdiObjectCount();
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    EXPECT_EQ(kit::GdiObjectCount(), base + 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
    EXPECT_EQ(kit::GdiObjectCount(), base + 3);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Deleting a selected pen takes effect when the DC lets it go.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(kit::GdiObjectCount(), base + 3);
    SelectObject(dc, oldPen);
    EXPECT_EQ(kit::GdiObjectCount(), base + 2);
    // Stock objects are not the process's own.
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    EXPECT_EQ(kit::GdiObjectCount(), base + 2);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
    EXPECT_EQ(kit::GdiObjectCount(), base);

    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetGuiResources((HANDLE)(intptr_t)0x1234, GR_GDIOBJECTS), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

} // namespace
