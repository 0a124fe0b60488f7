#include "printrender.h"

#include "graph_scaling.h"

#include "adslgraphic.h"
#include "bargraph.h"
#include "cabletestgraph.h"
#include "graphicline.h"
#include "pages/mpdiagram.h"
#include "poetestgraph.h"
#include "pointlinegraph.h"
#include "xdslgraphs.h"
#include "xdslgraphslegend.h"

#include "GridCtrl.h"

#include <algorithm>
#include <vector>

namespace printrender {
namespace {

constexpr int kLeftMargin = 200;
constexpr int kGridCutPixel = 800;
constexpr int kCableGraphLess = 75;

class FontScope {
public:
    FontScope(CDC* dc, const LOGFONTW& lf) : dc_(dc) {
        font_.CreateFontIndirect(&lf);
        old_ = dc_->SelectObject(&font_);
    }
    ~FontScope() { dc_->SelectObject(old_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    CDC* dc_;
    CFont font_;
    CFont* old_;
};

// Calls the print twin of a graph widget of one of the printed classes.
int PrintGraph(CWnd* wnd, CDC* dc, const RECT& rect, double scale, BOOL measure) {
    if (auto* g = dynamic_cast<CGraphicLine*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CADSLGraphic*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CBarGraph*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CPointLineGraph*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CXdslGraphs*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CXdslGraphsLegend*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CCableTestGraph*>(wnd)) return g->Print(dc, &rect, scale, measure);
    if (auto* g = dynamic_cast<CPoeTestGraph*>(wnd)) return g->Print(dc, &rect, scale, measure);
    return 0;
}

} // namespace
} // namespace printrender

using namespace printrender;

CString MpFooterLeftText(const MpFooterTexts& texts) {
    CString customer = u"-";
    if (!texts.strCustomer.IsEmpty())
        customer = texts.strCustomer.Left(std::max(0, 50 - texts.strDocTitle.GetLength()));
    CString left;
    left.Format(u"%s / %s / V%d.%.2d", (LPCTSTR)texts.strDocTitle, (LPCTSTR)customer, texts.nMajor,
                texts.nMinor);
    return left;
}

bool MpLogoAtNaturalSize(const CRect& rect, int bitmapWidth, int bitmapHeight) {
    return rect.Width() > 0.95 * bitmapWidth && rect.Height() > 0.95 * bitmapHeight;
}

void DrawFrameRect(CDC* pDC, const RECT& rect) {
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->LineTo(rect.right, rect.top);
    pDC->LineTo(rect.left, rect.top);
}

void CMpPrinter::BeginJob(CDC* pDC) {
    m_nRefPointSize = 10;
    CPoint points[2] = {CPoint(0, 10 * pDC->GetDeviceCaps(LOGPIXELSY) / 72), CPoint(0, 0)};
    pDC->DPtoLP(points, 2);
    m_nBaseFontHeight = -std::abs(points[0].y - points[1].y);
    m_logFont = LOGFONTW{};
    m_logFont.lfHeight = m_nBaseFontHeight;
    ::lstrcpyW(m_logFont.lfFaceName, u"ARIAL");
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_resumeAtPage.clear();
    m_gridLayouts.clear();
}

void CMpPrinter::EndJob() {
    m_pen.DeleteObject();
    m_resumeAtPage.clear();
    m_gridLayouts.clear();
}

void CMpPrinter::PageToDevice(RECT& rect) const {
    rect.left = TruncCoord(rect.left * m_dPrintScale) + kLeftMargin;
    rect.right = TruncCoord(rect.right * m_dPrintScale) + kLeftMargin;
    rect.top = m_nPrintY + kPrintTopMargin + TruncCoord(rect.top * m_dPrintScale);
    rect.bottom = m_nPrintY + kPrintTopMargin + TruncCoord(rect.bottom * m_dPrintScale);
}

int CMpPrinter::GetPrintLineHeight(CDC* pDC) {
    return pDC->GetTextExtent(CString(u"Wg")).cy;
}

void CMpPrinter::AdjustPrintArea(CDC* pDC, CRect& draw) {
    draw.left += pDC->GetDeviceCaps(PHYSICALOFFSETX) + kLeftMargin;
    draw.bottom -= kPrintTopMargin + pDC->GetDeviceCaps(PHYSICALOFFSETY) + FooterLineHeight(pDC);
}

int CMpPrinter::PrintList(CDC* pDC, CPrintList& list, BOOL measure) {
    if (list.IsEmpty()) return 0;
    list.SortByTop();
    const int extentWidth = list.m_rectExtent.right - list.m_rectExtent.left;
    if (extentWidth == 0) return 0;
    m_dPrintScale = static_cast<double>(m_rectDraw.right - m_rectDraw.left) / extentWidth;
    int shift = 0, previousBottom = 0, lowestBottom = 0;
    for (auto& object : list.m_objects) {
        LOGFONTW lf = m_logFont;
        lf.lfWeight = (object->m_nFlags & MP_PRINT_BOLD) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (object->m_nFlags & MP_PRINT_ITALIC) ? 1 : 0;
        lf.lfUnderline = (object->m_nFlags & MP_PRINT_UNDERLINE) ? 1 : 0;
        if (object->m_nPointSize)
            lf.lfHeight =
                TruncCoord(static_cast<float>(object->m_nPointSize) / static_cast<float>(m_nRefPointSize) *
                           static_cast<float>(m_nBaseFontHeight));
        FontScope font(pDC, lf);
        CRect position(object->m_rect);
        if (position.top > previousBottom) position.OffsetRect(0, shift);
        int bottom = position.bottom;
        DrawObject(pDC, *object, position, measure, &bottom, &shift);
        if (m_pPlaced) {
            RECT device{0, position.top, 0, bottom};
            PageToDevice(device);
            bool cut = false;
            for (const tagGridResume& s : m_resume.slots)
                cut =
                    cut || (object->m_nType == MP_PRINT_GRID && s.bUsed && s.hGrid == object->m_window.hWnd);
            m_pPlaced->push_back({static_cast<int>(device.bottom), object->m_nType == MP_PRINT_GRID, cut});
        }
        lowestBottom = std::max(lowestBottom, bottom);
        previousBottom = object->m_rect.bottom;
    }
    return TruncCoord((lowestBottom + 20) * m_dPrintScale);
}

void CMpPrinter::DrawObject(CDC* pDC, CPrintObject& object, const CRect& pagePos, BOOL measure, int* bottom,
                            int* shift) {
    const bool output = !measure && !m_bNoOutput;
    RECT device = pagePos;
    switch (object.m_nType) {
    case MP_PRINT_TEXT:
        if (!output) break;
        PageToDevice(device);
        pDC->DrawText(object.m_strText, &device, 0);
        break;
    case MP_PRINT_GROUPBOX: {
        if (!output) break;
        RECT frame = pagePos;
        if (!object.m_strText.IsEmpty()) frame.top += m_nRefPointSize / 3;
        PageToDevice(frame);
        DrawFrameRect(pDC, frame);
        PageToDevice(device);
        device.left += 15;
        pDC->DrawText(object.m_strText, &device, 0);
        break;
    }
    case MP_PRINT_GRAPH: {
        CWnd* wnd = object.m_window.Resolve();
        if (!wnd || m_bNoOutput) break;
        PageToDevice(device);
        PrintGraph(wnd, pDC, device, m_dPrintScale, measure);
        if (wnd->IsKindOf(RUNTIME_CLASS(CCableTestGraph))) *bottom -= kCableGraphLess;
        break;
    }
    case MP_PRINT_GRID: {
        auto* grid = dynamic_cast<CGridCtrl*>(object.m_window.Resolve());
        if (!grid) break;
        int measured = 0;
        const int newBottom = PrintGrid(pDC, grid, pagePos, &measured, measure);
        *shift += newBottom - pagePos.bottom;
        *bottom = newBottom;
        if (measure) object.m_nPrintedHeight = TruncCoord(measured * m_dPrintScale);
        break;
    }
    case MP_PRINT_LOGO:
        if (!output || !m_hLogoPlace || object.m_window.hWnd != m_hLogoPlace) break;
        PageToDevice(device);
        DrawLogo(pDC, device);
        break;
    case MP_PRINT_COLOUR_KEY: {
        if (!output) break;
        PageToDevice(device);
        CPen pen(PS_SOLID, std::max(1, TruncCoord(object.m_nLineWidth * m_dPrintScale)), object.m_colour);
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(device.left, device.top);
        pDC->LineTo(device.right, device.bottom);
        pDC->SelectObject(old);
        break;
    }
    case MP_PRINT_LINEGRAPH:
    case MP_PRINT_DIAGRAM: {
        CWnd* wnd = object.m_window.Resolve();
        if (!wnd || !output) break;
        PageToDevice(device);
        if (auto* line = dynamic_cast<CGraphicLine*>(wnd)) line->Print(pDC, &device, m_dPrintScale, 0);
        if (auto* diagram = dynamic_cast<CMPInfoDiagram*>(wnd))
            diagram->Print(pDC, device, m_dPrintScale, FALSE);
        break;
    }
    default:
        break;
    }
}

void CMpPrinter::DrawLogo(CDC* pDC, const RECT& rect) {
    if (m_strLogoFile.IsEmpty()) return;
    auto bitmap = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, m_strLogoFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return;
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    // The palette has no visible effect on true-colour surfaces; it is
    // selected and realised as a palette device would need it.
    CPalette palette;
    palette.CreateHalftonePalette(pDC);
    CPalette* oldPalette = pDC->SelectPalette(&palette, FALSE);
    pDC->RealizePalette();
    CDC memory;
    if (memory.CreateCompatibleDC(pDC)) {
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
        const CRect place(rect);
        if (MpLogoAtNaturalSize(place, info.bmWidth, info.bmHeight))
            pDC->BitBlt(place.left, place.top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        else
            pDC->StretchBlt(place.left, place.top, place.Width(), place.Height(), &memory, 0, 0, info.bmWidth,
                            info.bmHeight, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), old);
    }
    if (oldPalette) pDC->SelectPalette(oldPalette, FALSE);
    ::DeleteObject(bitmap);
}

const CMpPrinter::GridLayout& CMpPrinter::LayoutOf(CDC* pDC, CGridCtrl* grid, const RECT& rect, CSize wi) {
    LOGFONTW lf{};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    const GridLayoutKey key{grid->GetSafeHwnd(), m_dPrintScale, lf.lfHeight,
                            lf.lfWeight,         rect.left,     rect.right};
    auto known = m_gridLayouts.find(key);
    if (known != m_gridLayouts.end()) return known->second;
    const int rows = grid->GetRowCount(), columns = grid->GetColumnCount();
    GridLayout layout;
    layout.left.resize(columns);
    layout.width.resize(columns);
    layout.band.resize(columns);
    int sum = 0, x = rect.left;
    layout.bands = columns > 0 ? 1 : 0;
    const double limit = rect.right - 200 / m_dPrintScale;
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(grid->GetItemText(r, c)).cx));
        layout.width[c] = TruncCoord((widest + wi.cx) / m_dPrintScale + 0.5);
        sum += layout.width[c];
        if (sum > limit && c > 0) {
            ++layout.bands;
            x = rect.left;
            sum = 0;
        }
        layout.left[c] = x;
        layout.band[c] = layout.bands - 1;
        x += layout.width[c];
    }
    return m_gridLayouts.emplace(key, std::move(layout)).first->second;
}

