// CMpPrinter: the division of print lists into printed pages, the drawing
// of one page and the footer.
#include "printrender.h"

#include "graph_scaling.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace printpaginate {
namespace {

// Index of the object at which the list crosses the page height.
size_t CrossingObject(const CPrintList& list, double scale, int pageHeight) {
    int depth = 0;
    for (size_t i = 0; i < list.m_objects.size(); ++i) {
        const CPrintObject& o = *list.m_objects[i];
        if (o.m_nType == MP_PRINT_GRID)
            depth += o.m_nPrintedHeight;
        else
            depth = TruncCoord(o.m_rect.bottom * scale);
        if (depth >= pageHeight) return i;
    }
    return list.m_objects.size() - 1;
}

std::unique_ptr<CPrintObject> MovedCopy(const CPrintObject& o, int up) {
    auto copy = std::make_unique<CPrintObject>(o);
    copy->m_rect.top -= up;
    copy->m_rect.bottom -= up;
    return copy;
}

} // namespace
} // namespace printpaginate

int CMpPrinter::OpeningHeight(const CPrintList& list) const {
    int deepest = 0;
    for (const auto& o : list.m_objects) {
        if (o->m_bTitle) continue;
        // A grid: its heading and a few rows.
        if (o->m_nType == MP_PRINT_GRID)
            return std::max(deepest, TruncCoord(o->m_rect.top * m_dPrintScale) + 5 * std::abs(m_nBaseFontHeight));
        deepest = std::max(deepest, TruncCoord(o->m_rect.bottom * m_dPrintScale));
    }
    return deepest;
}

using namespace printpaginate;

int CMpPrinter::SplitList(CListOfPrintList& lists, size_t index, int top, int pageHeight, int* page) {
    CPrintList& source = *lists.m_lists[index];
    if (source.m_objects.empty() || pageHeight <= 0) return 0;
    // The list starts `top` units down its first page.
    const int room = std::max(0, pageHeight - top);
    const size_t crossing = CrossingObject(source, m_dPrintScale, room);
    const int crossingRemaining = source.m_objects[crossing]->m_nPrintedHeight - room;
    size_t next = crossing;
    int inserted = 0;
    while (m_nPrintY > pageHeight) {
        ++*page;
        m_nPrintY -= pageHeight;
        auto part = std::make_unique<CPrintList>();
        part->m_nPage = *page;
        int up = 0, lowest = 0;
        for (size_t i = next; i < source.m_objects.size(); ++i) {
            const CPrintObject& o = *source.m_objects[i];
            if (i == next) up = o.m_rect.top;
            part->m_objects.push_back(MovedCopy(o, up));
            const CPrintObject& copy = *part->m_objects.back();
            lowest = std::max(lowest, static_cast<int>(copy.m_rect.bottom));
            next = i + 1;
            const int remaining = part->m_objects.size() == 1 ? crossingRemaining : o.m_nPrintedHeight;
            if (o.m_nType == MP_PRINT_GRID &&
                TruncCoord(copy.m_rect.top * m_dPrintScale) + remaining > pageHeight) {
                next = i; // the grid goes on in the next part
                break;
            }
        }
        // The part keeps the width of the page it came from, so that a
        // split page prints at one scale.
        part->m_rectExtent = RECT{source.m_rectExtent.left, 0, source.m_rectExtent.right, lowest};
        lists.m_lists.insert(lists.m_lists.begin() + static_cast<std::ptrdiff_t>(index) + 1 + inserted,
                             std::move(part));
        ++inserted;
    }
    source.m_objects.erase(source.m_objects.begin() + static_cast<std::ptrdiff_t>(crossing) + 1,
                           source.m_objects.end());
    return inserted;
}

int CMpPrinter::Paginate(CDC* pDC, CListOfPrintList& lists) {
    const int pageHeight = m_rectDraw.bottom;
    m_nPrintY = 0;
    int page = 1;
    m_resume = MpGridResumeSlots{};
    // The page and text of the title printed last, for the sub-pages of a part.
    int titlePage = 0;
    CString title;
    bool inAttachment = false;
    for (size_t i = 0; i < lists.m_lists.size(); ++i) {
        CPrintList& list = *lists.m_lists[i];
        const int before = m_nPrintY;
        const int height = PrintList(pDC, list, TRUE);
        m_nPrintY += height;
        // A list that does not fit below the lists before it starts a new
        // page when it fits on one, or when not even its opening (what lies
        // above its first grid, and that grid's first rows) fits here; a
        // taller list begins where it is and goes on over the next pages. A list at the top of a page stays there (no empty page).
        // The attachment's tone tables (the second moved up beside the
        // first) carry their rows over from the top of a page only: they
        // keep to pages of their own.
        if (list.m_nTitleId == kMpAttachmentTitleId) inAttachment = true;
        const bool fitsAlone = height <= pageHeight || inAttachment;
        const bool openingFits = before + OpeningHeight(list) <= pageHeight;
        const bool newPage = (m_nPrintY >= pageHeight && before > 0 && (fitsAlone || !openingFits)) ||
                             (list.m_nTitleId == kMpAttachmentTitleId && (before > 0 || i > 0));
        if (newPage) {
            ++page;
            m_nPrintY = height;
        }
        list.m_nPage = page;
        if (list.m_bContinuesPart && page == titlePage && list.m_strTitle == title) list.RemoveTitle();
        if (list.HasTitle()) {
            titlePage = page;
            title = list.m_strTitle;
        }
        if (m_nPrintY > pageHeight)
            i += static_cast<size_t>(SplitList(lists, i, m_nPrintY - height, pageHeight, &page));
    }
    m_nPrintY = 0;
    m_resumeAtPage.clear();
    m_resumeAtPage[1] = MpGridResumeSlots{};
    return AddGridPages(pDC, lists, page);
}

