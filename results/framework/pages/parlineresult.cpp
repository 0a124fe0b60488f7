/*
 * Builds the tabs of a line-result group, adds companion pages behind the entries that call for
 * them, and swaps the bits and SNR pages for two tables and a graph once both records have come.
 * OnInitDialog walks the entries in order, remembers the bits and SNR records with their tab
 * positions, and makes the entry pages' windows after the walk. It then fills the graph record
 * before the graph page that points at it is made. Tabs and page array change together, so one
 * index serves both. Cursor keys reach the active page through a step function looked up by page
 * class.
 */
#include "hmp5.h"
#include "mpcursorsteps.h"
#include "mppageresource.h"
#include "mppaircontainers.h"
#include "mptitles.h"
#include "parcontainers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr WORD kBitsType = 115;
constexpr size_t kBitsFirst = 4; // body offset of the 256 bits bytes
constexpr const char* kGraphsClass = "CGraphs";

bool IsTypeOneOf(WORD type, std::initializer_list<WORD> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Strips the bits outside the type mask; a null record gives 0, which matches none of the types
// tested here.
WORD RecordTypeOf(const tagMpRecord* record) {
    return record ? WORD(record->wType & MP_TYPE_MASK) : 0;
}

// The record's body and its length by the container's version.
const BYTE* Body(const CHmp5* container, const tagMpRecord* record, size_t* length) {
    // Without a container the body is located as in a version 6 protocol.
    return MpRecordBody(record, container ? container->GetVersion() : 6, length);
}

// Copies count body bytes from first on into dest, zeros where the body
// ends early.
void CopyBody(BYTE* dest, const BYTE* body, size_t length, size_t first, size_t count) {
    // With a body of 100 bytes, first 4 and count 256, 96 bytes are copied and the last 160 stay
    // zero.
    std::memset(dest, 0, count);
    if (body && first < length) std::memcpy(dest, body + first, std::min(count, length - first));
}

bool IsCommonResultType(WORD type) {
    return IsTypeOneOf(type,
                       {114, 129, 134, 139, 165, 169, 192, 282, 293, 317, 366, 380, 386, 406, 512, 529});
}

} // namespace

IMPLEMENT_DYNCREATE(CParLineResult, CMpTabContainer)

CParLineResult::CParLineResult(CWnd* pParent) : CMpTabContainer(IDD, pParent) {}

CParLineResult::~CParLineResult() {
    // The pages must go before this object's members do: the graph page's record pointer points
    // into m_graphRecord, and the base destructor would run too late for that.
    DeletePages();
    MpReleaseLinePairSlots(m_pCreateContainer);
}

// Adds the tab only; the caller must put the page into m_arrPages at the same index.
void CParLineResult::InsertContainerTab(CMDlgView* page, const CString& title, int position) {
    if (position == -1) position = m_wndTabs.GetItemCount();
    m_wndTabs.InsertItem(TCIF_TEXT | TCIF_PARAM, position, title, 0, reinterpret_cast<LPARAM>(page));
}

// Call this once per entry, in entry order: a title whose record gives no number takes the running
// one and advances it. A negative number means the title is shown as loaded, otherwise the loaded
// text is the format for the number.
CString CParLineResult::EntryTitle(const tagMpDlgArray& entry) {
    const CString format = MpLoadTitle(entry.nTitle);
    const int number = MpPairTabNumber(entry.nTitle, entry.pRecord, m_pContainer, m_nNextPairNo);
    if (number < 0) return format;
    CString title;
    title.Format(format, number);
    return title;
}

void CParLineResult::AddCompanion(const char* pageClass, tagMpRecord* record, UINT title) {
    const MpCreatePageFn create = MpFindClassCreator(pageClass);
    CMDlgView* page = create ? create(this, record, nullptr, nullptr) : nullptr;
    // An unbound class or a creator without a page for the record adds nothing, neither page nor
    // tab.
    if (!page) return;
    m_arrPages.Add(page);
    CreatePage(page);
    InsertContainerTab(page, MpLoadTitle(title), -1);
}

