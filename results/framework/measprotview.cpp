/*
 * Shows the measurement protocol that the document holds as a form with a header, a logo and a tab
 * row, with one page on display at a time. A non-zero update hint rebuilds the tabs, first from
 * the older protocol and otherwise from the container; ShowPage then makes the page of a tab and
 * SetCurrentPage takes ownership of it and deletes its predecessor. Header texts travel both ways:
 * HeaderFromContainer and HeaderFromProtocol fill the strings and the controls, and CommitHeader
 * brings edited customer lines back before a save. Work that would destroy a page or the view from
 * within its own call, such as a rebuild or a waiting close, is posted as a message. The stored
 * customer addresses are read in the constructor and written back in the destructor.
 */
#include "measprotview.h"

#include "mppagearea.h"

#include "devtypenames.h"
#include "hmp5.h"
#include "mdlgview.h"
#include "measprot.h"
#include "measprotdoc.h"
#include "mpcsvexport.h"
#include "mpentry.h"
#include "mphost.h"
#include "mfc/file_failure.h"
#include "mppagearea.h"
#include "mpresource.h"
#include "pages/customerselection.h"
#include "pages/parcontainers.h"
#include "regstorage.h"
#include "spreadsheet.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CMeasProtView, CFormView)

namespace {

// Posted to the view by RebuildCallback: the rebuild runs once the calling
// page has returned.
constexpr UINT WM_MP_DEFERRED_REBUILD = WM_USER + 0x3A1;
// Posted when a command ended that a close of the document waited for.
constexpr UINT WM_MP_CLOSE_WAITING = WM_USER + 0x3A2;

// The map is built at the first call, so a registration that runs during static initialisation of
// another source file finds it ready.
std::map<BYTE, MpCursorStepFn>& GroupCursorSteps() {
    static std::map<BYTE, MpCursorStepFn> steps;
    return steps;
}
// Tabs of MP_GROUP_OWN_TAB share that one group value, so their step functions are found by the
// tab's title instead.
std::map<UINT, MpCursorStepFn>& TitleCursorSteps() {
    static std::map<UINT, MpCursorStepFn> steps;
    return steps;
}

// A negative count becomes 0 here; converted to size_t directly it would turn into a huge length.
CString AnsiText(const BYTE* p, int n) {
    return MpAnsiText(p, n > 0 ? size_t(n) : 0);
}

// The record's body and its length by the container's version.
const BYTE* RecordBody(const CHmp5* container, const tagMpRecord* record, int* length) {
    size_t size = 0;
    const BYTE* body = MpRecordBody(record, container->GetVersion(), &size);
    *length = static_cast<int>(size);
    return body;
}

// The message format's insert %1 (also written %1!s!) replaced by text,
// "%%" by "%"; other inserts stay as they are.
CString FormatInsert(const CString& format, const CString& text) {
    CString out;
    for (int i = 0; i < format.GetLength(); ++i) {
        // A percent sign at the very end has no partner and is copied as it is. With the text "X",
        // "%1!s! at 5%%" becomes "X at 5%", while "%12" stays "%12", because the digit after the 1
        // makes it another insert.
        if (format[i] != u'%' || i + 1 >= format.GetLength()) {
            out += format[i];
        } else if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (format[i + 1] == u'1' &&
                   (i + 2 >= format.GetLength() || format[i + 2] < u'0' || format[i + 2] > u'9')) {
            // The text is appended and not scanned again, so a percent sign inside it survives.
            out += text;
            ++i;
            if (format.Mid(i + 1, 3) == u"!s!") i += 3;
        } else {
            out += format[i];
        }
    }
    return out;
}

CString LoadDllString(UINT id) {
    // The zeroed buffer makes a string that cannot be loaded come back empty; a longer one is cut
    // to 255 characters.
    WCHAR text[256] = {};
    ::LoadStringW(MpResourceHandle(), id, text, 256);
    return text;
}

} // namespace

// A second registration for the same group replaces the first. PreTranslateMessage looks the
// function up when Ctrl with an arrow key is pressed.
void MpRegisterGroupCursorStep(BYTE group, MpCursorStepFn step) {
    GroupCursorSteps()[group] = step;
}
void MpRegisterTitleCursorStep(UINT title, MpCursorStepFn step) {
    TitleCursorSteps()[title] = step;
}

// WM_MP_CLOSE_WAITING, WM_MP_COMMIT, WM_MP_VIEW_ACTIVATED and WM_MP_GET_TOOLBAR have no entry
// here: WindowProc answers them before the map is searched.
BEGIN_MESSAGE_MAP(CMeasProtView, CFormView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_MP_NEXT_PAGE, OnNextPage)
ON_COMMAND(ID_MP_PREV_PAGE, OnPrevPage)
ON_COMMAND(ID_MP_EXPORT_CSV, OnExportCsv)
ON_CONTROL_RANGE(EN_CHANGE, IDC_MP_CUSTOMER1, IDC_MP_CUSTOMER4, OnCustomerChanged)
ON_COMMAND(IDC_MP_SELECT_CUSTOMER, OnSelectCustomer)
ON_NOTIFY(TCN_SELCHANGE, IDC_MP_TABS, OnSelchangeTab)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_MESSAGE(WM_MP_DEFERRED_REBUILD, OnDeferredRebuild)
END_MESSAGE_MAP()

