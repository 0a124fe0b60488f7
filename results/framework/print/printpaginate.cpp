// CMpPrinter: the division of print lists into printed pages, the drawing
// of one page and the footer.
#include "printrender.h"

#include "graph_scaling.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace printpaginate {
namespace {

// A bound on the printed pages of one list: shapes no page can hold end
// there instead of looping.
constexpr int kMaxPagesPerList = 10000;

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
            return std::max(deepest,
                            TruncCoord(o->m_rect.top * m_dPrintScale) + 5 * std::abs(m_nBaseFontHeight));
        deepest = std::max(deepest, TruncCoord(o->m_rect.bottom * m_dPrintScale));
    }
    return deepest;
}

int CMpPrinter::LayOut(CDC* pDC, CPrintList& list, int top, std::vector<MpPlacedObject>* placed) {
    m_nPrintY = top;
    m_pPlaced = placed;
    const bool quiet = m_bNoOutput;
    m_bNoOutput = true;
    const int height = PrintList(pDC, list, FALSE);
    m_bNoOutput = quiet;
    m_pPlaced = nullptr;
    return height;
}

std::unique_ptr<CPrintList> CMpPrinter::SplitAt(CPrintList& list, const std::vector<MpPlacedObject>& placed,
                                                size_t cut) {
    using namespace printpaginate;
    // What goes on: the object at the cut (a grid also stays for the rows
    // it printed here), then every later object that did not print whole
    // here; objects beside the cut's object that printed whole stay.
    auto rest = std::make_unique<CPrintList>();
    const CPrintObject& at = *list.m_objects[cut];
    const int up = at.m_rect.top;
    std::vector<std::unique_ptr<CPrintObject>> kept;
    for (size_t j = 0; j < list.m_objects.size(); ++j) {
        std::unique_ptr<CPrintObject>& o = list.m_objects[j];
        const bool whole = j < placed.size() && placed[j].Whole(m_rectDraw.bottom);
        if (j < cut || (j > cut && whole && o->m_rect.top < at.m_rect.bottom)) {
            kept.push_back(std::move(o));
        } else if (j == cut && placed[j].cut) {
            rest->m_objects.push_back(MovedCopy(*o, up));
            kept.push_back(std::move(o));
        } else {
            rest->m_objects.push_back(MovedCopy(*o, up));
        }
    }
    list.m_objects = std::move(kept);
    // The part keeps the width of the page it came from, so that a split
    // page prints at one scale.
    int lowest = 0;
    for (const auto& o : rest->m_objects)
        lowest = std::max(lowest, static_cast<int>(o->m_rect.bottom));
    rest->m_rectExtent = RECT{list.m_rectExtent.left, 0, list.m_rectExtent.right, lowest};
    return rest;
}

int CMpPrinter::Paginate(CDC* pDC, CListOfPrintList& lists) {
    using namespace printpaginate;
    // Each list is laid out where it prints, as printing lays it out: a
    // grid's rows end where the page does and go on at the top of the next
    // page, and what follows it moves with it. So every row and object
    // prints once, on the page the division gives it.
    const int room = m_rectDraw.bottom - kPrintTopMargin;
    std::vector<std::unique_ptr<CPrintList>> pending = std::move(lists.m_lists);
    lists.m_lists.clear();
    m_resume = MpGridResumeSlots{};
    m_resumeAtPage.clear();
    m_resumeAtPage[1] = m_resume;
    int page = 1, top = 0;
    auto nextPage = [&] {
        ++page;
        top = 0;
        m_resumeAtPage[page] = m_resume;
    };
    // The page and text of the title printed last, for the sub-pages of a part.
    int titlePage = 0;
    CString title;
    for (std::unique_ptr<CPrintList>& list : pending) {
        const int height = PrintList(pDC, *list, TRUE);
        const MpGridResumeSlots before = m_resume;
        std::vector<MpPlacedObject> placed;
        const int here = LayOut(pDC, *list, top, &placed);
        const MpGridResumeSlots after = m_resume;
        m_resume = before;
        const bool fitsHere =
            top + here <= room && std::all_of(placed.begin(), placed.end(), [&](const MpPlacedObject& p) {
                return p.Whole(m_rectDraw.bottom);
            });
        // A list that does not fit below the lists before it starts a new
        // page when it fits on one, or when not even its opening (what lies
        // above its first grid, and that grid's first rows) fits here; a
        // taller list begins where it is and goes on over the next pages.
        // The attachment heading always starts a page.
        const bool attachment = list->m_nTitleId == kMpAttachmentTitleId;
        const int laidOutPage = page;
        if ((top > 0 && !fitsHere && (height <= room || top + OpeningHeight(*list) > room)) ||
            (attachment && (top > 0 || !lists.m_lists.empty())))
            nextPage();
        bool laidOut = page == laidOutPage;
        if (list->m_bContinuesPart && page == titlePage && list->m_strTitle == title && list->RemoveTitle())
            laidOut = false;
        if (list->HasTitle()) {
            titlePage = page;
            title = list->m_strTitle;
        }
        // Laid out part by part: each part is what fits on its page.
        std::unique_ptr<CPrintList> part = std::move(list);
        for (int parts = 0;; ++parts) {
            const MpGridResumeSlots start = m_resume;
            // A list that stays where it was laid out above, unchanged, keeps
            // that layout for its first part.
            int used = here;
            if (parts == 0 && laidOut) {
                m_resume = after;
            } else {
                placed.clear();
                used = LayOut(pDC, *part, top, &placed);
            }
            size_t cut = placed.size();
            for (size_t j = 0; j < placed.size() && cut == placed.size(); ++j)
                if (!placed[j].Whole(m_rectDraw.bottom)) cut = j;
            // What no page holds prints where it stands.
            if (cut == 0 && !placed.empty() && !placed[0].cut && top == 0)
                cut = placed.size() > 1 ? 1 : placed.size();
            if (cut == placed.size() || parts >= kMaxPagesPerList) {
                part->m_nPage = page;
                top += used;
                lists.m_lists.push_back(std::move(part));
                break;
            }
            m_resume = start;
            std::unique_ptr<CPrintList> rest = SplitAt(*part, placed, cut);
            if (!part->m_objects.empty()) {
                part->m_nPage = page;
                LayOut(pDC, *part, top, nullptr); // the grids' rows printed here
                lists.m_lists.push_back(std::move(part));
            }
            nextPage();
            part = std::move(rest);
        }
    }
    m_nPrintY = 0;
    return page;
}

void CMpPrinter::DrawPageLists(CDC* pDC, CListOfPrintList& lists, int page) {
    m_nPrintY = 0;
    for (auto& list : lists.m_lists)
        if (list->m_nPage == page) m_nPrintY += PrintList(pDC, *list, FALSE);
}

void CMpPrinter::PrintPage(CDC* pDC, CListOfPrintList& lists, int page) {
    // The grids that go on from earlier pages start from the state the
    // division found for this page, so pages print alike in any order.
    auto known = m_resumeAtPage.find(page);
    m_resume = known != m_resumeAtPage.end() ? known->second : MpGridResumeSlots{};
    DrawPageLists(pDC, lists, page);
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
