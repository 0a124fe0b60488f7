/*
 * Runs the main window, which turns the link's events into remote panels and saved screens.
 * DoModalWithLink makes the panel objects and starts the dialog; OnInitDialog loads the settings,
 * attaches the event queue and opens the start dialog, whose message loop already delivers link
 * events. OnLinkEvent takes one event per message and HandleEvent sends it on: an identity creates
 * the panel window for the tester's family, remote-off destroys it, and display data goes to the
 * panel and its big display. m_nFamily selects the active panel, m_nRemoteState holds the remote
 * mode.
 */
#include "menudlg.h"

#include "bmpfile.h"
#include "placement.h"
#include "resource.h"
#include "zodovcomm.h"
#include "zodovcomm_common.h"

#include "mfc/file_failure.h"

#include <cstring>

namespace {

constexpr int kIdentityTypeOffset = 31;
// How long the start dialog waits before it says that nothing answers: the
// serial link's idle time (T3), after which it finds a silent line.
constexpr UINT kNoAnswerMs = 10000;
// How often the start dialog opens the port of a tester that went away anew.
constexpr UINT kReopenEveryMs = 1000;
constexpr BYTE kAckStored = 0x82;
constexpr int kColorRowControls[] = {IDC_MAP_LABEL,  IDC_BMP_FOLDER, IDC_FILENAME_LABEL, IDC_BMP_PREFIX,
                                     IDC_BMP_NUMBER, IDC_BMP_SUFFIX, IDC_BMP_STATUS};

void ShowMessage(CWnd* owner, UINT textId) {
    CString text, caption;
    text.LoadString(textId);
    caption.LoadString(IDS_MESSAGE_CAPTION);
    ::MessageBoxW(qx::SafeHwnd(owner), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BEGIN_MESSAGE_MAP(CMenuWindow, CScrollDialog)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_BN_CLICKED(IDC_ZODOV_INFO, OnZodovInfo)
ON_BN_CLICKED(IDC_ONLY_DISPLAY, OnOnlyDisplay)
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_SAVE_DISPLAY_AS, OnSaveDisplayAs)
ON_EN_UPDATE(IDC_BMP_PREFIX, OnPrefixChanged)
ON_EN_UPDATE(IDC_BMP_NUMBER, OnNumberChanged)
ON_MESSAGE(WM_LINK_EVENT, OnLinkEvent)
ON_MESSAGE(WM_BIGDISPLAY_CLOSED, OnBigDisplayClosed)
ON_MESSAGE(WM_LANGUAGE_SCREEN, OnLanguageScreen)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CMenuWindow::CMenuWindow(const Layout& layout)
    : CScrollDialog(layout.templateId, nullptr), m_layout(layout) {}

CMenuDlg::CMenuDlg()
    : CMenuWindow(Layout{
          IDD_MENUDLG, u"MenuDlg", {0, IDD_REMOTE_TEXT, IDD_REMOTE_LED, IDD_REMOTE_COLOR}, true, false}) {}

CMenuQvl::CMenuQvl()
    : CMenuWindow(Layout{IDD_MENUQVL,
                         u"MenuQvl",
                         {0, IDD_REMOTE_TEXT_QVL, IDD_REMOTE_LED_QVL, IDD_REMOTE_COLOR_QVL},
                         false,
                         true}) {}

// The limit itself belongs to the second layout: a screen 1080 high gets CMenuDlg, one of 1000 or
// 768 gets CMenuQvl.
std::unique_ptr<CMenuWindow> MakeMainWindow(int screenHeight) {
    if (screenHeight > 1000) return std::make_unique<CMenuDlg>();
    return std::make_unique<CMenuQvl>();
}

CMenuWindow::~CMenuWindow() {
    // The big displays were created with a pointer to a panel, so they go before the panels, which
    // are members and are freed after this body.
    for (auto& big : m_bigDisplays)
        big.reset();
    // The link outlives the window: it must not call into the freed queue.
    if (m_pLink && m_queue) CLinkEventQueue::Detach(*m_pLink);
    m_queue.reset();
}

// Makes the panel objects without windows; OnTesterInfo creates a window once the tester's family
// is known. A plain DoModal would leave the panels null, and identities would then show nothing.
INT_PTR CMenuWindow::DoModalWithLink(CZodovComm_Common* link) {
    m_pLink = link;
    const bool tall = m_layout.templateId == IDD_MENUDLG;
    m_panels[FAMILY_TEXT] = tall ? std::unique_ptr<CZodovRemotePanel>(new CZodovRemoteDlg)
                                 : std::unique_ptr<CZodovRemotePanel>(new CZodovRemoteQvl);
    m_panels[FAMILY_LED] = tall ? std::unique_ptr<CZodovRemotePanel>(new CZodovLedRemoteDlg)
                                : std::unique_ptr<CZodovRemotePanel>(new CZodovLedRemoteQvl);
    m_panels[FAMILY_COLOR] = tall ? std::unique_ptr<CZodovRemotePanel>(new CZodovColorRemoteDlg)
                                  : std::unique_ptr<CZodovRemotePanel>(new CZodovColorRemoteQvl);
    return DoModal();
}

CZodovRemotePanel* CMenuWindow::ActivePanel() {
    if (m_nFamily < FAMILY_TEXT || m_nFamily > FAMILY_COLOR) return nullptr;
    return m_panels[m_nFamily].get();
}

CZodovBigDisplayBase* CMenuWindow::BigDisplay(RemoteFamily family) {
    return family >= 0 && family < 4 ? m_bigDisplays[family].get() : nullptr;
}

void CMenuWindow::DoDataExchange(CDataExchange* pDX) {
    CScrollDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIN_FRAME, m_frame);
    DDX_Control(pDX, IDCANCEL, m_exitButton);
    DDX_Control(pDX, IDC_ZODOV_INFO, m_infoButton);
    DDX_Text(pDX, IDC_BMP_FOLDER, m_screens.folder);
    DDX_Text(pDX, IDC_BMP_PREFIX, m_screens.prefix);
    DDX_Text(pDX, IDC_BMP_NUMBER, m_screens.number);
    DDX_Text(pDX, IDC_BMP_STATUS, m_strStatus);
}

BOOL CMenuWindow::OnInitDialog() {
    CScrollDialog::OnInitDialog();
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    memset(m_identity, 0, sizeof m_identity);

    // On failure m_bStoreOpen stays FALSE, which tells OnDestroy that no settings were loaded and
    // none may be written back.
    m_bStoreOpen = m_store.Open(FALSE, TRUE) && m_store.OpenSubKey(u"HxCtrl");
    if (!m_bStoreOpen) {
        ShowMessage(this, IDS_NO_REGISTRY_ACCESS);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    LoadScreenSettings(m_store, m_screens);

    m_queue = std::make_unique<CLinkEventQueue>();
    // The window is set before the queue is attached; an event arriving earlier would be queued
    // without a message to fetch it.
    m_queue->SetWindow(m_hWnd);
    if (m_pLink) {
        // Attached before the replay, so a change in between is not missed. Should the identity
        // arrive twice, OnTesterInfo finds the panel's window present and creates no second one.
        m_queue->Attach(*m_pLink);
        ReplayLinkState();
    }

    m_nRemoteState = REMOTE_STATE_OFF;
    SetRemoteOff(TRUE);

    // The replayed events are still queued here. They are handled in the start dialog's message
    // loop, where a remote-on event closes it through EndStartDialog.
    const INT_PTR result = RunStartDialog();
    if (result == IDCANCEL) {
        // Not placed yet: the stored position stays as it was.
        EndDialog(IDCANCEL);
        return FALSE;
    }
    if (result == CStart::START_WITHOUT_TESTER) m_nRemoteState = REMOTE_STATE_NO_TESTER;

    SetupButtons();
    RestorePlacement();
    UpdateData(FALSE);
    ShowWaitHint();
    return TRUE;
}

// A device id of 0x0301 gives port 3.
int CMenuWindow::ComPort() const {
    // Byte 1 of the device id is its COM port; without a device, the port
    // the program was asked to open.
    if (m_pLink && m_pLink->GetDeviceId()) return int((m_pLink->GetDeviceId() >> 8) & 0xFF);
    return m_nComPort;
}

INT_PTR CMenuWindow::RunStartDialog(bool afterLoss) {
    CStart start(this);
    const bool noDevice = !m_pLink || !m_pLink->GetDeviceId();
    start.m_strNotice.Format(noDevice ? IDS_NO_PORT : IDS_NO_ANSWER, ComPort());
    start.m_nNoticeAfterMs = noDevice ? 0 : kNoAnswerMs;
    // The tester went away: while the dialog waits, the port is opened anew,
    // found again by its number, so that the tester is taken back when it
    // comes back on it (the library replaces an instance whose port is lost;
    // one whose port still works takes the tester back itself).
    if (CZodovComm* link = dynamic_cast<CZodovComm*>(m_pLink); link && afterLoss && !noDevice) {
        link->Reopen();
        start.m_retry = [link] { link->Reopen(); };
        start.m_nRetryEveryMs = kReopenEveryMs;
    }
    // Points at a local object, so it must be null again when DoModal returns. Events handled
    // meanwhile may have cleared it already.
    m_pStart = &start;
    const INT_PTR result = start.DoModal();
    m_pStart = nullptr;
    return result;
}

void CMenuWindow::ShowWaitHint() {
    // The label is created on first use, in the middle third of the frame: a frame of 600 x 300
    // gives a label of 560 x 100. Later calls just renew the text, as the port or device may have
    // changed, and hide it while a panel shows.
    if (!m_waitHint.GetSafeHwnd()) {
        WINDOWPLACEMENT wp = {sizeof wp};
        if (!m_frame.GetSafeHwnd() || !m_frame.GetWindowPlacement(&wp)) return;
        CRect area(wp.rcNormalPosition);
        area.DeflateRect(20, area.Height() / 3, 20, area.Height() / 3);
        if (!m_waitHint.Create(u"", WS_CHILD | SS_CENTER, area, this, IDC_WAIT_HINT)) return;
        m_waitHint.SetFont(GetFont());
    }
    CString text;
    const bool noDevice = !m_pLink || !m_pLink->GetDeviceId();
    text.Format(noDevice ? IDS_NO_TESTER_HINT : IDS_WAITING_HINT, ComPort());
    m_waitHint.SetWindowText(text);
    m_waitHint.ShowWindow(m_nFamily == FAMILY_NONE ? SW_SHOW : SW_HIDE);
}

// The link may have found the tester before this window listened, and those events will not come
// again. The identity goes first: it creates the panel, which the remote-on event then informs. In
// the other order the panel would miss that event. Append copies the local buffer, so it may end
// with this method.
void CMenuWindow::ReplayLinkState() {
    BYTE identity[LINK_IDENTITY_SIZE] = {};
    if (m_pLink->GetIdentity(identity)) {
        LINK_EVENT event{};
        event.dwEvent = LINK_EV_IDENTITY;
        event.dwParam = reinterpret_cast<DWORD_PTR>(identity);
        event.dwPayloadLen = LINK_IDENTITY_SIZE;
        m_queue->Append(event);
    }
    if (m_pLink->IsRemoteOn()) {
        LINK_EVENT event{};
        event.dwEvent = LINK_EV_REMOTE;
        event.dwParam = LINK_STATE_ON;
        m_queue->Append(event);
    }
}

void CMenuWindow::SetupButtons() {
    m_exitButton.SetIcon(IDI_EXIT_BUTTON);
    m_exitButton.SetFlat(FALSE);
    m_infoButton.SetIcon(IDI_INFO_BUTTON);
    m_infoButton.SetFlat(FALSE);
    m_infoButton.SetTooltipText(IDS_INFO_TOOLTIP);
}

BOOL CMenuWindow::SavePlacement() {
    return PersistWindowPlacement(this, TRUE, m_layout.placementName);
}

BOOL CMenuWindow::RestorePlacement() {
    return PersistWindowPlacement(this, FALSE, m_layout.placementName);
}

// In a layout without okEnds the Enter key does nothing. Ending this way does not store the
// window's position, unlike OnCancel.
void CMenuWindow::OnOK() {
    if (m_layout.okEnds) EndDialog(IDOK);
}

void CMenuWindow::OnCancel() {
    SavePlacement();
    EndDialog(IDCANCEL);
}

// ---- link events -------------------------------------------------------------------------

LRESULT CMenuWindow::OnLinkEvent(WPARAM, LPARAM) {
    if (!m_queue) return 0;
    // The event leaves the queue before it is handled, because handling can open a dialog whose
    // message loop enters this method again; the inner call then gets the next event. queued owns
    // the payload and must live until HandleEvent returns.
    std::unique_ptr<QueuedLinkEvent> queued = m_queue->TakeFirst();
    if (queued) HandleEvent(queued->Event());
    return 0;
}

void CMenuWindow::HandleEvent(const LINK_EVENT& event) {
    switch (event.dwEvent) {
    case LINK_EV_ACK:
        OnLinkReply(event);
        break;
    case LINK_EV_REMOTE:
        OnRemoteStateEvent(event);
        break;
    case LINK_EV_IDENTITY:
        OnTesterInfo(event);
        break;
    case LINK_EV_TEXT_LINES:
    case LINK_EV_LEDS:
    case LINK_EV_CURSORS:
    case LINK_EV_MONO_BAND:
    case LINK_EV_MONO_DONE:
        // Events of the text and LED displays are dropped while neither family is active, for
        // example between a remote-off and the next identity.
        if (m_nFamily == FAMILY_TEXT || m_nFamily == FAMILY_LED) {
            if (CZodovRemotePanel* panel = ActivePanel()) panel->OnLinkEvent(&event);
            if (auto* big = m_bigDisplays[m_nFamily].get()) big->OnLinkEvent(&event);
        }
        break;
    case LINK_EV_COLOR_DATA:
        // Colour data depends on the colour panel's window, not on m_nFamily.
        if (m_panels[FAMILY_COLOR] && m_panels[FAMILY_COLOR]->GetSafeHwnd())
            m_panels[FAMILY_COLOR]->OnLinkEvent(&event);
        break;
    default:
        break;
    }
}

// Puts two bytes of a reply into the identity in swapped order: p[2] = 0x12 and p[3] = 0x34 become
// 0x34 at offset 31 and 0x12 at offset 32. OnZodovInfo passes the result on; the next identity
// event overwrites it.
void CMenuWindow::OnLinkReply(const LINK_EVENT& event) {
    const BYTE* p = event.Payload();
    if (!p || event.dwPayloadLen < 4 || p[1] != kAckStored) return;
    m_identity[kIdentityTypeOffset] = p[3];
    m_identity[kIdentityTypeOffset + 1] = p[2];
}

void CMenuWindow::EndStartDialog() {
    if (m_pStart && m_pStart->GetSafeHwnd()) m_pStart->EndDialog(IDOK);
    // Cleared at once, so that a second event handled before DoModal returns does not end the
    // dialog again.
    m_pStart = nullptr;
}

void CMenuWindow::OnRemoteStateEvent(const LINK_EVENT& event) {
    // The panel and big display hear of the change first, because SetRemoteOff below destroys the
    // panel's window and resets m_nFamily, after which neither could be found.
    if (CZodovRemotePanel* panel = ActivePanel()) {
        panel->OnRemoteState(&event);
        if (m_nFamily != FAMILY_COLOR)
            if (auto* big = m_bigDisplays[m_nFamily].get()) big->OnRemoteState(&event);
    }
    switch (event.dwParam) {
    case LINK_STATE_OFF: {
        // Read before the state is overwritten. Only a change from on to off with the link down
        // counts as a loss; if the link is still up, the window simply goes back to the hint.
        const bool wasOn = m_nRemoteState == REMOTE_STATE_ON;
        m_nRemoteState = REMOTE_STATE_OFF;
        SetRemoteOff(TRUE);
        EndStartDialog();
        // Remote mode ended by the serial link losing the tester: the user
        // is told, once, why the panel went.
        if (wasOn && m_pLink && !m_pLink->IsLinkUp() && !m_bTellingLinkLost) {
            // The message box and the start dialog both run message loops, so another remote-off
            // can arrive here; the flag keeps it from opening a second pair.
            m_bTellingLinkLost = true;
            ShowMessage(this, IDS_TESTER_GONE);
            // Then the window waits for the tester as at the start: it
            // comes back by itself when the tester sets the link up
            // again; the user may go on without it or end the program.
            ShowWaitHint();
            // The tester may have come back while the box was open. The state is then on, and
            // waiting for it would be wrong.
            if (m_nRemoteState == REMOTE_STATE_OFF) {
                const INT_PTR again = RunStartDialog(true);
                if (again == CStart::START_WITHOUT_TESTER) m_nRemoteState = REMOTE_STATE_NO_TESTER;
                if (again == IDCANCEL) OnCancel();
            }
            m_bTellingLinkLost = false;
        }
        ShowWaitHint();
        break;
    }
    case LINK_STATE_ON:
        SetRemoteOff(FALSE);
        // The start dialog closes with IDOK, which its caller treats as neither a cancel nor a
        // start without tester.
        EndStartDialog();
        m_nRemoteState = REMOTE_STATE_ON;
        break;
    case LINK_STATE_UNSUPPORTED:
        ShowMessage(this, IDS_VERSION_CONFLICT);
        EndStartDialog();
        // The program ends here: no settings saved, no remote-off sent.
        ExitProcess(0);
    default:
        break;
    }
}

void CMenuWindow::OnTesterInfo(const LINK_EVENT& event) {
    const BYTE* p = event.Payload();
    if (!p || event.dwPayloadLen < ZODOV_ID_SIZE) return;
    // The identity is taken over even when the panel already has its window and the method stops
    // below.
    memcpy(m_identity, p, ZODOV_ID_SIZE);
    const RemoteFamily family = FamilyOfDeviceType(DeviceTypeOfIdentity(m_identity));
    CRect frame;
    WINDOWPLACEMENT wp = {sizeof wp};
    // The placement gives the frame in this window's client coordinates, the ones MoveWindow
    // expects for a child panel, so nothing has to be converted.
    m_frame.GetWindowPlacement(&wp);
    frame = wp.rcNormalPosition;
    // Panels exist only once the window runs with a link.
    CZodovRemotePanel* panel = m_panels[family].get();
    if (!panel || panel->GetSafeHwnd()) return;
    if (!panel->CreateWithLink(m_layout.panelTemplates[family], this, m_pLink)) return;
    // Right and bottom stay, so the inset makes the panel 25 pixels narrower and 15 lower in
    // height instead of shifting it.
    if (family == FAMILY_TEXT && m_layout.insetTextPanel) {
        frame.left += 25;
        frame.top += 15;
    }
    panel->MoveWindow(&frame, TRUE);
    panel->SetDisplayParams(&FamilyDisplayParams(family));
    // Set after the window was created: from here ActivePanel returns this panel, and text and LED
    // events reach it. A failed creation leaves the old value.
    m_nFamily = family;
    ShowWaitHint();
    if (family == FAMILY_COLOR)
        for (int id : kColorRowControls)
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_SHOW);
}

void CMenuWindow::SetRemoteOff(BOOL off) {
    if (m_infoButton.GetSafeHwnd())
        m_infoButton.EnableWindow(!off);
    else if (CWnd* info = GetDlgItem(IDC_ZODOV_INFO))
        info->EnableWindow(!off);
    if (!off) return;
    // Destroys the window but keeps the panel object, so that the next identity can create the
    // window again. m_nFamily is reset last because ActivePanel depends on it.
    if (CZodovRemotePanel* panel = ActivePanel())
        if (panel->GetSafeHwnd()) panel->DestroyWindow();
    m_nFamily = FAMILY_NONE;
}

// ---- commands ------------------------------------------------------------------------------

void CMenuWindow::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CMenuWindow::OnZodovInfo() {
    CZodovID info(this);
    info.DoModal(m_identity);
}

void CMenuWindow::OnOnlyDisplay() {
    if (m_nFamily != FAMILY_TEXT && m_nFamily != FAMILY_LED) return;
    auto& big = m_bigDisplays[m_nFamily];
    // An open big display is left as it is. An object whose window has gone is replaced by a new
    // one below.
    if (big && big->GetSafeHwnd()) return;
    if (m_nFamily == FAMILY_TEXT)
        big = std::make_unique<CZodovBigDisplay>();
    else
        big = std::make_unique<CZodovLedBigDisplay>();
    big->Create(this, m_nRemoteState, ActivePanel());
}

LRESULT CMenuWindow::OnBigDisplayClosed(WPARAM, LPARAM) {
    // Whichever display's window is gone, whatever family is active now.
    for (auto& big : m_bigDisplays)
        if (big && !big->GetSafeHwnd()) big.reset();
    return 0;
}

void CMenuWindow::OnOptions() {
    CSettings settings(this);
    // The dialog works on the folder member itself; settings are saved and folders created after
    // IDOK alone.
    if (settings.DoModal(&m_screens.folder) != IDOK) return;
    SaveScreenSettings(m_store, m_screens);
    CreateScreenFolders(m_screens.folder);
    UpdateData(FALSE);
}

// Saves the last converted rows, not the window's pixels, so scaling and anything covering the
// window do not matter. Colour rows are first turned back into a screen block, the form SaveColor
// takes.
void CMenuWindow::OnSaveDisplayAs() {
    CZodovRemotePanel* panel = ActivePanel();
    if (!panel) return;
    CBmpFile file;
    BOOL saved = FALSE;
    if (m_nFamily == FAMILY_COLOR) {
        const std::vector<BYTE> block = ScreenBlockFromRows(panel->m_colorDisplay.m_bits);
        saved =
            file.SaveColor(block.data(), &panel->m_colorDisplay.m_params, panel->m_info.m_palette, CString());
    } else {
        saved = file.SaveMonochrome(panel->m_display.m_bits.data(), &panel->m_display.m_params);
    }
    if (!saved) TellNotSaved(file);
}

void CMenuWindow::TellNotSaved(const CBmpFile& file) {
    // Nothing tried (cancelled, no picture) is nothing to tell. One box at
    // a time: screens that fail while it is open (a series of language
    // screens onto a full disk) are told in the status line.
    if (!file.GetError()) return;
    if (m_bTellingSaveFailure) {
        m_strStatus = FileFailureText(LONG(file.GetError()), file.GetPath());
        UpdateData(FALSE);
        return;
    }
    m_bTellingSaveFailure = true;
    ShowFileFailure(this, LONG(file.GetError()), file.GetPath());
    m_bTellingSaveFailure = false;
}

void CMenuWindow::OnPrefixChanged() {
    // Typed text reaches m_screens at once. Otherwise an UpdateData(FALSE) elsewhere, for instance
    // for a new status, would overwrite it with the old value.
    UpdateData(TRUE);
}

void CMenuWindow::OnNumberChanged() {
    UpdateData(TRUE);
    // The adjusted number goes into the member but not back into the edit field, which shows it at
    // the next UpdateData(FALSE); the user can go on typing undisturbed.
    m_screens.number = ScreenNumberText(m_screens.number);
}

LRESULT CMenuWindow::OnLanguageScreen(WPARAM wParam, LPARAM) {
    CZodovRemotePanel* colour = m_panels[FAMILY_COLOR].get();
    LanguageScreen screen;
    // A message without a waiting screen is ignored.
    if (!colour || !colour->TakeLanguageScreen(&screen)) return 0;
    // The screen names its own language; wParam repeats it.
    (void)wParam;
    const LanguageTarget target = LanguageScreenTarget(screen.language, m_screens);
    m_strStatus = target.status;
    if (screen.lastScreen == 1) {
        m_strStatus.Format(u"Last language %s -> END!", static_cast<LPCWSTR>(target.status));
        // The target path was computed above, so the last screen is still filed under the old
        // number and the new one applies from the next screen on.
        m_screens.number = ScreenNumberText(m_screens.number, 1);
    }
    const std::vector<BYTE> block = ScreenBlockFromImage(screen.image.data());
    CBmpFile file;
    const BOOL saved = file.SaveColor(block.data(), &kColorFamilyDisplay, screen.palette.data(), target.path);
    // Shows the status and number before a failure is told, because the message box would hold
    // them back until it closes.
    UpdateData(FALSE);
    if (!saved) TellNotSaved(file);
    return 0;
}

// ---- closing -------------------------------------------------------------------------------

void CMenuWindow::OnDestroy() {
    CScrollDialog::OnDestroy();
    // Events still queued have no window left to handle them, so they are dropped even when the
    // settings could not be opened.
    if (m_queue) m_queue->DiscardAll();
    if (!m_bStoreOpen) return;
    // Remote mode is switched off while the link is still in place; the panel's window goes last.
    if (m_pLink) m_pLink->SendRemoteOnOff(FALSE);
    SaveScreenSettings(m_store, m_screens);
    if (CZodovRemotePanel* panel = ActivePanel())
        if (panel->GetSafeHwnd()) panel->DestroyWindow();
}

void CMenuWindow::OnPaint() {
    if (!IsIconic()) {
        CScrollDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Centres the icon by hand while the window is minimised: 36 pixels with an icon of 32 give
    // (36 - 32 + 1) / 2 = 2.
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (m_hIcon) dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMenuWindow::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}