CMeasProtView::CMeasProtView() : CFormView(IDD_MEASPROT_FORM) {
    RegisterGridClass(MpModuleHandle());
    ReadSettings();
}

CMeasProtView::~CMeasProtView() {
    WriteSettings();
    delete m_pPage;
    m_pPage = nullptr;
    m_bmpLogo.DeleteObject();
    m_bmpLogoMask.DeleteObject();
    m_menu.DestroyMenu();
}

// Null when no document is attached or it is of another class, so callers test the result.
CMeasProtDoc* CMeasProtView::GetDocument() const {
    return dynamic_cast<CMeasProtDoc*>(m_pDocument);
}

void CMeasProtView::ReadSettings() {
    CRegStorage reg;
    if (!reg.Open(FALSE)) return;
    DWORD show = FALSE;
    if (reg.ReadDword(u"ShowKelRSymRating", show, FALSE)) m_bShowKelRSymRating = show ? TRUE : FALSE;
    if (!reg.OpenSubKey(u"MP_Customer")) return;
    // A key without values (no address stored yet) is not asked 60 times:
    // the addresses stay empty, as stored.
    DWORD values = 0;
    if (::RegQueryInfoKeyW(reg.m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                           nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        values == 0)
        return;
    for (int entry = 0; entry < 15; ++entry)
        for (int line = 0; line < 4; ++line) {
            CString name;
            name.Format(u"%s_%d_%d", u"CustomerAddress", entry, line);
            CString value;
            if (reg.ReadString(name, value, FALSE)) m_astrCustomers[line * 15 + entry] = value;
            m_astrCustomersStored[line * 15 + entry] = m_astrCustomers[line * 15 + entry];
        }
}

void CMeasProtView::WriteSettings() {
    // Each write rewrites the settings file: only lines that changed go.
    bool changed = false;
    // 60 is 15 addresses of 4 lines. Comparing before the key is opened leaves the settings alone
    // when nothing was edited.
    for (int i = 0; i < 60; ++i)
        changed = changed || m_astrCustomers[i] != m_astrCustomersStored[i];
    if (!changed) return;
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"MP_Customer")) return;
    for (int entry = 0; entry < 15; ++entry)
        for (int line = 0; line < 4; ++line) {
            CString name;
            name.Format(u"%s_%d_%d", u"CustomerAddress", entry, line);
            const int i = line * 15 + entry;
            // The stored copy is not brought up to date here, so a second call would write the
            // same lines again.
            if (m_astrCustomers[i] != m_astrCustomersStored[i]) reg.WriteString(name, m_astrCustomers[i]);
        }
}

// The first exchange attaches the four controls as well as moving the texts, which is why OnUpdate
// calls UpdateData when the tab control has no window yet.
void CMeasProtView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP_NO_DATA, m_wndNoData);
    DDX_Control(pDX, IDC_MP_CREATED, m_wndCreated);
    DDX_Control(pDX, IDC_MP_TABS, m_wndTabs);
    DDX_Control(pDX, IDC_MP_LOGO, m_wndLogo);
    DDX_Text(pDX, IDC_MP_DEVICE, m_strDevice);
    DDX_Text(pDX, IDC_MP_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_MP_DATE, m_strDate);
    DDX_Text(pDX, IDC_MP_TIME, m_strTime);
    DDX_Text(pDX, IDC_MP_SERIAL, m_strSerial);
    // The ids of the four customer fields must be consecutive, and so must those of the installer
    // fields. The EN_CHANGE range in the message map relies on the same order.
    for (int i = 0; i < 4; ++i) {
        DDX_Text(pDX, IDC_MP_CUSTOMER1 + i, m_astrCustomer[i]);
        DDX_Text(pDX, IDC_MP_INSTALLER1 + i, m_astrInstaller[i]);
    }
}

int CMeasProtView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFormView::OnCreate(lpcs) == -1) return -1;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(IDR_MEASPROTTYPE), RT_MENU);
    // A menu that cannot be loaded does not stop the creation of the view; the main window is then
    // handed a null menu handle.
    if (HMENU menu = ::LoadMenuW(module, MAKEINTRESOURCEW(IDR_MEASPROTTYPE))) m_menu.Attach(menu);
    return 0;
}

void CMeasProtView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    ResizeParentToFit(FALSE);
    LoadLogo();
    UpdateData(FALSE);
}