int CMpPrinter::AddGridPages(CDC* pDC, CListOfPrintList& lists, int pages) {
    // A grid whose rows do not all fit on the pages measured for it goes on
    // on pages of its own, until its last row is printed.
    std::map<HWND, int> reached; // per grid: the row it went on from last time
    for (;;) {
        m_bNoOutput = true;
        PrintPage(pDC, lists, pages);
        m_bNoOutput = false;
        const MpGridResumeSlots after = m_resume;
        const tagGridResume* open = nullptr;
        for (const tagGridResume& s : after.slots)
            if (s.bUsed) open = &s;
        if (!open) break;
        auto known = reached.find(open->hGrid);
        if (known != reached.end() && open->nRow <= known->second) break; // no row fits on a page
        reached[open->hGrid] = open->nRow;
        // The rows left go on a page of their own right after the grid's
        // last part; the lists after it move one page on.
        size_t at = lists.m_lists.size();
        const CPrintObject* grid = nullptr;
        for (size_t i = 0; i < lists.m_lists.size(); ++i)
            for (auto& o : lists.m_lists[i]->m_objects)
                if (o->m_nType == MP_PRINT_GRID && o->m_window.hWnd == open->hGrid) {
                    grid = o.get();
                    at = i;
                }
        if (!grid) break;
        const CPrintList& from = *lists.m_lists[at];
        const int page = from.m_nPage + 1;
        auto part = std::make_unique<CPrintList>();
        part->m_nPage = page;
        part->m_objects.push_back(MovedCopy(*grid, grid->m_rect.top));
        part->m_rectExtent =
            RECT{from.m_rectExtent.left, 0, from.m_rectExtent.right, part->m_objects[0]->m_rect.bottom};
        for (size_t i = at + 1; i < lists.m_lists.size(); ++i)
            lists.m_lists[i]->m_nPage = std::max(lists.m_lists[i]->m_nPage + 1, page);
        lists.m_lists.insert(lists.m_lists.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(part));
        ++pages;
        // States cached for the pages from the grid's on are no longer valid.
        m_resumeAtPage.erase(m_resumeAtPage.upper_bound(from.m_nPage), m_resumeAtPage.end());
    }
    return pages;
}

void CMpPrinter::DrawPageLists(CDC* pDC, CListOfPrintList& lists, int page) {
    m_nPrintY = 0;
    for (auto& list : lists.m_lists)
        if (list->m_nPage == page) m_nPrintY += PrintList(pDC, *list, FALSE);
}

void CMpPrinter::PrintPage(CDC* pDC, CListOfPrintList& lists, int page) {
    // The grids that go on from earlier pages: replay the pages between the
    // last known state and this page without drawing.
    auto known = m_resumeAtPage.upper_bound(page);
    if (known == m_resumeAtPage.begin()) return;
    --known;
    m_resume = known->second;
    const bool quiet = m_bNoOutput;
    m_bNoOutput = true;
    for (int p = known->first; p < page; ++p) {
        DrawPageLists(pDC, lists, p);
        m_resumeAtPage[p + 1] = m_resume;
    }
    m_bNoOutput = quiet;
    DrawPageLists(pDC, lists, page);
    m_resumeAtPage[page + 1] = m_resume;
}

LOGFONTW CMpPrinter::FooterFont() const {
    LOGFONTW lf = m_logFont;
    lf.lfHeight = TruncCoord(m_nBaseFontHeight * 0.8);
    lf.lfWeight = 300;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    return lf;
}

int CMpPrinter::FooterLineHeight(CDC* pDC) const {
    const LOGFONTW lf = FooterFont();
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    const int h = GetPrintLineHeight(pDC);
    pDC->SelectObject(old);
    return h;
}

void CMpPrinter::PrintFooter(CDC* pDC, const MpFooterTexts& texts, int page) {
    // The band is one line of the footer's own font, so that its texts are
    // whole on paper whatever font the page left in the context.
    const int h = FooterLineHeight(pDC);
    CRect line(200, m_rectDraw.bottom + h, m_rectDraw.right, m_rectDraw.bottom + 2 * h);
    const LOGFONTW lf = FooterFont();
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    CString number;
    number.Format(u"%d", page);
    pDC->DrawText(MpFooterLeftText(texts), &line, DT_LEFT | DT_SINGLELINE);
    pDC->DrawText(number, &line, DT_CENTER | DT_SINGLELINE);
    pDC->DrawText(texts.strIdent, &line, DT_RIGHT | DT_SINGLELINE);
    pDC->SelectObject(old);
}
