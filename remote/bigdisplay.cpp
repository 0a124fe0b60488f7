/*
 * Runs the enlarged display window for both tester families: the base dialog picks control ids,
 * scale and geometry by m_family, and the derived classes just name the family and its template.
 * Picture and LED events change m_info under m_info.m_lock and then post WM_BIGDISPLAY_REPAINT,
 * whose handler brings the controls up to date. Opened in remote mode, the window first takes over
 * the panel's picture and LEDs. OK, Cancel and Close all lead through DestroyWindow to OnDestroy,
 * which stops the timer and tells the main window.
 */
#include "bigdisplay.h"

#include "resource.h"

namespace {

// The position is the LED index, since DoDataExchange binds ids[i] to m_leds[i]; the lengths 6 and
// 5 must match LedCount(). Id 1406 is an LED in this family but a label in the text family.
constexpr int kLedLedIds[6] = {1397, 1398, 1399, 1400, 1401, 1406};
constexpr int kLedLabelIds[] = {1407, 1405, 1431, 1404, 1403, 1402, 1408, 1409, 1410};
constexpr int kTextLedIds[5] = {1397, 1398, 1399, 1400, 1401};
constexpr int kTextLabelIds[] = {1405, 1406, 1404, 1403, 1402};

} // namespace

BEGIN_MESSAGE_MAP(CZodovBigDisplayBase, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_MESSAGE(WM_BIGDISPLAY_REPAINT, OnRepaint)
END_MESSAGE_MAP()

CZodovBigDisplayBase::CZodovBigDisplayBase(RemoteFamily family, UINT templateId)
    : CDialog(templateId, nullptr), m_family(family), m_nTemplate(templateId) {}

// The window has to go while this class's members still exist, because OnDestroy uses m_info, the
// blink timer and the label font.
CZodovBigDisplayBase::~CZodovBigDisplayBase() {
    if (GetSafeHwnd()) DestroyWindow();
}

CZodovLedBigDisplay::CZodovLedBigDisplay() : CZodovBigDisplayBase(FAMILY_LED, IDD_BIGDISPLAY_LED) {}
CZodovBigDisplay::CZodovBigDisplay() : CZodovBigDisplayBase(FAMILY_TEXT, IDD_BIGDISPLAY_TEXT) {}

// The values are stored before CDialog::Create because OnInitDialog runs inside that call and
// already reads the panel and the remote state.
BOOL CZodovBigDisplayBase::Create(CWnd* mainWindow, int remoteState, CZodovRemotePanel* panel) {
    m_pMainWindow = mainWindow;
    m_nRemoteState = remoteState;
    m_pPanel = panel;
    return CDialog::Create(m_nTemplate, mainWindow);
}

void CZodovBigDisplayBase::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_family == FAMILY_LED ? IDC_BIG_LED_DISPLAY : IDC_BIG_TEXT_DISPLAY, m_display);
    const int* ids = m_family == FAMILY_LED ? kLedLedIds : kTextLedIds;
    for (int i = 0; i < LedCount(); ++i)
        DDX_Control(pDX, ids[i], m_leds[i]);
}

BOOL CZodovBigDisplayBase::OnInitDialog() {
    CDialog::OnInitDialog();
    LOGFONTW font = {};
    if (CFont* dialogFont = GetFont()) dialogFont->GetLogFont(&font);
    font.lfHeight = 24;
    font.lfWeight = FW_BOLD;
    m_labelFont.DeleteObject();
    m_labelFont.CreateFontIndirect(&font);
    auto setLabels = [&](const int* ids, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (CWnd* label = GetDlgItem(ids[i])) label->SetFont(&m_labelFont);
    };
    if (m_family == FAMILY_LED)
        setLabels(kLedLabelIds, std::size(kLedLabelIds));
    else
        setLabels(kTextLabelIds, std::size(kTextLabelIds));
    if (m_family == FAMILY_LED) {
        m_display.m_nScale = 8;
        m_info.Init(6, 21, 8);
    } else {
        m_display.m_nScale = 10;
        m_info.Init(5, 16, 4);
    }
    for (int i = 0; i < LedCount(); ++i)
        m_leds[i].SetLed(ID_LED_RED, ID_LED_OFF, ID_SHAPE_ROUND);
    // The family's display geometry whatever the remote state: opened out of
    // remote mode the window would otherwise never show a picture later.
    const DISPLAY_PARAMS& params = m_pPanel ? m_pPanel->m_info.m_params : FamilyDisplayParams(m_family);
    m_display.m_params = params;
    m_info.SetDisplayParams(params);
    // Here 0 means remote mode, the reverse of the BOOL that SetRemote and SetRemoteState take.
    if (m_nRemoteState == 0) {
        TakeOverPanel();
    } else {
        CSingleLock lock(&m_info.m_lock, TRUE);
        SetRemote(FALSE);
        m_info.SetRemoteState(FALSE);
    }
    return TRUE;
}