void CMeasProtView::LoadLogo() {
    WCHAR program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    CString dir(program);
    // Keeps the folder with its separator. When the path has neither kind of slash, ReverseFind
    // gives -1, the length becomes 0 and the bitmap is looked for by its bare name.
    dir = dir.Left(dir.ReverseFind(u'\\') >= 0 ? dir.ReverseFind(u'\\') + 1 : dir.ReverseFind(u'/') + 1);
    auto bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, dir + u"MP_Logo.bmp", IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_LOADTRANSPARENT | LR_DEFAULTSIZE));
    // Without the file both bitmaps stay empty, and OnDraw returns before it draws anything.
    if (!bitmap) return;
    m_bmpLogo.Attach(bitmap);
    BITMAP info{};
    m_bmpLogo.GetBitmap(&info);
    // The mask has the white pixels set; those pixels of the logo go black,
    // so that the logo can be drawn transparently.
    CDC logoDC, maskDC;
    logoDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    m_bmpLogoMask.CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    CBitmap* oldLogo = logoDC.SelectObject(&m_bmpLogo);
    CBitmap* oldMask = maskDC.SelectObject(&m_bmpLogoMask);
    // A blit from colour to monochrome sets the bits whose source pixel equals the source's
    // background colour and clears the others, so white has to be the background colour for this
    // step.
    logoDC.SetBkColor(RGB(255, 255, 255));
    maskDC.BitBlt(0, 0, info.bmWidth, info.bmHeight, &logoDC, 0, 0, SRCCOPY);
    // In the blit back, set mask bits take the background colour and clear bits the text colour.
    // Black for the white areas and white for the rest makes SRCAND blacken the former and leave
    // the latter unchanged.
    logoDC.SetBkColor(RGB(0, 0, 0));
    logoDC.SetTextColor(RGB(255, 255, 255));
    logoDC.BitBlt(0, 0, info.bmWidth, info.bmHeight, &maskDC, 0, 0, SRCAND);
    // A bitmap can be selected into only one device context at a time, so both are released here
    // for OnDraw to select them later.
    logoDC.SelectObject(oldLogo);
    maskDC.SelectObject(oldMask);
}

void CMeasProtView::OnPaint() {
    // The form paints its controls; the logo goes on top.
    CFormView::OnPaint();
    // The base has already validated the update region, so another BeginPaint would get an empty
    // one and clip the logo away. A client DC is not bound to that region.
    CClientDC dc(this);
    OnDraw(&dc);
}

void CMeasProtView::OnDraw(CDC* pDC) {
    if (!pDC || !m_bmpLogo.GetSafeHandle() || !m_bmpLogoMask.GetSafeHandle() || !m_wndLogo.GetSafeHwnd())
        return;
    BITMAP info{};
    m_bmpLogo.GetBitmap(&info);
    CRect place;
    m_wndLogo.GetWindowRect(&place);
    ScreenToClient(&place);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC)) return;
    // The mask keeps the background where the logo is white; the logo,
    // black there, adds its other pixels.
    CBitmap* old = memDC.SelectObject(&m_bmpLogoMask);
    // The monochrome mask is drawn in the target's colours: clear bits as text colour, set bits as
    // background colour. SRCAND needs black and white there, whatever colours pDC came with, and
    // those are put back at the end.
    const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    pDC->BitBlt(place.left, place.top, info.bmWidth, info.bmHeight, &memDC, 0, 0, SRCAND);
    memDC.SelectObject(&m_bmpLogo);
    pDC->BitBlt(place.left, place.top, info.bmWidth, info.bmHeight, &memDC, 0, 0, SRCPAINT);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    memDC.SelectObject(old);
}

void CMeasProtView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    CWnd* main = AfxGetMainWnd();
    if (bActivate && main && main->GetSafeHwnd())
        main->SendMessage(WM_MP_VIEW_ACTIVATED, reinterpret_cast<WPARAM>(m_menu.GetSafeHmenu()), 0);
}

