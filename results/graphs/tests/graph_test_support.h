// A result page for the graph widgets' tests: a dialog with four "Graphic"
// placeholders bound to the widgets with DDX_Control, rendered headless, and
// helpers that read the drawing back: recorded calls, pixels of the
// rendering, and printouts on a PDF printer read back with pdftotext -bbox
// and pdftoppm.
#pragma once

#include "adslgraphic.h"
#include "graphicline.h"
#include "zoomgraph.h"
#include "zoomgraphline.h"

#include "mfc/dialog.h"
#include "testkit/drawrecorder.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace graphtest {

namespace tk = qx::testkit;
using qx::gdi::DrawCall;
using qx::gdi::DrawOp;

enum { IDC_OVERVIEW = 7470, IDC_ZOOM, IDC_LINE, IDC_ZOOMLINE };

class GraphPage : public CDialog {
public:
    CADSLGraphic m_overview;
    CZoomGraph m_zoom;
    CGraphicLine m_line;
    CZoomGraphLine m_zoomLine;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_OVERVIEW, m_overview);
        DDX_Control(pDX, IDC_ZOOM, m_zoom);
        DDX_Control(pDX, IDC_LINE, m_line);
        DDX_Control(pDX, IDC_ZOOMLINE, m_zoomLine);
    }
};

// The zoom placeholder stands at a non-zero left, as on the pages that
// indent it; the others start at the page's left edge.
inline const qx::DialogItem kPageItems[] = {
    qx::LText(u"Graphic", IDC_OVERVIEW, 0, 0, 400, 80),
    qx::LText(u"Graphic", IDC_ZOOM, 8, 82, 400, 80),
    qx::LText(u"Graphic", IDC_LINE, 0, 164, 400, 80),
    qx::LText(u"Graphic", IDC_ZOOMLINE, 0, 246, 400, 80),
};

class GraphPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 410, .cy = 330, .items = kPageItems};
        ASSERT_TRUE(page.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (page.m_hWnd) page.DestroyWindow();
    }

    // The placeholder's window rectangle in the page's client coordinates,
    // as the pages pass it to the layout operations.
    RECT PageRect(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        page.ScreenToClient(&r);
        return r;
    }

    GraphPage page;
    qx::DialogTemplate tmpl_;
};

// The colour of pixel (x, y) of the window's rendering (client = window
// for these borderless children), its painting done first.
inline COLORREF PixelAt(HWND hwnd, int x, int y) {
    ::UpdateWindow(hwnd);
    return tk::PixelAt(hwnd, x, y);
}

// Pixels of colour c in the column x between y0 and y1 (exclusive); -1
// when the window does not render.
inline int ColumnCount(HWND hwnd, int x, int y0, int y1, COLORREF c) {
    ::UpdateWindow(hwnd);
    const tk::PixelImage image(hwnd);
    if (!image.Loaded()) return -1;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.Height()); ++y)
        n += image.At(x, y) == c;
    return n;
}

inline std::vector<std::u16string> Texts(const std::vector<DrawCall>& calls) {
    return tk::TextsDrawn(calls);
}

inline bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// Whether text a is drawn directly before text b somewhere.
inline bool HasPair(const std::vector<std::u16string>& texts, const std::u16string& a,
                    const std::u16string& b) {
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == a && texts[i + 1] == b) return true;
    return false;
}

// The first text call drawing this string, or null.
inline const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::u16string& text) {
    for (const DrawCall& c : calls)
        if ((c.op == DrawOp::Text || c.op == DrawOp::TextInRect) && c.text == text) return &c;
    return nullptr;
}

// Lines drawn (LineTo) with a pen of this colour.
inline std::vector<DrawCall> LinesIn(const std::vector<DrawCall>& calls, COLORREF colour) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == DrawOp::LineTo && c.pen.lopnColor == colour && c.pen.lopnStyle != PS_NULL)
            out.push_back(c);
    return out;
}