void CParLineResult::AddCompanionPages(tagMpRecord* record) {
    const WORD type = RecordTypeOf(record);
    if (IsTypeOneOf(type, {23, 25, 29, 35, 41, 63})) {
        AddCompanion("CADSLRes", record, IDS_MP_ADSL_RESULTS);
        AddCompanion("CADSLTab", record, IDS_MP_ADSL_BITS_TONE);
    } else if (IsTypeOneOf(type, {76, 87, 106, 112})) {
        AddCompanion("CAdslVodovoRes", record, IDS_MP_VODOVO_RESULTS);
        AddCompanion("CADSLTab", record, IDS_MP_ADSL_BITS_TONE);
    } else if (IsCommonResultType(type)) {
        AddCompanion("CAdslCommonRes", record, IDS_MP_COMMON_RESULT);
        // The last common result of the group wins: after types 114 and 129 the graph takes its
        // line mode from 129. This holds even if no companion page was made.
        m_pCommonResult = record;
    }
}

BOOL CParLineResult::OnInitDialog() {
    CMpTabContainer::OnInitDialog();
    std::vector<CMDlgView*> late;
    std::vector<CMDlgView*> entryPages;
    if (const MpGroupPages* entries = Entries())
        for (size_t i = 0; i < entries->size(); ++i) {
            const tagMpDlgArray& entry = (*entries)[i];
            CMDlgView* page =
                entry.pfnCreate ? entry.pfnCreate(this, entry.pRecord, m_pCreateContainer, nullptr) : nullptr;
            // Null pages are kept too, so that entryPages[i] belongs to entry i; Remembered::entry
            // relies on that.
            entryPages.push_back(page);
            if (page && std::find(late.begin(), late.end(), page) == late.end()) late.push_back(page);
            // Made even when the entry gets no tab, since it may use up a running pair number.
            const CString title = EntryTitle(entry);
            // Read before the entry's page and companions are added, so it is the index where the
            // page goes.
            const int position = int(m_arrPages.GetSize());
            if (page && !IsOwnPage(page)) {
                InsertContainerTab(page, title, -1);
                m_arrPages.Add(page);
            }
            const WORD type = RecordTypeOf(entry.pRecord);
            if (type == 91 || type == 121)
                m_snr = {entry.pRecord, i, position};
            else if (type == kBitsType)
                m_bits = {entry.pRecord, i, position};
            AddCompanionPages(entry.pRecord);
        }
    // The entry pages the tables and the graph replace are deleted unshown:
    // their windows are never made.
    const std::vector<CMDlgView*> replaced = ReplacedEntryPages(entryPages);
    for (CMDlgView* page : late)
        if (std::find(replaced.begin(), replaced.end(), page) == replaced.end()) CreatePage(page);
    // The graph record is filled first because the graph page receives its address; it is filled
    // even when the tables are not bound.
    if (m_bits.record && m_snr.record) {
        FillGraphRecord();
        ReplaceBitsAndSnrPages(entryPages);
    }
    ShowSelectedTab();
    UpdateData(FALSE);
    return TRUE;
}

void CParLineResult::FillGraphRecord() {
    size_t length = 0;
    if (m_pCommonResult) {
        const BYTE* body = Body(m_pContainer, m_pCommonResult, &length);
        if (length >= 1) m_graphRecord.nLineMode = body[0];
    }
    const BYTE* bits = Body(m_pContainer, m_bits.record, &length);
    CopyBody(m_graphRecord.abBitsInfo, bits, length, 2, sizeof m_graphRecord.abBitsInfo);
    CopyBody(m_graphRecord.abBits, bits, length, kBitsFirst, sizeof m_graphRecord.abBits);
    const BYTE* snr = Body(m_pContainer, m_snr.record, &length);
    // The SNR bytes start at body byte 2 in type 91 and at byte 3 in type 121.
    CopyBody(m_graphRecord.abSnr, snr, length, RecordTypeOf(m_snr.record) == 91 ? 2 : 3,
             sizeof m_graphRecord.abSnr);
    m_graphRecord.bBuilt = 1;
}

bool CParLineResult::AdslTablesBound() {
    return MpFindClassCreator("CBitsTab") && MpFindClassCreator("CSnmTab") &&
           MpFindClassCreator(kGraphsClass);
}

// Called once before the windows are made and again for the replacement. Both calls must see the
// same page array, or a page would be skipped in the first and kept in the second.
std::vector<CMDlgView*> CParLineResult::ReplacedEntryPages(const std::vector<CMDlgView*>& entryPages) const {
    std::vector<CMDlgView*> replaced;
    if (!m_bits.record || !m_snr.record || !AdslTablesBound()) return replaced;
    // The pages the bits and SNR entries made go, unless another entry
    // shows the same page.
    for (const Remembered* gone : {&m_snr, &m_bits}) {
        CMDlgView* page = entryPages[gone->entry];
        if (page && std::count(entryPages.begin(), entryPages.end(), page) == 1 && IsOwnPage(page))
            replaced.push_back(page);
    }
    return replaced;
}