namespace {
// A command of the view under way, for its document.
class CommandRun {
public:
    CommandRun(CMeasProtView* view, CMeasProtDoc* doc) : view_(view), doc_(doc) {
        if (doc_) doc_->BeginCommand();
    }
    ~CommandRun() {
        // EndCommand stands before the window test because the count must go down even when the
        // window is gone; otherwise the document would wait for ever. If a command starts while a
        // context menu is still running, the count goes 1, 2, 1, 0 and only the last step can
        // post. Posting lets the handlers on the stack return before the close destroys the view.
        if (doc_ && doc_->EndCommand() && view_->GetSafeHwnd()) view_->PostMessage(WM_MP_CLOSE_WAITING);
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

private:
    CMeasProtView* view_;
    CMeasProtDoc* doc_;
};
} // namespace

BOOL CMeasProtView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // With pHandlerInfo set the framework only asks who would handle the command, and other codes
    // such as the update of menu items are no commands either. Counting is limited to commands
    // that really run.
    if (nCode != CN_COMMAND || pHandlerInfo) return CFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    CommandRun run(this, GetDocument());
    return CFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CMeasProtView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU: {
        CommandRun run(this, GetDocument());
        return CFormView::WindowProc(message, wParam, lParam);
    }
    // Another command may have begun after the message was posted, for instance while a dialog
    // pumps messages. OnCloseDocument then finds the count above zero and waits again.
    case WM_MP_CLOSE_WAITING:
        // Outside any command now: the close that waited is done.
        if (CMeasProtDoc* doc = GetDocument(); doc && doc->CloseWaits()) doc->OnCloseDocument();
        // The close may have destroyed this view, so no member may be used from here on.
        return 0;
    case WM_MP_GET_TOOLBAR:
        // wParam is an optional address that receives the module holding the toolbar; the result
        // is the toolbar's resource id.
        if (wParam) *reinterpret_cast<HINSTANCE*>(wParam) = MpResourceHandle();
        return IDR_MP_TOOLBAR;
    case WM_MP_VIEW_ACTIVATED:
        return reinterpret_cast<LRESULT>(m_menu.GetSafeHmenu());
    // The document sends this while it saves, before it builds the file image, so text still being
    // edited gets into the file. It has to be handled at once, not deferred.
    case WM_MP_COMMIT:
        CommitHeader();
        return 0;
    default:
        return CFormView::WindowProc(message, wParam, lParam);
    }
}

// The exchange reads all fields of the form, but only the customer lines go back into the protocol
// or container; the installer lines stay in the view's strings.
void CMeasProtView::CommitHeader() {
    UpdateData(TRUE);
    CMeasProtDoc* doc = GetDocument();
    if (doc && doc->m_pProtocol)
        for (int i = 0; i < 4; ++i)
            doc->m_pProtocol->m_strCustomer[i] = m_astrCustomer[i];
    if (doc && doc->m_pContainer)
        doc->m_pContainer->WriteCustomerAddress(m_astrCustomer[0], m_astrCustomer[1], m_astrCustomer[2],
                                                m_astrCustomer[3]);
}

void CMeasProtView::OnSelectCustomer() {
    // Edits still in the controls are brought into m_astrCustomer first, because the dialog is
    // given that array and UpdateData below writes it back over the fields.
    CommitHeader();
    CCustomerSelection dialog(this);
    int index = 0;
    // The switch must enclose the dialog and be undone before the early return that follows.
    SetResourceModule(TRUE);
    const int result = dialog.DoSelect(m_astrCustomers, &index, m_astrCustomer);
    SetResourceModule(FALSE);
    if (result != CCustomerSelection::kAssumed || index < 0 || index >= CCustomerSelection::kAddresses)
        return;
    // This indexing must agree with the line * 15 + entry layout that ReadSettings and
    // WriteSettings use, or lines of different addresses would be mixed.
    for (int line = 0; line < CCustomerSelection::kLines; ++line)
        m_astrCustomer[line] = m_astrCustomers[line * CCustomerSelection::kAddresses + index];
    UpdateData(FALSE);
    if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
}

void CMeasProtView::OnContextMenu(CWnd*, CPoint point) {
    // A line result that shows a record of type 74 has no context menu.
    if (auto* lineResult = dynamic_cast<CParLineResult*>(m_pPage);
        lineResult && lineResult->GetCurrentRecordType() == 74)
        return;
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd()) return;
    // Each screen coordinate travels as its low 16 bits: -5, left of the primary monitor, becomes
    // 0xFFFB, and the receiver has to sign-extend it.
    main->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                      MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

BOOL CMeasProtView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) &&
        // The Control key as it was when the key message was made.
        (::GetKeyState(VK_CONTROL) & 0x8000)) {
        const int direction = pMsg->wParam == VK_LEFT ? -1 : 1;
        const int tab = m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetCurSel() : -1;
        CMeasProtDoc* doc = GetDocument();
        // The tab index is also the index into m_aTabs, so the bounds test guards against a tab
        // row and an array of different length.
        if (doc && doc->m_pContainer && m_pPage && tab >= 0 && tab < static_cast<int>(m_aTabs.size())) {
            const tagMpDlgArray& entry = m_aTabs[tab];
            MpCursorStepFn step = nullptr;
            if (entry.nGroup == MP_GROUP_OWN_TAB) {
                auto it = TitleCursorSteps().find(entry.nTitle);
                if (it != TitleCursorSteps().end()) step = it->second;
            } else {
                auto it = GroupCursorSteps().find(entry.nGroup);
                if (it != GroupCursorSteps().end()) step = it->second;
            }
            if (step) step(m_pPage, direction);
        }
        // The key is consumed even when no step function is registered, so the control with the
        // focus does not act on it too.
        return TRUE;
    }
    return CFormView::PreTranslateMessage(pMsg);
}