int CMpPrinter::PrintGrid(CDC* pDC, CGridCtrl* grid, const RECT& rect, int* measured, BOOL measure) {
    const int rows = grid->GetRowCount(), columns = grid->GetColumnCount();
    const CSize wi = pDC->GetTextExtent(CString(u"Wi"));
    const int rowHeight = TruncCoord(wi.cy / m_dPrintScale + 1.0);
    const int firstTop = rect.top + rowHeight / 4;
    // Column widths and bands; measured once per grid, scale and font in a job.
    const GridLayout& layout = LayoutOf(pDC, grid, rect, wi);
    const std::vector<int>& left = layout.left;
    const std::vector<int>& width = layout.width;
    const std::vector<int>& band = layout.band;
    const int bands = layout.bands;
    if (measure) {
        *measured = (rows + 2) * rowHeight * bands;
        return firstTop + (rows + 2) * rowHeight * bands;
    }
    const bool output = !m_bNoOutput;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = output ? pDC->SelectObject(&pen) : nullptr;
    LOGFONTW lf{};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    CFont upright, italic;
    LOGFONTW lfItalic = lf;
    lf.lfItalic = 0;
    lfItalic.lfItalic = 1;
    upright.CreateFontIndirect(&lf);
    italic.CreateFontIndirect(&lfItalic);
    CFont* oldFont = pDC->GetCurrentFont();

    int startRow = 0;
    tagGridResume* slot = nullptr;
    for (tagGridResume& s : m_resume.slots)
        if (s.bUsed && s.hGrid == grid->GetSafeHwnd()) {
            slot = &s;
            startRow = s.nRow;
            break;
        }
    // The rows this page takes, the same in every band: the bands stand one
    // under the other, so the last band's last row decides. The cut is at
    // page pixel 800, earlier where a row would run past the printed page;
    // one row at least, unless the first does not start above the cut.
    // A band takes its rows, then 10 pixels to the next band.
    auto bandTopOf = [&](int band, int count) { return firstTop + band * (count * rowHeight + 10); };
    auto lastTop = [&](int count) { return bandTopOf(bands - 1, count) + (count - 1) * rowHeight; };
    auto fits = [&](int count) {
        RECT cell{0, lastTop(count), 0, lastTop(count) + rowHeight};
        PageToDevice(cell);
        return lastTop(count) <= kGridCutPixel && cell.bottom <= m_rectDraw.bottom;
    };
    int count = rows > startRow && firstTop <= kGridCutPixel ? 1 : 0;
    while (startRow + count < rows && fits(count + 1))
        ++count;
    const int endRow = startRow + count;
    const int fixedRows = grid->GetFixedRowCount(), fixedColumns = grid->GetFixedColumnCount();
    for (int c = 0; c < columns && output; ++c) {
        const bool lastColumn = c == columns - 1;
        const int bandTop = bandTopOf(band[c], count);
        for (int r = startRow; r < endRow; ++r) {
            RECT cell{left[c], bandTop + (r - startRow) * rowHeight, left[c] + width[c],
                      bandTop + (r - startRow + 1) * rowHeight};
            PageToDevice(cell);
            RECT textRect = cell;
            textRect.right -= 10;
            if (c != 0) textRect.left += 10;
            pDC->SelectObject(r < fixedRows || c < fixedColumns ? &italic : &upright);
            pDC->DrawText(grid->GetItemText(r, c), &textRect, grid->GetItemFormat(r, c));
            if (!lastColumn) {
                pDC->MoveTo(cell.right, cell.top);
                pDC->LineTo(cell.right, cell.bottom);
            }
            if (r == fixedRows) {
                pDC->MoveTo(cell.left, cell.top);
                pDC->LineTo(cell.right, cell.top);
            }
        }
    }
    // The rows left go on from the first of them on a later page.
    if (slot) slot->bUsed = FALSE;
    if (columns > 0 && endRow < rows)
        for (tagGridResume& s : m_resume.slots)
            if (!s.bUsed) {
                s = {TRUE, endRow, grid->GetSafeHwnd()};
                break;
            }
    // The bottom of the last row reached (drawn, or the first one cut).
    const int reached = count + (endRow < rows ? 1 : 0);
    const int lastBottom = columns > 0 ? bandTopOf(bands - 1, count) + reached * rowHeight : firstTop;
    if (output) {
        pDC->SelectObject(oldFont);
        pDC->SelectObject(oldPen);
    }
    return lastBottom + rowHeight;
}
