// CMeasProtView's print job: the printable parts of the protocol, the print
// dialog, the capture of the chosen pages in printing order, and the MFC
// print steps that lay them out and draw them page by page.
#include "measprotview.h"

#include "hmp5.h"
#include "mdlgview.h"
#include "measprot.h"
#include "measprotdoc.h"
#include "mpentry.h"
#include "print/printcapture.h"
#include "print/prnmpdlgsubclass.h"

#include <afxdlgs.h>
#include <mfc/view_print.h>

#include <algorithm>
#include <iterator>

namespace mpprintjob {
namespace {

// Record type whose part BuildPrintParts remembers, so that it can later be swapped for the tables
// and graphs.
constexpr WORD kTypeBitsPerTone = 115;
// Title id of the attachment's heading page. CapturePrintJob looks for it again at the end, to
// drop a heading that no tone table follows.
constexpr UINT kTitleAttachment = 914;

// Class creators are tried before the other registered creators. The result is null when neither
// lookup knows the name. The window does not exist yet: ScanPageForPrint creates it and takes
// ownership of the page.
CMDlgView* CreateByName(const char* name, CWnd* parent, tagMpRecord* record) {
    MpCreatePageFn create = MpFindClassCreator(name);
    if (!create) create = MpFindCreator(name);
    return create ? create(parent, record, nullptr, nullptr) : nullptr;
}

// Same lookup order as CreateByName, but it returns the function itself, so a part can be listed
// now and its page built at capture, after the user has chosen.
MpCreatePageFn CreatorByName(const char* name) {
    MpCreatePageFn create = MpFindClassCreator(name);
    return create ? create : MpFindCreator(name);
}

// Records that the view shows inside container pages; printing creates the
// inner page directly.
const char* PrintCreatorFor(WORD type) {
    // A type stands in one row at most, so the order of the rows does not matter. Type 430, for
    // example, gives "CVdslSnrGraph".
    static const struct {
        const char* page;
        std::initializer_list<WORD> types;
    } kRows[] = {
        {"CVdslEx2PairResult", {343, 367, 385, 407, 408, 509, 587}},
        {"CVdslGraph", {339, 428, 429, 519}},
        {"CVdslSnrGraph", {340, 430, 431, 486, 520}},
        {"CVdslNoiseGraph", {479}},
        {"CVdslQlnGraph", {341, 432}},
        {"CVdslHlogGraph", {342, 433}},
        {"CGfastBptGraph", {436, 494}},
        {"CGfastSnrGraph", {437, 487, 495}},
        {"CGfastQlnGraph", {438, 496}},
        {"CGfastHlogGraph", {439, 497}},
        {"CADSLTrace", {36, 74, 348}},
        {"CXDSLGraphTrace", {372, 399, 472}},
    };
    for (const auto& row : kRows)
        if (std::find(row.types.begin(), row.types.end(), type) != row.types.end()) return row.page;
    // Null tells BuildPrintParts to keep the creator of the type table's row.
    return nullptr;
}

// A further page printed from the same record as its main part, under a title of its own.
struct ExtraPart {
    UINT title;
    const char* page;
};

// The order of the returned entries is the printing order after the main part: type 23 prints its
// own page, then 59369 with "CADSLRes", then 59149 with "CADSLTab". Other types get an empty
// vector.
std::vector<ExtraPart> ExtraPartsFor(WORD type) {
    static const std::initializer_list<WORD> kAdsl = {23, 25, 29, 35, 41, 63};
    static const std::initializer_list<WORD> kVodovo = {76, 87, 106, 112};
    static const std::initializer_list<WORD> kCommon = {114, 129, 134, 139, 165, 169, 192, 282,
                                                        293, 317, 366, 380, 386, 406, 512, 529};
    auto in = [type](std::initializer_list<WORD> list) {
        return std::find(list.begin(), list.end(), type) != list.end();
    };
    if (in(kAdsl)) return {{59369, "CADSLRes"}, {59149, "CADSLTab"}};
    if (in(kVodovo)) return {{60197, "CAdslVodovoRes"}, {59149, "CADSLTab"}};
    if (in(kCommon)) return {{542, "CAdslCommonRes"}};
    return {};
}

bool IsRfcSummary(WORD type) {
    return type == 357 || type == 360;
}

// These types are preselected only when a summary part stands before them in the list; see
// OnPreparePrinting.
bool IsRfcResult(WORD type) {
    static const WORD kTypes[] = {350, 351, 352, 353, 361, 362, 363, 364, 373, 401, 402, 403, 404, 446,
                                  461, 475, 503, 506, 507, 510, 524, 527, 618, 619, 620, 623, 625};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// The view's ADSL print cache handed as the record of the "Graphs" part:
// the combined graphs page reads it as its 1284-byte block.
static_assert(sizeof(tagAdslPrintCache) == 1284);
// Nothing is copied: the part points at the view's live member. The block has no record header, so
// its type and length fields must not be read through this pointer.
tagMpRecord* AsRecord(tagAdslPrintCache& cache) {
    return reinterpret_cast<tagMpRecord*>(&cache);
}

// A null record gives 0, which is in none of the type lists above.
WORD TypeOf(const tagMpRecord* r) {
    return r ? WORD(r->wType & MP_TYPE_MASK) : 0;
}

// Older-layout pages printed with "all pages", by their titles.
constexpr UINT kOlderPrintTitles[] = {7021,  7022,  59306, 7183,  7027,  7023,  7024,  7025,  7026,  7315,
                                      59145, 59387, 7028,  59761, 59552, 59797, 59436, 59564, 59148, 59369,
                                      59149, 59338, 59575, 59583, 59853, 59654, 59677, 59868, 59696, 59525};

// The trailing separator is kept so that a file name can be appended directly: for
// "C:\Tools\mp.exe" the last separator is at index 8 and Left(9) gives "C:\Tools\". With no
// separator the index is -1 and the result is empty.
CString ProgramDirectory() {
    WCHAR program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    CString dir(program);
    const int slash = std::max(dir.ReverseFind(u'\\'), dir.ReverseFind(u'/'));
    return dir.Left(slash + 1);
}

} // namespace
} // namespace mpprintjob

// Rebuilds the list from the container's records: the type table decides order and titles, some
// types add further pages, and what remains in the work list becomes warnings. The list stays
// empty without a container or when the document holds an m_pProtocol, which CaptureOlderProtocol
// prints instead. Parts keep pointers to the records, not copies, so the container must outlive
// the job.
void CMeasProtView::BuildPrintParts() {
    using namespace mpprintjob;
    m_vecPrintParts.clear();
    CMeasProtDoc* doc = GetDocument();
    CHmp5* c = doc ? doc->m_pContainer : nullptr;
    if (!c || doc->m_pProtocol) return;
    std::vector<tagMpRecord*> work;
    for (BYTE* p = c->NextRecord(nullptr); p; p = c->NextRecord(p)) {
        auto* record = reinterpret_cast<tagMpRecord*>(p);
        if (TypeOf(record) == MP_OVERVIEW_TYPE) {
            // The first 6 bytes are the record header and wLength counts them: a length of 20
            // leaves 14 bytes of overview. The test against 6 also keeps the subtraction from
            // wrapping in a WORD.
            m_pOverview = record->wLength > 6 ? p + 6 : nullptr;
            m_nOverviewLength = record->wLength > 6 ? static_cast<WORD>(record->wLength - 6) : 0;
        }
        work.push_back(record);
    }
    int counter = 1; // the numbers of unnumbered pairs count from 1, as their tabs
    // Positions in m_vecPrintParts, -1 until such a part is seen. If a type comes more than once
    // the last one counts, and the earlier ones stay ordinary parts.
    int bitsPart = -1, snrPart = -1;
    tagMpRecord *bitsRecord = nullptr, *snrRecord = nullptr;
    MpWalkTypeTable(work, c, [&](const tagMpTypeEntry& row, tagMpRecord* r) {
        const WORD line = r->wLength >= 6 ? r->wLine : 0;
        if (c->GetVersion() == 6 && m_pOverview && line != 0 && IsLineHidden(line)) return;
        if (row.nTitle == MP_TITLE_HEADER) return;
        if ((row.dwType & MP_TYPE_MASK) == MP_INTEROP_TYPE && g_nMPSWOptions == 0) return;
        const WORD type = TypeOf(r);
        tagPrintPart part;
        part.nTitleId = row.nTitle;
        part.nGroup = static_cast<BYTE>(row.nGroup);
        part.pRecord = r;
        part.pfnCreate = row.pfnCreate;
        // The inner page replaces the row's creator only if it is registered; otherwise the
        // container page itself is printed.
        if (const char* inner = PrintCreatorFor(type))
            if (MpCreatePageFn create = CreatorByName(inner)) part.pfnCreate = create;
        GetPartTitle(part.strTitle, row.nTitle, &counter, r, part.nGroup, -1);
        if (type == kTypeBitsPerTone) {
            bitsPart = static_cast<int>(m_vecPrintParts.size());
            bitsRecord = r;
        }
        if (type == 91 || type == 121) {
            snrPart = static_cast<int>(m_vecPrintParts.size());
            snrRecord = r;
        }
        m_vecPrintParts.push_back(part);
        for (const ExtraPart& extra : ExtraPartsFor(type)) {
            MpCreatePageFn create = CreatorByName(extra.page);
            if (!create) continue; // a family that is not built adds nothing
            // The copy keeps record and group; title and creator change. The null counter below
            // means an extra page cannot use up one of the pair numbers.
            tagPrintPart more = part;
            more.nTitleId = extra.title;
            more.pfnCreate = create;
            GetPartTitle(more.strTitle, extra.title, nullptr, r, more.nGroup, -1);
            m_vecPrintParts.push_back(more);
        }
        // One frame-loss page per sub-result.
        size_t bodySize = 0;
        const BYTE* body = MpRecordBody(r, c->GetVersion(), &bodySize);
        const int bodyLength = static_cast<int>(bodySize);
        // A first of -1 keeps the loop from running for other types.
        int first = -1, count = 0;
        // Here the count is in byte 0 and numbering starts at 1: a count of 3 adds pages 1 and 2.
        // The types below keep the count in byte 1 and start at 0, so 3 adds pages 0, 1 and 2. The
        // index never goes above 7.
        if (type == 337 && bodyLength > 0) first = 1, count = body[0];
        if ((type == 353 || type == 364 || type == 404 || type == 507 || type == 620) && bodyLength > 1)
            first = 0, count = body[1];
        for (int i = first; first >= 0 && i < std::min(count, 8); ++i) {
            CStringA name;
            name.Format("CRfc2544FrameLoss%d", i);
            MpCreatePageFn create = MpFindCreator(name);
            if (!create) continue;
            tagPrintPart more = part;
            more.pfnCreate = create;
            GetPartTitle(more.strTitle, part.nTitleId, nullptr, r, more.nGroup, i);
            m_vecPrintParts.push_back(more);
        }
    });
    // Bits and SNR per tone print as the two tables and the combined graphs.
    if (bitsPart >= 0 && snrPart >= 0) {
        MpCreatePageFn bits = CreatorByName("CBitsTab"), snr = CreatorByName("CSnmTab"),
                       graphs = CreatorByName("CGraphs");
        // All three pages are needed for the swap; if one has no creator, both parts stay as the
        // walk left them.
        if (bits && snr && graphs) {
            // This must be a copy, because the erasures below move or destroy the element it is
            // taken from.
            const tagPrintPart base = m_vecPrintParts[static_cast<size_t>(bitsPart)];
            // The higher position goes first, so that the lower one is still valid for the second
            // erasure.
            m_vecPrintParts.erase(m_vecPrintParts.begin() + std::max(bitsPart, snrPart));
            m_vecPrintParts.erase(m_vecPrintParts.begin() + std::min(bitsPart, snrPart));
            // Where the bits part stood, after both erasures. With bits at 5 and SNR at 3, one
            // earlier part is gone and the place is 4; with bits at 3 and SNR at 5 it stays 3.
            const size_t at = static_cast<size_t>(bitsPart < snrPart ? bitsPart : bitsPart - 1);
            // The title is built from r while the page gets shown. They differ for the graphs,
            // whose block has no header to build a title from.
            auto triple = [&](UINT title, MpCreatePageFn create, tagMpRecord* r, tagMpRecord* shown) {
                tagPrintPart p = base;
                p.nTitleId = title;
                p.pfnCreate = create;
                p.pRecord = shown;
                GetPartTitle(p.strTitle, title, nullptr, r, p.nGroup, -1);
                return p;
            };
            // The graphs page reads the view's combined bits and SNR block,
            // as the line-result group hands it its own.
            const tagPrintPart parts[] = {triple(515, bits, bitsRecord, bitsRecord),
                                          triple(61678, snr, snrRecord, snrRecord),
                                          triple(514, graphs, bitsRecord, AsRecord(m_adslPrint))};
            m_vecPrintParts.insert(m_vecPrintParts.begin() + static_cast<std::ptrdiff_t>(at),
                                   std::begin(parts), std::end(parts));
        }
    }
    // Records that no row takes print as warnings.
    const MpCreatePageFn diagnostic = MpFindCreator("CMPDiagnosticDlg");
    // If the diagnostic page is not registered the creator is null, and CapturePart adds an empty
    // list for the part.
    for (tagMpRecord* r : work) {
        tagPrintPart part;
        part.nTitleId = MP_TITLE_WARNING;
        part.pRecord = r;
        part.pfnCreate = diagnostic;
        GetPartTitle(part.strTitle, MP_TITLE_WARNING, nullptr, r, MP_GROUP_OWN_TAB, -1);
        m_vecPrintParts.push_back(part);
    }
}

// The parts must be listed before the dialog shows them, and the pages captured after it, when the
// choice is known. Returning FALSE makes MFC cancel the job.
BOOL CMeasProtView::OnPreparePrinting(CPrintInfo* pInfo) {
    using namespace mpprintjob;
    CMeasProtDoc* doc = GetDocument();
    if (!pInfo || !doc) return FALSE;
    BuildPrintParts();
    // RFC 2544: the summary and the results after it are chosen at first.
    bool rfc = false;
    // The list order matters: once a summary such as 357 is met, rfc stays set, so a 351 after it
    // is selected and a 351 before it is not.
    for (tagPrintPart& part : m_vecPrintParts) {
        // The combined block is no container record and has no type.
        const WORD type = part.pRecord == AsRecord(m_adslPrint) ? 0 : TypeOf(part.pRecord);
        if (IsRfcSummary(type)) rfc = true;
        if (IsRfcSummary(type) || (rfc && IsRfcResult(type))) part.bSelected = 1;
    }
    // The page count is not known until OnBeginPrinting has paginated, so a page range cannot be
    // offered here. The selection choice is enabled, and preset when RFC 2544 parts were chosen.
    pInfo->m_pPD->m_pd.Flags |= PD_NOPAGENUMS;
    pInfo->m_pPD->m_pd.Flags &= ~PD_NOSELECTION;
    if (rfc) pInfo->m_pPD->m_pd.Flags |= PD_SELECTION;
    m_bPrintAttachment = FALSE;
    // Direct printing and preview show no dialog, so the flags set above decide what is captured
    // and no attachment is printed.
    if (pInfo->m_bDirect || pInfo->m_bPreview) {
        if (!DoPreparePrinting(pInfo)) return FALSE;
    } else {
        CPrintDialog* pd = pInfo->m_pPD;
        pd->m_pParentWnd = this;
        if (CPrnMPDlgSubclass::DoPrintDialog(pd, m_vecPrintParts, m_bPrintAttachment) != IDOK) return FALSE;
        // The layout in OnBeginPrinting needs a device context, so one is created from the chosen
        // printer if the dialog has not supplied it.
        if (!pd->GetPrinterDC() && !pd->CreatePrinterDC()) return FALSE;
    }

    // Stays switched for the whole capture and is set back below; a return added in between would
    // have to set it back too.
    SetResourceModule(TRUE);
    // Clears what an earlier job may have left. The lists go first because their objects refer to
    // windows of the kept pages.
    m_printLists.RemoveAll();
    m_printPages.clear();
    const BOOL selection = pInfo->m_pPD->PrintSelection();
    if (doc->m_pProtocol)
        CaptureOlderProtocol(selection);
    else
        CapturePrintJob(selection);
    SetResourceModule(FALSE);
    return TRUE;
}

// Captures the part's page and then its sub-pages, in table order. The mode decides which controls
// are taken: the page without its tone tables, or the tone tables alone.
void CMeasProtView::CapturePart(const tagPrintPart& part, int mode) {
    using namespace mpprintjob;
    if (!part.pfnCreate) {
        ScanPageForPrint(nullptr, -1, part.nTitleId, part.strTitle); // an empty list: prints nothing
        return;
    }
    ScanPageForPrint(part.pfnCreate(this, part.pRecord, nullptr, nullptr), mode, part.nTitleId,
                     part.strTitle);
    // Sub-pages of the line-pair and VDSL parts.
    struct Sub {
        // Matched against the part's title id: a part with title 922 prints its own page, then
        // "Common", then "Result".
        UINT owner;
        const char* page;
        UINT title;
        // Null means that the sub-page carries the text of the part's own title.
        LPCWSTR fixedTitle;
    };
    static const Sub kSubs[] = {
        {7537, "CShdslExRes", 60410, nullptr},  {7537, "CShdslExEoc", 60413, nullptr},
        {61700, "CVdslCommon", 698, nullptr},   {61700, "CVdsl02", 699, nullptr},
        {922, "CVdslCommon09", 698, u"Common"}, {922, "CVdsl02", 699, u"Result"},
    };
    for (const Sub& sub : kSubs) {
        if (sub.owner != part.nTitleId) continue;
        CMDlgView* page = CreateByName(sub.page, this, part.pRecord);
        if (!page) continue;
        page->m_pRecord = part.pRecord;
        // The tail is compared because ScanPageForPrint's result cannot tell whether a list was
        // added: it can return FALSE with or without one. Without the comparison, the flag could
        // land on the list of the page before.
        const CPrintList* before = m_printLists.GetTail();
        ScanPageForPrint(page, mode, sub.title, sub.fixedTitle ? CString(sub.fixedTitle) : part.strTitle);
        if (CPrintList* list = m_printLists.GetTail(); list && list != before) list->m_bContinuesPart = true;
    }
}

// The order of the calls is the order on paper: the view's own window, the chosen parts, the sign
// page, then the attachment. The parts are captured a second time for the attachment, since the
// first pass refuses the tone tables and the second takes nothing else.
void CMeasProtView::CapturePrintJob(BOOL selection) {
    using namespace mpprintjob;
    ScanPageForPrint(nullptr, MP_CAPTURE_PAGE, 0, CString());
    for (const tagPrintPart& part : m_vecPrintParts)
        if (part.nTitleId != MP_TITLE_HEADER && (!selection || part.bSelected))
            CapturePart(part, MP_CAPTURE_PAGE);
    ScanPageForPrint(CreateByName("CSignDlg", this, nullptr), MP_CAPTURE_PAGE, 0, CString());
    if (!m_bPrintAttachment) return;
    ScanPageForPrint(CreateByName("CAttachmentDlg", this, nullptr), MP_CAPTURE_PAGE, kTitleAttachment,
                     CString());
    for (const tagPrintPart& part : m_vecPrintParts)
        if (part.nTitleId != MP_TITLE_HEADER && (!selection || part.bSelected))
            CapturePart(part, MP_CAPTURE_TONE_TABLES);
    // An attachment with nothing in it is not printed.
    auto& lists = m_printLists.m_lists;
    // Searches from the end for the last list with any height. Parts without tone tables leave
    // lists of zero height, which are passed over; if the search stops at the attachment's
    // heading, no table follows it.
    auto last = std::find_if(lists.rbegin(), lists.rend(), [](const std::unique_ptr<CPrintList>& l) {
        return l->m_rectExtent.bottom != l->m_rectExtent.top;
    });
    // The base of a reverse iterator lies one past its element, so next() is needed to erase the
    // heading itself: for a heading at index 3, last.base() is 4 and next(last).base() is 3.
    if (last != lists.rend() && (*last)->m_nTitleId == static_cast<int>(kTitleAttachment))
        lists.erase(std::next(last).base());
}

// A selection means the page now on screen, without the sign page. Otherwise the titles are tried
// in table order, and ScanPageForPrint drops pages that have no data in the protocol.
void CMeasProtView::CaptureOlderProtocol(BOOL selection) {
    using namespace mpprintjob;
    ScanPageForPrint(nullptr, MP_CAPTURE_PAGE, 0, CString());
    if (selection) {
        if (m_pPage) ScanPageForPrint(m_pPage, MP_CAPTURE_PAGE, 0, CString());
        return;
    }
    for (UINT title : kOlderPrintTitles)
        if (CMDlgView* page = CreateOlderPage(title))
            ScanPageForPrint(page, MP_CAPTURE_PAGE, title, CString());
    ScanPageForPrint(CreateByName("CSignDlg", this, nullptr), MP_CAPTURE_PAGE, 0, CString());
}

// Captures one page into a new list at the tail. A null page stands for the view's own window.
// FALSE does not mean that no list was added: a negative mode or a failed window creation leaves
// an empty one.
BOOL CMeasProtView::ScanPageForPrint(CMDlgView* page, int mode, UINT titleId, const CString& title) {
    // Takes over each page handed in except the one on screen, which belongs to the view and must
    // survive the capture.
    std::unique_ptr<CMDlgView> owned(page && page != m_pPage ? page : nullptr);
    CMeasProtDoc* doc = GetDocument();
    // Comes before the list is added, so a page without data leaves no trace in the job.
    if (owned && doc && doc->m_pProtocol && !owned->HasData(doc->m_pProtocol)) return FALSE;
    auto list = std::make_unique<CPrintList>();
    list->m_nTitleId = static_cast<int>(titleId);
    list->m_strTitle = title;
    CPrintList& filled = *m_printLists.AddTail(std::move(list));
    if (mode < 0) return FALSE;
    CWnd* window = page ? static_cast<CWnd*>(page) : this;
    if (owned) {
        // The data is set before Create, so that it is in place when the window comes up. The
        // container is used only if the page does not take the protocol.
        BOOL taken = owned->SetMeasureProtocol(doc ? doc->m_pProtocol : nullptr);
        if (!taken) owned->SetContainer(doc ? doc->m_pContainer : nullptr);
        if (!owned->Create(owned->m_nTemplateId, this)) return FALSE;
    }
    const MpCaptureResult result = MpCapturePage(window, mode, filled);
    // Grids and graphs are drawn later through their window handles, so their page must live until
    // OnEndPrinting. A page with text alone can be destroyed here, because its text was copied
    // into the list.
    if (owned && (result.bGrid || result.bKeepAlive)) m_printPages.push_back(std::move(owned));
    return result.bCaptured;
}

// MFC calls this once the device context exists. The lists are laid out here, so that the page
// count is known before the first OnPrint.
void CMeasProtView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    using namespace mpprintjob;
    if (!pDC || !pInfo) return;
    m_printer.m_rectDraw = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    m_printer.BeginJob(pDC);
    m_printer.AdjustPrintArea(pDC, m_printer.m_rectDraw);
    pInfo->m_rectDraw = m_printer.m_rectDraw;
    m_printer.m_hLogoPlace = m_wndLogo.GetSafeHwnd();
    m_printer.m_strLogoFile = ProgramDirectory() + u"MP_Logo_Print.bmp";
    // Saving and restoring the context keeps the mapping mode and text colour from leaking out.
    // MM_TEXT makes one unit one device pixel, so the layout is measured in the units the pages
    // are drawn in on paper.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetTextColor(RGB(0, 0, 0));
    const int pages = m_printer.Paginate(pDC, m_printLists);
    pDC->RestoreDC(saved);
    pInfo->SetMinPage(1);
    // Ends the print loop and limits paging in the preview.
    pInfo->SetMaxPage(static_cast<UINT>(pages));
    pInfo->m_pPD->m_pd.nFromPage = 1;
    pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(pages);
}