void CMeasProtView::OnUpdate(CView*, LPARAM lHint, CObject*) {
    // The framework's initial update comes with hint 0 and must not build anything. The document
    // sends 1 once a protocol is there, and OnDeferredRebuild sends 2.
    if (lHint == 0) return;
    CMeasProtDoc* doc = GetDocument();
    if (!doc || !GetSafeHwnd()) return;
    // A document opened from a file updates its views before their initial
    // update: the controls are attached here then.
    if (!m_wndTabs.GetSafeHwnd()) UpdateData(FALSE);
    // An older protocol takes precedence; the container is tried only when that rebuild reports
    // FALSE, which also covers a document that holds just a container.
    BOOL built = RebuildFromProtocol(doc->m_pProtocol);
    if (!built) built = RebuildFromContainer(doc->m_pContainer, lHint);
    if (!built) {
        // With nothing to show, the child windows are hidden one by one, a page left over
        // included, and then the one control for this state is made visible again.
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
            child->ShowWindow(SW_HIDE);
        m_wndCreated.ShowWindow(SW_SHOW);
        return;
    }
    m_wndCreated.ShowWindow(SW_HIDE);
    ShowPage(0);
}

BOOL CMeasProtView::ShowPage(int tab) {
    CMeasProtDoc* doc = GetDocument();
    if (!doc) return FALSE;
    if (doc->m_pContainer && !doc->m_pProtocol) {
        if (tab < 0 || tab >= static_cast<int>(m_aTabs.size())) return FALSE;
        tagMpDlgArray& entry = m_aTabs[tab];
        MpGroupSlot slot = nullptr;
        // Tabs with the same group and index get the address of the same entry, so their pages can
        // share what is kept there. A tab of its own gets a null slot.
        if (entry.nGroup != MP_GROUP_OWN_TAB) slot = &m_aGroupPages[{entry.nGroup, entry.nIndex}];
        CMDlgView* page =
            entry.pfnCreate ? entry.pfnCreate(this, entry.pRecord, doc->m_pContainer, slot) : nullptr;
        // A null page is passed on as well: SetCurrentPage then removes the old page and returns
        // FALSE.
        return SetCurrentPage(page);
    }
    // Older layout: the tab's item data is the title that names the page.
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!m_wndTabs.GetSafeHwnd() || !m_wndTabs.GetItem(tab, &item)) return FALSE;
    CMDlgView* page = CreateOlderPage(static_cast<UINT>(item.lParam));
    SetCurrentPage(page);
    return page != nullptr;
}

BOOL CMeasProtView::SetCurrentPage(CMDlgView* page) {
    // The view owns its page, and the old one goes before the new one is tried. If the new page
    // fails, it is deleted too and m_pPage ends as null, so no stale page is left behind.
    delete m_pPage;
    m_pPage = page;
    if (!page) return FALSE;
    SetResourceModule(TRUE);
    CMeasProtDoc* doc = GetDocument();
    // The page is offered the older protocol first and the container only if it declines. This
    // happens before Create, so the page has its data when its dialog is initialised.
    BOOL taken = page->SetMeasureProtocol(doc ? doc->m_pProtocol : nullptr);
    if (!taken) taken = page->SetContainer(doc ? doc->m_pContainer : nullptr);
    if (taken && page->Create(page->m_nTemplateId, this)) {
        FitPage(page);
        MpPlaceAboveTabs(*page);
        page->ShowWindow(SW_SHOW);
        SetFocus();
        // The callback is set only after the page is up, so a rebuild cannot be requested through
        // it while the page is being created.
        page->SetViewCallback(RebuildCallback);
        SetResourceModule(FALSE);
        return TRUE;
    }
    ::MessageBeep(0);
    delete page;
    m_pPage = nullptr;
    SetResourceModule(FALSE);
    return FALSE;
}

void CMeasProtView::NextPage() {
    const int count = m_wndTabs.GetItemCount();
    if (count <= 0) return;
    // Wraps round at the end: with 3 tabs, 2 leads to 3 and so to 0. No selection (-1) also leads
    // to tab 0.
    int i = m_wndTabs.GetCurSel() + 1;
    if (i >= count) i = 0;
    // SetCurSel sends no TCN_SELCHANGE, so the page has to be shown explicitly.
    m_wndTabs.SetCurSel(i);
    ShowPage(i);
}

void CMeasProtView::PreviousPage() {
    const int count = m_wndTabs.GetItemCount();
    if (count <= 0) return;
    int i = m_wndTabs.GetCurSel() - 1;
    if (i < 0) i = count - 1;
    m_wndTabs.SetCurSel(i);
    ShowPage(i);
}

void CMeasProtView::OnNextPage() {
    NextPage();
}
void CMeasProtView::OnPrevPage() {
    PreviousPage();
}
void CMeasProtView::OnExportCsv() {
    ExportMPinCSV(0, u"");
}

