#include "printrender.h"

#include "graph_scaling.h"
#include "printfit.h"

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
#include <cmath>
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

// An object of a list as printed so far: its bottom as captured and as
// printed, in page pixels.
struct FlowedObject {
    int capturedBottom, bottom;
};

// How far an object moves down (up, when negative) from where it was
// captured: it keeps its gap to the lowest object above it and stays below
// every object above it. Objects with nothing above them stay.
int FlowShift(const CRect& captured, const std::vector<FlowedObject>& above) {
    const FlowedObject* nearest = nullptr;
    int floor = 0;
    for (const FlowedObject& o : above) {
        if (o.capturedBottom > captured.top) continue;
        if (!nearest || o.capturedBottom >= nearest->capturedBottom) nearest = &o;
        floor = std::max(floor, o.bottom);
    }
    if (!nearest) return 0;
    const int top = std::max(nearest->bottom + (captured.top - nearest->capturedBottom), floor);
    return top - captured.top;
}

// How far right a text object may reach (page pixels) where it is wider
// than its box: up to the nearest object that starts right of it on its
// lines, inside a frame around it, and not past the page's right edge.
int RoomRightOf(const CPrintList& list, const CPrintObject& text) {
    const CRect t(text.m_rect);
    int room = list.m_rectExtent.right;
    for (const auto& o : list.m_objects) {
        if (o.get() == &text) continue;
        const CRect r(o->m_rect);
        if (r.top >= t.bottom || r.bottom <= t.top) continue;
        if (r.left > t.left)
            room = std::min(room, static_cast<int>(r.left) - 1);
        else if (o->m_nType == MP_PRINT_GROUPBOX && r.right >= t.right)
            room = std::min(room, static_cast<int>(r.right) - 2);
    }
    return std::max(room, static_cast<int>(t.right));
}

} // namespace
} // namespace printrender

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
    using namespace printrender;
    rect.left = TruncCoord(rect.left * m_dPrintScale) + kLeftMargin;
    rect.right = TruncCoord(rect.right * m_dPrintScale) + kLeftMargin;
    rect.top = m_nPrintY + kPrintTopMargin + TruncCoord(rect.top * m_dPrintScale);
    rect.bottom = m_nPrintY + kPrintTopMargin + TruncCoord(rect.bottom * m_dPrintScale);
}

int CMpPrinter::GetPrintLineHeight(CDC* pDC) {
    return pDC->GetTextExtent(CString(u"Wg")).cy;
}

double CMpPrinter::MinFontScale(CDC* pDC) const {
    LOGFONTW lf{};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    const double height = std::abs(lf.lfHeight ? lf.lfHeight : m_nBaseFontHeight);
    return height > 0 ? kMinPrintPoints * std::abs(m_nBaseFontHeight) / m_nRefPointSize / height : 1.0;
}

void CMpPrinter::AdjustPrintArea(CDC* pDC, CRect& draw) {
    using namespace printrender;
    draw.left += pDC->GetDeviceCaps(PHYSICALOFFSETX) + kLeftMargin;
    draw.bottom -= kPrintTopMargin + pDC->GetDeviceCaps(PHYSICALOFFSETY) + FooterLineHeight(pDC);
}