// Called once for each page, and draws from the captured lists without going back to the records.
void CMeasProtView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo) return;
    // The page's area as the print loop or the preview gives it; the
    // preview maps the paper onto its window, so only paper keeps the text
    // mapping mode.
    CRect draw(pInfo->m_rectDraw);
    // Works on a copy, so pInfo's rectangle stays as MFC set it and the adjustment is not applied
    // twice.
    m_printer.AdjustPrintArea(pDC, draw);
    m_printer.m_rectDraw = draw;
    const int saved = pDC->SaveDC();
    if (!pInfo->m_bPreview) pDC->SetMapMode(MM_TEXT);
    pDC->SetTextColor(RGB(0, 0, 0));
    m_printer.PrintPage(pDC, m_printLists, static_cast<int>(pInfo->m_nCurPage));
    // Runs before the customer and ident strings are read, so that anything it stores in them
    // reaches this page's footer.
    CommitHeader();
    MpFooterTexts footer;
    CMeasProtDoc* doc = GetDocument();
    footer.strDocTitle = doc ? doc->GetTitle() : CString();
    footer.strCustomer = m_astrCustomer[0];
    int build = 0;
    GetHostFileVersion(&footer.nMajor, &footer.nMinor, &build);
    footer.strIdent = m_strIdent;
    m_printer.PrintFooter(pDC, footer, static_cast<int>(pInfo->m_nCurPage));
    pDC->RestoreDC(saved);
}

// Releases the pages kept alive for their grids and graphs; the lists that hold their window
// handles go first.
void CMeasProtView::OnEndPrinting(CDC*, CPrintInfo*) {
    m_printer.EndJob();
    m_printLists.RemoveAll();
    m_printPages.clear();
}