void CMeasProtView::OnCustomerChanged(UINT) {
    if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
}

void CMeasProtView::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
    ShowPage(m_wndTabs.GetCurSel());
    // SetCurrentPage has moved the focus to the view; giving it back to the tab row lets the arrow
    // keys go on changing tabs.
    m_wndTabs.SetFocus();
    if (pResult) *pResult = 0;
}

void CMeasProtView::RebuildCallback(CWnd* view) {
    auto* self = dynamic_cast<CMeasProtView*>(view);
    // The flag merges several requests into one message. The rebuild cannot run right here,
    // because it ends in SetCurrentPage, which deletes the page that is calling.
    if (!self || !self->GetSafeHwnd() || self->m_bRebuildPosted) return;
    self->m_bRebuildPosted = true;
    self->PostMessage(WM_MP_DEFERRED_REBUILD, 0, 0);
}

LRESULT CMeasProtView::OnDeferredRebuild(WPARAM, LPARAM) {
    // Cleared before the work starts, so a request made during the rebuild is posted again instead
    // of being lost.
    m_bRebuildPosted = false;
    // Deleting from the end keeps the remaining indexes valid; tab 0 stays.
    for (int i = m_wndTabs.GetItemCount() - 1; i >= 1; --i)
        m_wndTabs.DeleteItem(i);
    OnUpdate(nullptr, 2, nullptr);
    return 0;
}

void CMeasProtView::AddContainerTab(CTabCtrl& tabs, CWnd* page, const CString& title) {
    // The tab keeps the bare page pointer as item data, and OnContainerTabSelChange casts it back,
    // so the page object must live as long as its tab.
    tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, tabs.GetItemCount(), title, 0, reinterpret_cast<LPARAM>(page));
}

void CMeasProtView::FitPage(CWnd* page) {
    if (!page || !page->GetSafeHwnd() || !m_wndTabs.GetSafeHwnd()) return;
    const CPoint scroll = GetDeviceScrollPosition();
    // The original place of the tabs is taken once and made independent of scrolling: seen at top
    // 60 with the form scrolled by 40, it is kept as 100.
    if (!m_bPageHomeTaken) {
        m_rcTabsHome = MpChildRect(m_wndTabs, this);
        m_rcTabsHome.OffsetRect(scroll);
        m_sizeFormHome = GetTotalSize();
        m_bPageHomeTaken = true;
    }
    CRect tabs = m_rcTabsHome;
    tabs.OffsetRect(-scroll.x, -scroll.y);
    // Growth is measured from the original rectangle, not the present one, so it does not add up
    // from page to page. A form of height 600 becomes 650 for a page that needs 50 more, and 600
    // again for one that fits.
    const CSize grow = MpGrowTabsForPage(m_wndTabs, tabs, page);
    const CSize total = m_sizeFormHome + grow;
    if (total.cx != GetTotalSize().cx || total.cy != GetTotalSize().cy) SetScrollSizes(MM_TEXT, total);
}