LOGFONTW CMpPrinter::FontOf(const CPrintObject& object) const {
    LOGFONTW lf = m_logFont;
    lf.lfWeight = (object.m_nFlags & MP_PRINT_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (object.m_nFlags & MP_PRINT_ITALIC) ? 1 : 0;
    lf.lfUnderline = (object.m_nFlags & MP_PRINT_UNDERLINE) ? 1 : 0;
    if (object.m_nPointSize)
        lf.lfHeight = TruncCoord(static_cast<float>(object.m_nPointSize) /
                                 static_cast<float>(m_nRefPointSize) * static_cast<float>(m_nBaseFontHeight));
    return lf;
}

int CMpPrinter::PrintList(CDC* pDC, CPrintList& list, BOOL measure) {
    using namespace printrender;
    if (list.IsEmpty()) return 0;
    list.SortByTop();
    const int extentWidth = list.m_rectExtent.right - list.m_rectExtent.left;
    if (extentWidth == 0) return 0;
    m_dPrintScale = static_cast<double>(m_rectDraw.right - m_rectDraw.left) / extentWidth;
    // Where the objects went: each keeps its gap to the lowest object above
    // it and reaches over none of the objects above it, so a grid that
    // prints taller or shorter than the page shows it moves what lies below
    // it, and nothing beside it.
    std::vector<FlowedObject> flowed;
    flowed.reserve(list.m_objects.size());
    // A group box grows with what it holds: its frame is drawn once all
    // objects are placed, as low as its lowest object needs.
    struct PlacedGroup {
        size_t index, placed;
        CRect position;
    };
    std::vector<PlacedGroup> groups;
    int lowestBottom = 0;
    for (size_t i = 0; i < list.m_objects.size(); ++i) {
        CPrintObject& object = *list.m_objects[i];
        FontScope font(pDC, FontOf(object));
        CRect position(object.m_rect);
        position.OffsetRect(0, FlowShift(position, flowed));
        int bottom = position.bottom;
        const bool group = object.m_nType == MP_PRINT_GROUPBOX;
        const int roomRight = object.m_nType == MP_PRINT_TEXT ? RoomRightOf(list, object) : 0;
        if (!group) DrawObject(pDC, object, position, measure, &bottom, roomRight);
        if (m_pPlaced) {
            RECT device{0, position.top, 0, bottom};
            PageToDevice(device);
            bool cut = false;
            for (const tagGridResume& s : m_resume.slots)
                cut = cut || (object.m_nType == MP_PRINT_GRID && s.bUsed && s.hGrid == object.m_window.hWnd);
            m_pPlaced->push_back({static_cast<int>(device.bottom), object.m_nType == MP_PRINT_GRID, cut});
        }
        if (group) groups.push_back({i, m_pPlaced ? m_pPlaced->size() - 1 : 0, position});
        lowestBottom = std::max(lowestBottom, bottom);
        flowed.push_back({static_cast<int>(object.m_rect.bottom), bottom});
        // The groups that hold it keep their room below it.
        const CRect captured(object.m_rect);
        for (PlacedGroup& g : groups) {
            const CRect frame(list.m_objects[g.index]->m_rect);
            if (g.index == i || captured.left < frame.left || captured.right > frame.right ||
                captured.top < frame.top || captured.bottom > frame.bottom)
                continue;
            const int needed = bottom + (frame.bottom - captured.bottom);
            if (needed <= g.position.bottom) continue;
            g.position.bottom = needed;
            flowed[g.index].bottom = needed;
            lowestBottom = std::max(lowestBottom, needed);
            if (m_pPlaced) {
                RECT device{0, g.position.top, 0, needed};
                PageToDevice(device);
                (*m_pPlaced)[g.placed].bottom = static_cast<int>(device.bottom);
            }
        }
    }
    for (const PlacedGroup& g : groups) {
        FontScope font(pDC, FontOf(*list.m_objects[g.index]));
        int bottom = g.position.bottom;
        DrawObject(pDC, *list.m_objects[g.index], g.position, measure, &bottom, 0);
    }
    return TruncCoord((lowestBottom + 20) * m_dPrintScale);
}

CRect CMpPrinter::FittedText(CDC* pDC, const CString& text, const CRect& box, int roomRight, double minScale,
                             MpFittedText* fit) {
    *fit = MpFittedText{text};
    if (text.IsEmpty()) return box;
    CRect need(0, 0, 0, 0);
    pDC->DrawText(text, &need, DT_CALCRECT);
    if (need.Width() <= box.Width()) return box;
    CRect fitted = box;
    fitted.right = std::max(box.right, std::min<LONG>(roomRight, box.left + need.Width()));
    if (need.Width() <= fitted.Width()) return fitted;
    // More lines, broken at blanks and separators, at a smaller font only
    // as far as the floor.
    *fit = MpFitText(pDC, text, fitted.Width(), minScale);
    CFont smaller;
    CFont* before = nullptr;
    if (fit->scale < 1.0) {
        MpScaledFont(pDC, fit->scale, smaller);
        before = pDC->SelectObject(&smaller);
    }
    CRect wrapped(0, 0, fitted.Width(), 0);
    pDC->DrawText(fit->text, &wrapped, DT_CALCRECT);
    if (before) pDC->SelectObject(before);
    fitted.bottom += std::max(0, wrapped.Height() - need.Height());
    return fitted;
}

void CMpPrinter::DrawObject(CDC* pDC, CPrintObject& object, const CRect& pagePos, BOOL measure, int* bottom,
                            int roomRight) {
    using namespace printrender;
    const bool output = !measure && !m_bNoOutput;
    RECT device = pagePos;
    switch (object.m_nType) {
    case MP_PRINT_TEXT: {
        // A text wider than its box takes the room beside it or more lines;
        // what lies below moves down by the lines it gained.
        PageToDevice(device);
        RECT room{roomRight, 0, roomRight, 0};
        PageToDevice(room);
        MpFittedText fit;
        const CRect fitted =
            FittedText(pDC, object.m_strText, CRect(device), room.right, MinFontScale(pDC), &fit);
        const int grown = fitted.bottom - device.bottom;
        if (grown > 0 && m_dPrintScale > 0) *bottom += static_cast<int>(std::ceil(grown / m_dPrintScale));
        if (!output) break;
        RECT drawn = fitted;
        CFont smaller;
        CFont* before = nullptr;
        if (fit.scale < 1.0) {
            MpScaledFont(pDC, fit.scale, smaller);
            before = pDC->SelectObject(&smaller);
        }
        pDC->DrawText(fit.text, &drawn, 0);
        if (before) pDC->SelectObject(before);
        break;
    }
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
        // Flat ends: a key as thick as its label is high prints as a box.
        const LOGBRUSH brush{BS_SOLID, object.m_colour, 0};
        CPen pen;
        pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                      std::max(1, TruncCoord(object.m_nLineWidth * m_dPrintScale)), &brush);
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
    const int fixedRows = grid->GetFixedRowCount(), fixedColumns = grid->GetFixedColumnCount();
    GridLayout layout;
    layout.left.resize(columns);
    layout.width.resize(columns);
    layout.band.resize(columns);
    layout.bands = columns > 0 ? 1 : 0;
    // What one band holds: from the grid's left edge to 200 printer units
    // short of its right edge.
    const int room = std::max(1, TruncCoord(rect.right - 200 / m_dPrintScale) - static_cast<int>(rect.left));
    // Each cell measured in the font it prints in: headings in italics.
    LOGFONTW italicFace = lf;
    italicFace.lfItalic = 1;
    CFont italic;
    italic.CreateFontIndirect(&italicFace);
    CFont* upright = pDC->GetCurrentFont();
    std::vector<int> natural(size_t(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const bool heading = r < fixedRows || c < fixedColumns;
            if (heading) pDC->SelectObject(&italic);
            widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(grid->GetItemText(r, c)).cx));
            if (heading && upright) pDC->SelectObject(upright);
        }
        layout.width[c] = natural[size_t(c)] = TruncCoord((widest + wi.cx) / m_dPrintScale + 0.5);
    }
    // The columns that name the rows (the fixed ones, else the first) start
    // every band, where they take no more than half of it.
    int labels = columns > 1 ? std::max(fixedColumns, 1) : 0, labelWidth = 0;
    for (int c = 0; c < labels && c < columns; ++c)
        labelWidth += layout.width[c];
    if (labels >= columns || labelWidth > room / 2) labels = labelWidth = 0;
    layout.labelColumns = labels;
    int sum = 0, x = rect.left;
    for (int c = 0; c < columns; ++c) {
        // No column is wider than a band: a longer text prints smaller.
        layout.width[c] = std::min(layout.width[c], c < labels ? room : room - labelWidth);
        sum += layout.width[c];
        if (sum > room && c > 0 && c >= labels) {
            // This column starts the next band, after the row labels.
            ++layout.bands;
            x = rect.left + labelWidth;
            sum = labelWidth + layout.width[c];
        }
        layout.left[c] = x;
        layout.band[c] = layout.bands - 1;
        x += layout.width[c];
    }
    // A text wider than its column (one narrowed to a band) goes on more
    // lines, and its row grows with them.
    const int rowHeight = TruncCoord(wi.cy / m_dPrintScale + 1.0);
    std::vector<int> heights(size_t(std::max(rows, 0)), rowHeight);
    const double minScale = MinFontScale(pDC);
    for (int c = 0; c < columns; ++c) {
        if (layout.width[c] >= natural[size_t(c)]) continue;
        const int box = TruncCoord((layout.left[c] + layout.width[c]) * m_dPrintScale) -
                        TruncCoord(layout.left[c] * m_dPrintScale) - (c != 0 ? 20 : 10);
        for (int r = 0; r < rows; ++r) {
            const bool heading = r < fixedRows || c < fixedColumns;
            if (heading) pDC->SelectObject(&italic);
            const CString text = grid->GetItemText(r, c);
            if (pDC->GetTextExtent(text).cx > box) {
                MpFittedText fit = MpFitText(pDC, text, box, minScale);
                CFont smaller;
                MpScaledFont(pDC, fit.scale, smaller);
                CFont* before = pDC->SelectObject(&smaller);
                CRect need(0, 0, std::max(box, 1), 0);
                pDC->DrawText(fit.text, &need, DT_CALCRECT);
                pDC->SelectObject(before);
                heights[size_t(r)] =
                    std::max(heights[size_t(r)], TruncCoord(need.Height() / m_dPrintScale + 1.0));
                layout.fitted.emplace(std::make_pair(r, c), std::move(fit));
            }
            if (heading && upright) pDC->SelectObject(upright);
        }
    }
    layout.rowTop.assign(heights.size() + 1, 0);
    for (size_t r = 0; r < heights.size(); ++r)
        layout.rowTop[r + 1] = layout.rowTop[r] + heights[r];
    return m_gridLayouts.emplace(key, std::move(layout)).first->second;
}