void CParLineResult::ReplaceBitsAndSnrPages(const std::vector<CMDlgView*>& entryPages) {
    if (!AdslTablesBound()) return; // the ADSL family is not bound
    const MpCreatePageFn bitsTable = MpFindClassCreator("CBitsTab");
    const MpCreatePageFn snrTable = MpFindClassCreator("CSnmTab");
    const MpCreatePageFn graphs = MpFindClassCreator(kGraphsClass);
    int position = m_bits.position;
    for (CMDlgView* page : ReplacedEntryPages(entryPages)) {
        for (INT_PTR i = 0; i < m_arrPages.GetSize(); ++i) {
            if (m_arrPages[i] != page) continue;
            // A page removed in front of the insertion point shifts it left. With SNR at tab 1 and
            // bits at tab 2, removing SNR gives position 1, where the bits page now stands;
            // removing that one leaves 1.
            if (i < position) --position;
            m_arrPages.RemoveAt(i);
            m_wndTabs.DeleteItem(int(i));
            delete page;
            break;
        }
    }
    position = std::clamp(position, 0, int(m_arrPages.GetSize()));
    const struct {
        MpCreatePageFn create;
        tagMpRecord* record;
        UINT title;
    } replacements[] = {
        {bitsTable, m_bits.record, IDS_MP_BITS_TONE},
        {snrTable, m_snr.record, IDS_MP_SNR_TONE},
        // The graph page's record is the combined bits and SNR record.
        {graphs, reinterpret_cast<tagMpRecord*>(&m_graphRecord), IDS_MP_GRAPHS},
    };
    for (const auto& r : replacements) {
        CMDlgView* page = r.create(this, r.record, nullptr, nullptr);
        if (!page) continue;
        CreatePage(page);
        InsertContainerTab(page, MpLoadTitle(r.title), position);
        // The position advances only for a page that was made, so a missing one leaves no gap
        // between the others.
        m_arrPages.InsertAt(position++, page);
    }
}

WORD CParLineResult::GetCurrentRecordType() {
    const int sel = m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetCurSel() : -1;
    if (sel < 0 || sel >= m_arrPages.GetSize()) return 0;
    const CMDlgView* page = m_arrPages[sel];
    // The graph page's record is the combined one, whose first bytes are no record type and must
    // not be read as such.
    if (!page || page->m_pRecord == reinterpret_cast<tagMpRecord*>(&m_graphRecord)) return 0;
    return page->m_pRecord ? page->m_pRecord->wType : 0;
}

void CParLineResult::StepCursor(int direction) {
    CMDlgView* page = m_pActivePage;
    if (!page) return; // no tab selected yet
    const char* pageClass = nullptr;
    // The graph page is known by its class name, because its record has no type to look up.
    if (std::strcmp(page->GetRuntimeClass()->m_lpszClassName, kGraphsClass) == 0)
        pageClass = kGraphsClass;
    else if (page->m_pRecord)
        pageClass = MpCursorPageClassOfType(RecordTypeOf(page->m_pRecord));
    if (MpCursorStepFn step = MpFindPageCursorStep(pageClass)) step(page, direction);
}

void CParLineResult::StepCursorLeft() {
    StepCursor(-1);
}

void CParLineResult::StepCursorRight() {
    StepCursor(+1);
}

BOOL CParLineResult::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) &&
        ::GetAsyncKeyState(VK_CONTROL) != 0) {
        StepCursor(pMsg->wParam == VK_LEFT ? -1 : +1);
        return TRUE;
    }
    return CMpTabContainer::PreTranslateMessage(pMsg);
}

namespace {

// The view steps the cursor of the line-result container its group tab shows.
void StepLineResultCursor(CMDlgView* page, int direction) {
    // A page of another class is left alone.
    if (auto* container = dynamic_cast<CParLineResult*>(page))
        direction < 0 ? container->StepCursorLeft() : container->StepCursorRight();
}

} // namespace

MP_PAGE_CLASS(CParLineResult, MpCreatePage<CParLineResult>, nullptr, nullptr);
// The comma expression lets the registration run as part of a static's initialization.
static const bool g_lineResultCursorStep = (MpRegisterGroupCursorStep(1, StepLineResultCursor), true);