void CMeasProtView::OnContainerTabSelChange(CTabCtrl& tabs, CWnd* container, CWnd*& activePage, NMHDR*,
                                            LRESULT* result) {
    const int sel = tabs.GetCurSel();
    if (sel >= 0) {
        TCITEM item{};
        item.mask = TCIF_PARAM;
        if (tabs.GetItem(sel, &item)) {
            auto* page = reinterpret_cast<CWnd*>(item.lParam);
            if (page && page->GetSafeHwnd() && container) {
                // A page larger than the container's page area makes the
                // container larger, and the view then holds the container.
                CRect rect = MpChildRect(tabs, container);
                // Unlike in FitPage, the current rectangle is the base here, so a container that
                // has grown keeps its size when a smaller page is selected.
                const CSize grow = MpGrowTabsForPage(tabs, rect, page);
                if (grow.cx > 0 || grow.cy > 0) {
                    CRect own = MpChildRect(*container, container->GetParent());
                    container->SetWindowPos(nullptr, 0, 0, own.Width() + grow.cx, own.Height() + grow.cy,
                                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                    // Only a container placed directly in the view, as its current page, makes the
                    // view adapt; for one nested deeper the cast gives null.
                    auto* view = dynamic_cast<CMeasProtView*>(container->GetParent());
                    if (view && view->m_pPage == container) view->FitPage(container);
                }
                page->ShowWindow(SW_SHOW);
                // Selecting the active tab again must not hide its page, hence the comparison. The
                // caller's activePage is updated through the reference.
                if (activePage && activePage != page && activePage->GetSafeHwnd())
                    activePage->ShowWindow(SW_HIDE);
                activePage = page;
            }
        }
    }
    if (result) *result = 0;
    tabs.SetFocus();
}

BOOL CMeasProtView::PrintProtocol() {
    CMeasProtDoc* doc = GetDocument();
    if (!doc || (!doc->m_pProtocol && !doc->m_pContainer)) return FALSE;
    // The header is loaded afresh because PrintContainer of the document puts a container in place
    // without any view update before it calls this. TRUE says only that there was something to
    // print; OnFilePrint reports no result.
    if (doc->m_pProtocol)
        HeaderFromProtocol(doc->m_pProtocol);
    else
        HeaderFromContainer(doc->m_pContainer);
    CView::OnFilePrint();
    return TRUE;
}

// ---- header ------------------------------------------------------------------------------

void CMeasProtView::DateTime(int day, int month, int year, int hour, int minute, bool fourDigitYear) {
    // Day and month both zero stand for a missing date and give dashes. Otherwise 5, 3, 24 gives
    // "05.03.24", or "05.03.2024" with year 2024 and fourDigitYear set.
    if (day == 0 && month == 0) {
        m_strDate = u"--.--.--";
        m_strTime = u"--:--";
    } else {
        m_strDate.Format(fourDigitYear ? u"%02d.%02d.%04d" : u"%02d.%02d.%02d", day, month, year);
        m_strTime.Format(u"%02d:%02d", hour, minute);
    }
    m_strIdent += m_strDate + u", " + m_strTime + u"    ";
}

void CMeasProtView::DeviceFromBody(const BYTE* p, int length) {
    if (length >= 7) {
        m_strDevice = FormatInsert(LoadDllString(IDS_MP_DEVICE_FORMAT), DevTypeNames[p[6]]);
    }
    if (length >= 6) {
        // Bytes 2, 5, 7 followed by 'a' and '_' give "V2.05.07.a": a zero byte adds nothing, and
        // neither does an underscore in the last place.
        m_strFirmware.Format(u"V%d.%02d.%02d", p[1], p[2], p[3]);
        if (p[4] != 0) m_strFirmware += CString(u".") + static_cast<WCHAR>(p[4]);
        if (p[5] != 0 && p[5] != '_') m_strFirmware += CString(u"/") + static_cast<WCHAR>(p[5]);
    }
    if (length >= 13) {
        DWORD serial = 0;
        // The number lies at offset 9 without alignment, so it is copied out; the length test
        // above covers its last byte at 12. 99999 is still shown, 100000 becomes "-".
        std::memcpy(&serial, p + 9, sizeof serial);
        if (serial < 100000)
            m_strSerial.Format(u"%d", static_cast<int>(serial));
        else
            m_strSerial = u"-";
    }
}

void CMeasProtView::Identification(const BYTE* b, int length) {
    // Two texts of at most 25 bytes, each after its length byte.
    CString first, second;
    // The stored length, the field size and the bytes really present each limit the text. With a
    // length of 40 the second text gets at most 12 bytes, and below 28 it stays empty.
    if (length >= 2) first = AnsiText(b + 2, std::min({static_cast<int>(b[1]), 25, length - 2}));
    if (length >= 28) second = AnsiText(b + 28, std::min({static_cast<int>(b[27]), 25, length - 28}));
    m_strIdent = first + u" - " + second + u"  /  " + m_strIdent;
}

void CMeasProtView::TitleFromBytes(const BYTE* bytes, int count) {
    CString title = AnsiText(bytes, count);
    title.TrimRight(u' ');
    if (CDocument* doc = GetDocument()) doc->SetTitle(title);
}

void CMeasProtView::HeaderFromContainer(CHmp5* c) {
    auto body = [c](WORD type, int* length) -> const BYTE* {
        auto* record = reinterpret_cast<const tagMpRecord*>(c->FindRecord(type, 0));
        if (!record) return nullptr;
        return RecordBody(c, record, length);
    };
    int n = 0;
    if (const BYTE* b = body(31, &n)) DeviceFromBody(b, n);
    // Here the fields run minute, hour, day, month and a little-endian year: E8 07 is 0x07E8, or
    // 2024. Type 1 below starts with the year instead and, read later, decides the date and time
    // shown when both exist.
    if (const BYTE* b = body(9, &n); b && n >= 7) {
        WORD year = static_cast<WORD>(b[5] | (b[6] << 8));
        DateTime(b[3], b[4], year, b[2], b[1], true);
    }
    if (const BYTE* b = body(1, &n); b && n >= 6) DateTime(b[3], b[2], b[1], b[4], b[5], false);
    if (const BYTE* b = body(2, &n)) Identification(b, n);
    if (const BYTE* b = body(47, &n); b && n >= 1) TitleFromBytes(b + 1, std::min(12, n - 1));
    // Read after type 47, so this text becomes the title when both records exist. GetAutoSaveName
    // takes its file name from the same record, also limited to 25 bytes.
    if (const BYTE* b = body(153, &n)) TitleFromBytes(b, std::min(25, n));
    auto lines = [c](WORD type, int first, CString* out) {
        auto* record = reinterpret_cast<const BYTE*>(c->FindRecord(type, 0));
        // A missing record leaves the lines as they were, so the second record type of each pair
        // below overrides the first only where it exists.
        if (!record) return;
        const int length = reinterpret_cast<const tagMpRecord*>(record)->wLength;
        for (int i = 0; i < 4; ++i) {
            // Offsets count from the start of the record, header included, as wLength does. With
            // first = 5 the lines start at 5, 69, 133 and 197; a line starting beyond the end
            // becomes empty and one cut short keeps its available part.
            const int at = first + i * 64;
            out[i] = at < length ? AnsiText(record + at, std::min(64, length - at)) : CString();
        }
    };
    lines(64, 5, m_astrCustomer);
    lines(265, 6, m_astrCustomer);
    lines(65, 5, m_astrInstaller);
    lines(266, 6, m_astrInstaller);
    UpdateData(FALSE);
}

void CMeasProtView::HeaderFromProtocol(CMeasureProtocol* p) {
    for (int i = 0; i < 4; ++i) {
        m_astrCustomer[i] = p->m_strCustomer[i];
        m_astrInstaller[i] = p->m_strInstaller[i];
    }
    const BYTE* h = p->m_pHeader;
    const int hn = h ? p->m_nHeaderLength : 0;
    // This device data from the image header is provisional: a block of type 31, read below,
    // replaces it.
    if (hn >= 4) {
        CString number;
        number.Format(u"%d", h[1]);
        m_strDevice = FormatInsert(LoadDllString(IDS_MP_DEVICE_FORMAT), number);
        m_strFirmware.Format(u"V%d.%02d", h[2], h[3]);
        m_strSerial = u"-";
    }
    auto block = [p](int type, int* length) -> const BYTE* {
        // A stored block begins with its type byte and wSize counts that byte, so the offsets are
        // the same as in the container's record bodies.
        const BYTE* b = p->GetBlock(type);
        *length = b ? p->m_aTypes[type].wSize : 0;
        return b;
    };
    int n = 0;
    if (const BYTE* b = block(31, &n)) DeviceFromBody(b, n);
    if (hn >= 1 && (h[0] == 2 || h[0] == 3)) {
        // An image that ends too early leaves these pointers null, and the matching header texts
        // are then not set from them. The date is stored as year, month, day, hour, minute.
        if (p->m_pDate)
            DateTime(p->m_pDate[2], p->m_pDate[1], p->m_pDate[0], p->m_pDate[3], p->m_pDate[4], false);
        if (p->m_pNumber) Identification(p->m_pNumber, 52);
    }
    if (const BYTE* b = block(1, &n); b && n >= 6) DateTime(b[3], b[2], b[1], b[4], b[5], false);
    if (const BYTE* b = block(2, &n)) Identification(b, n);
    if (const BYTE* b = block(47, &n); b && n >= 1) TitleFromBytes(b + 1, std::min(12, n - 1));
    UpdateData(FALSE);
}

void CMeasProtView::ExportMPinCSV(int mode, CString path) {
    CMeasProtDoc* doc = GetDocument();
    if (!doc) return;
    // Mode 0 asks the user and fills in path, and a cancelled dialog ends the export silently. The
    // other modes use the path they were given.
    if (mode == 0 && !MpAskCsvPath(this, doc->GetPathName(), g_strProtocolDir, path)) return;
    MpCsvHeader header;
    header.strDevice = m_strDevice;
    header.strSerial = m_strSerial;
    header.strFirmware = m_strFirmware;
    header.strDate = m_strDate;
    header.strTime = m_strTime;
    for (int i = 0; i < 4; ++i) {
        header.astrCustomer[i] = m_astrCustomer[i];
        header.astrInstaller[i] = m_astrInstaller[i];
    }
    MpCsvExportOptions options;
    options.bShowInterop = g_nMPSWOptions != 0;
    CHmp5* container = doc->m_pContainer;
    options.setOverview = [this, container](BYTE* body) {
        m_pOverview = body;
        // The body starts 6 bytes after its record, and wLength counts those bytes: 50 gives 44.
        // The test keeps a shorter record from wrapping round to a huge WORD.
        const auto* record = reinterpret_cast<const tagMpRecord*>(body - 6);
        m_nOverviewLength = record->wLength > 6 ? static_cast<WORD>(record->wLength - 6) : 0;
    };
    options.isLineHidden = [this](WORD line) { return IsLineHidden(line); };
    // The page of the selected tab is shown again once the file exists.
    options.onFileCreated = [this]() { ShowPage(m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetCurSel() : 0); };
    if (MpExportProtocolCsvFile(path, container, header, options)) return;
    // The user learns which file failed and why.
    MpShowMessage(FileFailureText(LONG(::GetLastError()), path));
}