int CMpPrinter::PrintGrid(CDC* pDC, CGridCtrl* grid, const RECT& rect, int* measured, BOOL measure) {
    using namespace printrender;
    const int rows = grid->GetRowCount(), columns = grid->GetColumnCount();
    const CSize wi = pDC->GetTextExtent(CString(u"Wi"));
    const int rowHeight = TruncCoord(wi.cy / m_dPrintScale + 1.0);
    const int firstTop = rect.top + rowHeight / 4;
    // Column widths, bands and row heights; measured once per grid, scale
    // and font in a job.
    const GridLayout& layout = LayoutOf(pDC, grid, rect, wi);
    const std::vector<int>& left = layout.left;
    const std::vector<int>& width = layout.width;
    const std::vector<int>& band = layout.band;
    const int bands = layout.bands;
    auto rowsHigh = [&](int from, int to) { return layout.Height(from, to); };
    if (measure) {
        *measured = (rowsHigh(0, rows) + 2 * rowHeight) * bands;
        return firstTop + *measured;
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

    int startRow = 0, startBand = 0;
    tagGridResume* slot = nullptr;
    for (tagGridResume& s : m_resume.slots)
        if (s.bUsed && s.hGrid == grid->GetSafeHwnd()) {
            slot = &s;
            startRow = s.nRow;
            startBand = s.nBand;
            break;
        }
    const int fixedRows = grid->GetFixedRowCount(), fixedColumns = grid->GetFixedColumnCount();
    // A row fits where its top is not past page pixel 800 and its bottom
    // not past the printed page.
    auto fitsAt = [&](int top, int height) {
        RECT cell{0, top, 0, top + height};
        PageToDevice(cell);
        return top <= kGridCutPixel && cell.bottom <= m_rectDraw.bottom;
    };
    auto rowFitsAt = [&](int top, int row) { return fitsAt(top, rowsHigh(row, row + 1)); };
    // Rows the page must take with a heading: the heading rows and the first
    // row under them, so that no heading stands apart from its rows.
    auto opening = [&](int from) { return from < fixedRows ? std::min(rows, fixedRows + 1) - from : 1; };
    // Rows that go on from an earlier page print under the headings again.
    auto headsOver = [&](int from) { return from > 0 && from >= fixedRows ? std::min(fixedRows, rows) : 0; };
    // Near the top of a page a grid prints what it can even when that is
    // less: a later page would not give it more room.
    RECT firstCell{0, firstTop, 0, firstTop};
    PageToDevice(firstCell);
    const bool pageTop =
        m_nPrintY == 0 && firstCell.top - kPrintTopMargin <= (m_rectDraw.bottom - kPrintTopMargin) / 4;
    std::vector<GridBlock> blocks;
    bool cut = false;
    int resumeRow = 0, resumeBand = 0;
    // Row by row: every band shows the same rows, the bands one under the
    // other, each 10 pixels under the one before; the last band's last row
    // decides how many rows the page takes.
    const int heads = headsOver(startRow);
    auto blockHigh = [&](int count) { return rowsHigh(0, heads) + rowsHigh(startRow, startRow + count); };
    auto bandTopOf = [&](int b, int count) { return firstTop + b * (blockHigh(count) + 10); };
    auto rowsFit = [&](int count) {
        const int last = startRow + count - 1;
        return fitsAt(bandTopOf(bands - 1, count) + blockHigh(count) - rowsHigh(last, last + 1),
                      rowsHigh(last, last + 1));
    };
    const int rowsLeft = rows - startRow;
    if (rowsLeft > 0 && startBand == 0 && rowsFit(std::min(rowsLeft, opening(startRow)))) {
        int count = std::min(rowsLeft, opening(startRow));
        while (count < rowsLeft && rowsFit(count + 1))
            ++count;
        for (int b = 0; b < bands; ++b)
            blocks.push_back({b, startRow, startRow + count, bandTopOf(b, count), heads});
        cut = startRow + count < rows;
        resumeRow = startRow + count;
    } else if (rowsLeft > 0) {
        // Band by band, where not even one row of every band fits (a grid
        // of many bands): each band with its rows, as many as the page
        // takes, then the rest on the next page.
        int top = firstTop;
        int b = startBand, r = startRow;
        // A band of a few rows (no more than a quarter page) stays whole.
        const bool wholeBands =
            rowsHigh(0, rows) * m_dPrintScale <= (m_rectDraw.bottom - kPrintTopMargin) / 4.0;
        while (b < bands) {
            const int need = r == 0 ? (wholeBands ? rows : opening(0)) : 1;
            const int over = headsOver(r);
            const bool nothingYet = blocks.empty();
            const int needTop = top + rowsHigh(0, over) + rowsHigh(r, r + need - 1);
            if (!rowFitsAt(needTop, r + need - 1) && !(nothingYet && pageTop)) break;
            GridBlock block{b, r, r, top, over};
            top += rowsHigh(0, over);
            while (block.to < rows && (rowFitsAt(top, block.to) || (nothingYet && block.to == r))) {
                top += rowsHigh(block.to, block.to + 1);
                ++block.to;
            }
            blocks.push_back(block);
            r = block.to;
            if (r < rows) break;
            ++b;
            r = 0;
            top += 10;
        }
        cut = b < bands;
        resumeRow = r;
        resumeBand = b;
    }
    // Cells column by column, each in the blocks of its band.
    const UINT kOneLineOnly = DT_SINGLELINE | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_END_ELLIPSIS |
                              DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    for (int c = 0; c < columns && output; ++c) {
        const bool lastColumn = c == columns - 1;
        const bool rowLabel = c < layout.labelColumns;
        for (const GridBlock& block : blocks) {
            if (block.band != band[c] && !(rowLabel && block.band > 0)) continue;
            int y = block.top;
            for (int k = 0; k < block.heads + block.to - block.from; ++k) {
                const int r = k < block.heads ? k : block.from + k - block.heads;
                const int high = rowsHigh(r, r + 1);
                RECT cellRect{left[c], y, left[c] + width[c], y + high};
                y += high;
                PageToDevice(cellRect);
                RECT textRect = cellRect;
                textRect.right -= 10;
                if (c != 0) textRect.left += 10;
                pDC->SelectObject(r < fixedRows || c < fixedColumns ? &italic : &upright);
                // Every text prints whole: one wider than its column on the
                // lines its row was laid out for.
                const UINT format = grid->GetItemFormat(r, c);
                auto fit = layout.fitted.find({r, c});
                if (fit != layout.fitted.end()) {
                    CFont smaller;
                    MpScaledFont(pDC, fit->second.scale, smaller);
                    CFont* before = pDC->SelectObject(&smaller);
                    pDC->DrawText(fit->second.text, &textRect, format & ~kOneLineOnly);
                    pDC->SelectObject(before);
                } else {
                    pDC->DrawText(grid->GetItemText(r, c), &textRect,
                                  format & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS));
                }
                if (!lastColumn) {
                    pDC->MoveTo(cellRect.right, cellRect.top);
                    pDC->LineTo(cellRect.right, cellRect.bottom);
                }
                if (r == fixedRows || (block.heads > 0 && k == block.heads)) {
                    pDC->MoveTo(cellRect.left, cellRect.top);
                    pDC->LineTo(cellRect.right, cellRect.top);
                }
            }
        }
    }
    // What is left goes on from where it stopped on a later page.
    if (slot) slot->bUsed = FALSE;
    if (columns > 0 && rowsLeft > 0 && (cut || blocks.empty()))
        for (tagGridResume& s : m_resume.slots)
            if (!s.bUsed) {
                s = blocks.empty() ? tagGridResume{TRUE, startRow, startBand, grid->GetSafeHwnd()}
                                   : tagGridResume{TRUE, resumeRow, resumeBand, grid->GetSafeHwnd()};
                break;
            }
    // The bottom of the last row reached (drawn, or the first one cut).
    int lastBottom = firstTop;
    if (!blocks.empty()) {
        const GridBlock& last = blocks.back();
        lastBottom = last.top + rowsHigh(0, last.heads) + rowsHigh(last.from, last.to) +
                     (cut && last.to < rows ? rowsHigh(last.to, last.to + 1) : 0);
    }
    if (output) {
        pDC->SelectObject(oldFont);
        pDC->SelectObject(oldPen);
    }
    return lastBottom + rowHeight;
}