void CZodovBigDisplayBase::TakeOverPanel() {
    BOOL changed = FALSE;
    {
        CSingleLock lock(&m_info.m_lock, TRUE);
        SetRemote(TRUE);
        m_info.SetRemoteState(TRUE);
        if (m_pPanel) {
            // Taken inside this window's own lock; code that needs both locks must keep this
            // order, or two threads could deadlock. It is held through CopyPicture, which reads
            // from the pointer that GetPicture handed out.
            CSingleLock panelLock(&m_pPanel->m_info.m_lock, TRUE);
            const auto& leds = m_pPanel->m_info.m_leds;
            for (size_t i = 0; i < leds.size(); ++i)
                m_info.SetLed(int(i), leds[i].nState);
            BYTE* bands = nullptr;
            int size = 0;
            m_pPanel->m_info.GetPicture(&bands, &size);
            const BYTE* source = bands;
            m_info.CopyPicture(&source, size);
        }
        changed = m_info.TakeChanged();
    }
    if (changed) PostMessage(WM_BIGDISPLAY_REPAINT);
}

// Switches the window's side only. OnInitDialog, TakeOverPanel and OnRemoteState pair it with
// m_info.SetRemoteState under one hold of the lock, so that controls and stored state change
// together.
void CZodovBigDisplayBase::SetRemote(BOOL on) {
    m_bEnabled = on;
    m_display.ResetPicture(on);
    ShowRemoteLeds(*this, m_nBlinkTimer, m_leds, LedCount(), on);
}

BOOL CZodovBigDisplayBase::OnLinkEvent(const LINK_EVENT* event) {
    if (!event) return FALSE;
    switch (event->dwEvent) {
    case LINK_EV_TEXT_LINES:
    case LINK_EV_LEDS:
    case LINK_EV_CURSORS:
    case LINK_EV_MONO_BAND:
    case LINK_EV_MONO_DONE:
        break;
    default:
        return FALSE;
    }
    CSingleLock lock(&m_info.m_lock, TRUE);
    const BOOL result = m_info.ApplyEvent(*event);
    if (m_info.TakeChanged() && GetSafeHwnd()) PostMessage(WM_BIGDISPLAY_REPAINT);
    return result;
}

void CZodovBigDisplayBase::OnRemoteState(const LINK_EVENT* event) {
    if (!event) return;
    CSingleLock lock(&m_info.m_lock, TRUE);
    if (event->dwParam == LINK_STATE_OFF || event->dwParam == LINK_STATE_ON) {
        SetRemote(BOOL(event->dwParam));
        m_info.SetRemoteState(BOOL(event->dwParam));
        if (m_info.TakeChanged() && GetSafeHwnd()) PostMessage(WM_BIGDISPLAY_REPAINT);
    }
}

LRESULT CZodovBigDisplayBase::OnRepaint(WPARAM, LPARAM) {
    // Dropped before the state is read, so one pass serves a burst of events, while an event
    // arriving later posts a fresh message.
    DropQueuedMessages(m_hWnd, WM_BIGDISPLAY_REPAINT);
    const bool blinking = ApplyRepaint(RepaintSteps{m_info, m_display, m_leds, LedCount(), m_family},
                                       [this](BOOL on) { SetRemote(on); });
    KeepBlinkTimer(*this, m_nBlinkTimer, blinking);
    return 0;
}

void CZodovBigDisplayBase::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == REMOTE_BLINK_TIMER) TickBlinkingLeds(m_leds, LedCount());
    CDialog::OnTimer(nIDEvent);
}

// CDialog's own handler would call EndDialog, which merely hides a modeless window; OnCancel is
// overridden for the same reason.
void CZodovBigDisplayBase::OnOK() {
    DestroyWindow();
}

void CZodovBigDisplayBase::OnCancel() {
    DestroyWindow();
}

void CZodovBigDisplayBase::OnClose() {
    DestroyWindow();
}

void CZodovBigDisplayBase::OnDestroy() {
    {
        CSingleLock lock(&m_info.m_lock, TRUE);
        InterlockedExchange(&m_info.m_lRemoteOn, 0);
    }
    DropQueuedMessages(m_hWnd, WM_BIGDISPLAY_REPAINT);
    KeepBlinkTimer(*this, m_nBlinkTimer, false);
    CDialog::OnDestroy();
    m_labelFont.DeleteObject();
    // Posted, not sent: the main window deletes this object on receipt, which must not happen
    // while this handler is still running.
    if (m_pMainWindow && m_pMainWindow->GetSafeHwnd()) m_pMainWindow->PostMessage(WM_BIGDISPLAY_CLOSED, 0, 0);
}
