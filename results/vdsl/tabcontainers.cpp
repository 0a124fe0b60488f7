/*
 * Runs two tabbed containers on lists of pages that the framework fills from outside. Dialog
 * initialisation walks the list, takes the pages it does not own yet, adds their tabs and creates
 * their windows. Global tables tie a container to its list, and it reaches the list only while its
 * cell still points to it; the destructors therefore adopt leftover pages first and free the cell
 * afterwards. Ctrl with an arrow key drives the shown page's cursor in the line pair container and
 * is dropped in the trace container.
 */
#include "tabcontainers.h"

#include "hmp5.h"
#include "measprotview.h"
#include "pages/mpcursorsteps.h"
#include "mptitles.h"
#include "vdslresource.h"

#include <initializer_list>

namespace {

// 0 stands for no page or no record; the type lists below do not hold it, so it leads to no step
// class.
WORD PageRecordType(const CMDlgView* page) {
    return page && page->m_pRecord ? WORD(page->m_pRecord->wType) : 0;
}

bool TypeOneOf(WORD type, std::initializer_list<WORD> types) {
    for (WORD t : types)
        if (t == type) return true;
    return false;
}

// The page class whose cursor step serves the shown page: one step per kind
// for the VDSL and the G.fast page of that kind.
const char* StepClassOfType(WORD type) {
    if (TypeOneOf(type, {339, 428, 429, 519, 436, 494})) return "CVdslGraph";
    if (TypeOneOf(type, {340, 430, 431, 486, 520, 437, 487, 495})) return "CGfastSnrGraph";
    if (TypeOneOf(type, {341, 432, 438, 496})) return "CVdslQlnGraph";
    if (TypeOneOf(type, {342, 433, 439, 497})) return "CGfastHlogGraph";
    if (type == 479) return "CVdslNoiseGraph";
    return nullptr;
}

// A record's pair cell and protocol slot, or false when it has none.
bool LinePairCell(const CMDlgView& container, int* pair, int* slot) {
    *pair = MpLinePairOf(container.m_pRecord);
    *slot = MpFindLinePairSlot(container.m_pCreateContainer);
    // Both indexes are checked before the table is read; a cell that now holds another container
    // also gives false.
    return *pair >= 0 && *slot >= 0 && g_apLinePairContainer[*pair][*slot] == &container;
}

bool IsCtrlArrow(const MSG* msg) {
    // Only the key-down message matches, so the release of the arrow goes the normal way.
    return msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) &&
           ::GetAsyncKeyState(VK_CONTROL) != 0;
}

// The CSV of a record inside a container is the export of its page's class.
BOOL ExportByClass(const char* pageClass, const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                   int* toneCount) {
    MpCsvExportFn csv = MpFindClassCsv(pageClass);
    // A page class without a CSV export reports success with nothing written, as a null record
    // does in the two callers below.
    return csv ? csv(target, record, container, toneCount) : TRUE;
}

BOOL ExportLinePairCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return record ? ExportByClass(MpLinePairPageClass(record->wType), target, record, container, toneCount)
                  : TRUE;
}

BOOL ExportTraceCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return record ? ExportByClass(MpTracePageClass(record->wType), target, record, container, toneCount)
                  : TRUE;
}

} // namespace

IMPLEMENT_DYNAMIC(CXdslTabContainer, CMpTabContainer)

BEGIN_MESSAGE_MAP(CXdslTabContainer, CMpTabContainer)
ON_NOTIFY(TCN_SELCHANGE, IDC_VDSL_TABS, OnSelChangeTabs)
END_MESSAGE_MAP()

CXdslTabContainer::CXdslTabContainer(CWnd* pParent) : CMpTabContainer(IDD_VDSL_TAB_CONTAINER, pParent) {}

void CXdslTabContainer::DoDataExchange(CDataExchange* pDX) {
    // Calls CMDlgView directly, past CMpTabContainer, and binds the tab control to this dialog's
    // own id.
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_TABS, m_wndTabs);
}

CString CXdslTabContainer::EntryTitle(const TABCTRL_DLG_TYPE& entry) {
    return MpLoadTitle(entry.nTitle);
}

// Pages already taken by OnInitDialog are passed over, so a page has one place in m_arrPages
// whether or not the dialog was ever initialised.
void CXdslTabContainer::AdoptEntries() {
    CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* entries = EntryList();
    if (!entries) return;
    for (INT_PTR i = 0; i < entries->GetSize(); ++i) {
        CMDlgView* page = (*entries)[i].pPage;
        if (page && !IsOwnPage(page)) m_arrPages.Add(page);
    }
    entries->RemoveAll();
}