// Vertical lines at x (from, to as drawn).
inline std::vector<DrawCall> VerticalLinesAt(const std::vector<DrawCall>& calls, int x) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == DrawOp::LineTo && c.points.size() == 2 && c.points[0].x == x && c.points[1].x == x)
            out.push_back(c);
    return out;
}

struct Label {
    std::u16string text;
    CRect box;
};

// Where each text call put its text, measured with the call's font.
inline std::vector<Label> LabelBoxes(const std::vector<DrawCall>& calls) {
    std::vector<Label> out;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const DrawCall& c : calls) {
        if ((c.op != DrawOp::Text && c.op != DrawOp::TextInRect) || c.text.empty() || c.points.empty()) continue;
        HFONT font = CreateFontIndirectW(&c.font);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, c.text.c_str(), (int)c.text.size(), &size);
        SelectObject(dc, old);
        DeleteObject(font);
        int left = c.points[0].x, top = c.points[0].y;
        if (c.op == DrawOp::TextInRect) {
            const POINT end = c.points.size() > 1 ? c.points[1] : c.points[0];
            if (c.flags & DT_RIGHT)
                left = end.x - size.cx;
            else if (c.flags & DT_CENTER)
                left = (left + end.x - size.cx) / 2;
        } else if ((c.textAlign & TA_CENTER) == TA_CENTER) {
            left -= size.cx / 2;
        } else if (c.textAlign & TA_RIGHT) {
            left -= size.cx;
        }
        // A text drawn again in its place (over the curves) is one label.
        const Label label{c.text, CRect(left, top, left + size.cx, top + size.cy)};
        if (std::none_of(out.begin(), out.end(),
                         [&](const Label& o) { return o.text == label.text && o.box == label.box; }))
            out.push_back(label);
    }
    DeleteDC(dc);
    return out;
}

// A printout on a PDF printer of A4 at 600 dots per inch.
class PdfPrintout {
public:
    explicit PdfPrintout(const std::string& name) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("graphs_" + std::to_string(::getpid()) + "_" + name + ".pdf"))
                    .string();
    }
    ~PdfPrintout() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    // Draws one page; the calls made are recorded.
    void Print(const std::function<void(CDC*)>& draw) {
        HDC hdc = qx::gdi::CreatePdfPrinterDC(path_.c_str(), 2100, 2970, false);
        ASSERT_NE(hdc, nullptr);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = u"graph";
        ASSERT_GT(::StartDocW(hdc, &info), 0);
        ::StartPage(hdc);
        CDC dc;
        dc.Attach(hdc);
        {
            tk::DrawRecorder rec;
            draw(&dc);
            rec.Stop();
            calls = rec.Calls();
        }
        dc.Detach();
        ::EndPage(hdc);
        ::EndDoc(hdc);
        ::DeleteDC(hdc);
    }

    struct Word {
        std::string text;
        double xMin, yMin, xMax, yMax; // printer units (600 per inch)
    };
    // Words of the page with their boxes, from pdftotext -bbox.
    std::vector<Word> Words() const {
        std::string html;
        tk::RunProgram({"pdftotext", "-bbox", path_, "-"}, html);
        std::vector<Word> out;
        size_t at = 0;
        while ((at = html.find("<word ", at)) != std::string::npos) {
            auto attr = [&](const char* name) {
                size_t p = html.find(std::string(name) + "=\"", at);
                return std::stod(html.substr(p + std::strlen(name) + 2));
            };
            size_t gt = html.find('>', at), end = html.find("</word>", at);
            Word w{html.substr(gt + 1, end - gt - 1), attr("xMin") * kUnitsPerPoint,
                   attr("yMin") * kUnitsPerPoint, attr("xMax") * kUnitsPerPoint,
                   attr("yMax") * kUnitsPerPoint};
            out.push_back(w);
            at = end;
        }
        return out;
    }
    bool HasWord(const std::string& text) const {
        for (const Word& w : Words())
            if (w.text == text) return true;
        return false;
    }
    // The colour at printer point (x, y), rasterised at 150 dots per inch.
    COLORREF PixelAt(int x, int y) const {
        const int px = x / 4, py = y / 4;
        std::string ppm;
        tk::RunProgram({"pdftoppm", "-r", "150", "-x", std::to_string(px), "-y", std::to_string(py), "-W",
                        "1", "-H", "1", path_},
                       ppm);
        // P6\n1 1\n255\n followed by three bytes.
        if (ppm.size() < 3 || ppm.compare(0, 2, "P6") != 0) return CLR_INVALID;
        const unsigned char* rgb = (const unsigned char*)ppm.data() + ppm.size() - 3;
        return RGB(rgb[0], rgb[1], rgb[2]);
    }

    const std::string& Path() const { return path_; }

    std::vector<DrawCall> calls;