BOOL CXdslTabContainer::OnInitDialog() {
    CMDlgView::OnInitDialog();
    if (CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* entries = EntryList())
        for (INT_PTR i = 0; i < entries->GetSize(); ++i) {
            const TABCTRL_DLG_TYPE entry = (*entries)[i];
            // The page is owned before its tab and window exist, so a later AdoptEntries does not
            // take it again.
            if (!entry.pPage || IsOwnPage(entry.pPage)) continue;
            m_arrPages.Add(entry.pPage);
            CMeasProtView::AddContainerTab(m_wndTabs, entry.pPage, EntryTitle(entry));
            CreatePage(entry.pPage);
        }
    // The tabs have to exist before one of them can be shown.
    ShowSelectedTab();
    UpdateData(FALSE);
    return TRUE;
}

// ---- line pair container ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVdslEx2, CXdslTabContainer)

CVdslEx2::CVdslEx2(CWnd* pParent) : CXdslTabContainer(pParent) {}

// LinePairCell and AdoptEntries both look the container up in its cell, so the cell is cleared
// last; clearing it first would hide the list and leave unadopted pages without an owner. The
// adoption has to run in this destructor, because in the base class destructor the override of
// EntryList is already gone.
CVdslEx2::~CVdslEx2() {
    int pair = 0, slot = 0;
    const bool ours = LinePairCell(*this, &pair, &slot);
    AdoptEntries();
    if (ours) g_apLinePairContainer[pair][slot] = nullptr;
}

CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* CVdslEx2::EntryList() {
    int pair = 0, slot = 0;
    return LinePairCell(*this, &pair, &slot) ? &g_aLinePairTabs[pair][slot] : nullptr;
}

WORD CVdslEx2::GetShownPageType() const {
    return PageRecordType(m_pActivePage);
}

// Picks the step function by the record type of the shown page, so one function can serve pages of
// several types; without a shown page nothing happens.
void CVdslEx2::StepCursor(int direction) {
    if (!m_pActivePage) return;
    if (MpCursorStepFn step = MpFindPageCursorStep(StepClassOfType(GetShownPageType())))
        step(m_pActivePage, direction);
}

void CVdslEx2::StepCursorLeft() {
    StepCursor(-1);
}

void CVdslEx2::StepCursorRight() {
    StepCursor(+1);
}

BOOL CVdslEx2::PreTranslateMessage(MSG* pMsg) {
    if (IsCtrlArrow(pMsg)) {
        StepCursor(pMsg->wParam == VK_LEFT ? -1 : +1);
        return TRUE;
    }
    return CMpTabContainer::PreTranslateMessage(pMsg);
}

// ---- trace container ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTraceEx, CXdslTabContainer)

CTraceEx::CTraceEx(CWnd* pParent) : CXdslTabContainer(pParent) {}

// A container that does not hold the slot must not release it. The check runs before AdoptEntries
// and the release after it, because EntryList finds the list through the slot.
CTraceEx::~CTraceEx() {
    const int slot = MpFindTraceSlot(m_pCreateContainer);
    const bool ours = slot >= 0 && g_apTraceContainer[slot] == this;
    AdoptEntries();
    if (ours) MpReleaseTraceSlots(m_pCreateContainer);
}

CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* CTraceEx::EntryList() {
    const int slot = MpFindTraceSlot(m_pCreateContainer);
    return slot >= 0 && g_apTraceContainer[slot] == this ? &g_aTraceTabs[slot] : nullptr;
}

CString CTraceEx::EntryTitle(const TABCTRL_DLG_TYPE& entry) {
    // The pair titles take their number from the page's record: the text
    // trace from body byte 0, the graphic trace from byte 1.
    size_t byte = 0;
    if (entry.nTitle == IDS_VDSL_GRAPHIC_PAIR)
        byte = 1;
    else if (entry.nTitle != IDS_VDSL_TEXT_PAIR)
        return CXdslTabContainer::EntryTitle(entry);
    size_t length = 0;
    const BYTE* body = MpRecordBody(entry.pPage ? entry.pPage->m_pRecord : nullptr,
                                    m_pContainer ? m_pContainer->GetVersion() : 6, &length);
    CString title;
    // The stored pair number counts from 0, so a byte of 2 gives pair 3. A missing or too short
    // body gives 1.
    title.Format(MpLoadTitle(entry.nTitle), body && byte < length ? body[byte] + 1 : 1);
    return title;
}

BOOL CTraceEx::PreTranslateMessage(MSG* pMsg) {
    // TRUE keeps the message from being dispatched, so the tab control does not see the arrow.
    if (IsCtrlArrow(pMsg)) return TRUE;
    return CMpTabContainer::PreTranslateMessage(pMsg);
}

// The containers have no CSV layout of their own; their exports pass the record on to the class of
// its page.
MP_PAGE_CLASS(CVdslEx2, CreateLinePairPage, MpPlainFilter, ExportLinePairCsv);
MP_NAMED_CREATOR("CVdslEx2", MpCreatePage<CVdslEx2>);
MP_PAGE_CLASS(CTraceEx, CreateTracePage, MpPlainFilter, ExportTraceCsv);
MP_NAMED_CREATOR("CTraceEx", MpCreatePage<CTraceEx>);