private:
    static constexpr double kUnitsPerPoint = 600.0 / 72.0;
    std::string path_;
};

// Prints one page and checks that the print returns `bottom`, that the DC
// holds its own pen, font and brush again and that no GDI object is left.
inline void PrintChecked(PdfPrintout& pdf, int bottom, const std::function<int(CDC*)>& print) {
    pdf.Print([&](CDC* dc) {
        HDC h = dc->GetSafeHdc();
        HGDIOBJ pen = ::GetCurrentObject(h, OBJ_PEN), font = ::GetCurrentObject(h, OBJ_FONT),
                brush = ::GetCurrentObject(h, OBJ_BRUSH);
        const DWORD objects = tk::GdiObjectCount();
        EXPECT_EQ(print(dc), bottom);
        EXPECT_EQ(::GetCurrentObject(h, OBJ_PEN), pen);
        EXPECT_EQ(::GetCurrentObject(h, OBJ_FONT), font);
        EXPECT_EQ(::GetCurrentObject(h, OBJ_BRUSH), brush);
        EXPECT_EQ(tk::GdiObjectCount(), objects);
    });
}

// A pixel of a curve: the green or the blue series, antialiased edges too.
inline bool CurvePixel(COLORREF v) {
    const int r = GetRValue(v), g = GetGValue(v), b = GetBValue(v);
    return g - std::max(r, b) > 50 || b - std::max(r, g) > 80;
}

// A rendering (a window's or a rasterised page) read pixel by pixel.
class Image : public tk::PixelImage {
public:
    using PixelImage::PixelImage;
    // Curve pixels outside `inside` (and outside `legend`, where the
    // series' colours are shown), and inside any of `labels`.
    std::pair<int, int> StrayCurvePixels(const CRect& inside, const std::vector<CRect>& labels,
                                         const CRect& legend = CRect()) const {
        int outside = 0, overLabels = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                if (!CurvePixel(At(x, y))) continue;
                if (!inside.PtInRect(CPoint(x, y)) && !legend.PtInRect(CPoint(x, y))) ++outside;
                for (const CRect& l : labels)
                    if (l.PtInRect(CPoint(x, y))) ++overLabels;
            }
        return {outside, overLabels};
    }
};

// The print area, scale and read-back resolution of the printout tests.
inline constexpr RECT kPrintRect{200, 200, 4200, 2200};
inline constexpr double kScale = 4.0;
inline constexpr int kRasterDpi = 100;
inline constexpr int kUnitsPerPixel = 600 / kRasterDpi; // the printer's 600 dots per inch

// The printed page rasterised at kRasterDpi.
inline std::unique_ptr<Image> Rasterise(const PdfPrintout& pdf) {
    const std::string png = pdf.Path() + ".raster";
    std::string out;
    tk::RunProgram({"pdftoppm", "-r", std::to_string(kRasterDpi), "-png", "-singlefile", pdf.Path(), png}, out);
    auto image = std::make_unique<Image>(png + ".png");
    std::filesystem::remove(png + ".png");
    return image;
}

} // namespace graphtest
