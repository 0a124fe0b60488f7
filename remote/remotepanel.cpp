/*
 * Runs the remote panel between the tester link and the user. Link events change the record m_info
 * under its lock and post one repaint message; OnRepaint then brings the display, lamps and keys
 * up to date from the record. In the other direction, clicks, accelerators and touches on the
 * display's soft keys end in SendKey, which queues a code that SendWaitingKeys passes to the link
 * when the line is free. The family chosen in the constructor decides which keys, lamps, display
 * and accelerator table are used.
 */
#include "remotepanel.h"
#include "lebytes.h"

#include "resource.h"
#include "zodovcomm_common.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

// One bit per family, so a key row can name several; HasKey tests the bit of the panel's own
// family.
enum : unsigned { kText = 1u << FAMILY_TEXT, kLed = 1u << FAMILY_LED, kColor = 1u << FAMILY_COLOR };
constexpr unsigned kAll = kText | kLed | kColor;

// One key of the panel. ctrlCode is sent while Ctrl is down: digit 1 sends 49, or 58 with Ctrl.
// Keys without a second meaning repeat their code. A row with text gets that text on the blank
// icon, and a row without it shows its own icon.
struct KeyRow {
    int id;
    BYTE code;
    BYTE ctrlCode;
    unsigned families;
    int icon; // 0: a digit, star or hash key: text over the blank circle
    const char16_t* text;
};

// The keypad in the order of the panel's key members; the power key has no
// code and no command.
constexpr KeyRow kKeys[REMOTE_KEY_COUNT] = {
    {IDC_KEY_1, 49, 58, kAll, 0, u"1"},
    {IDC_KEY_2, 50, 59, kAll, 0, u"2"},
    {IDC_KEY_3, 51, 60, kAll, 0, u"3"},
    {IDC_KEY_4, 52, 61, kAll, 0, u"4"},
    {IDC_KEY_5, 53, 62, kAll, 0, u"5"},
    {IDC_KEY_6, 54, 63, kAll, 0, u"6"},
    {IDC_KEY_7, 55, 64, kAll, 0, u"7"},
    {IDC_KEY_8, 56, 65, kAll, 0, u"8"},
    {IDC_KEY_9, 57, 66, kAll, 0, u"9"},
    {IDC_KEY_0, 48, 67, kAll, 0, u"0"},
    {IDC_KEY_STAR, 42, 42, kAll, 0, u"*"},
    {IDC_KEY_HASH, 35, 35, kAll, 0, u"#"},
    {IDC_KEY_UP, 39, 39, kAll, IDI_KEY_UP, nullptr},
    {IDC_KEY_DOWN, 38, 38, kAll, IDI_KEY_DOWN, nullptr},
    {IDC_KEY_LEFT, 36, 36, kLed | kColor, IDI_KEY_LEFT, nullptr},
    {IDC_KEY_RIGHT, 37, 37, kLed | kColor, IDI_KEY_RIGHT, nullptr},
    {IDC_KEY_CHECK, 40, 40, kAll, IDI_KEY_CHECK, nullptr},
    {IDC_KEY_CROSS, 43, 43, kLed | kColor, IDI_KEY_CROSS, nullptr},
    {IDC_KEY_SHIFT, 71, 71, kLed | kColor, IDI_KEY_SHIFT, nullptr},
    {IDC_KEY_PULSE, 46, 46, kAll, IDI_KEY_PULSE, nullptr},
    {IDC_KEY_HANDSET, 45, 45, kAll, IDI_KEY_HANDSET, nullptr},
    {IDC_KEY_SOFT1, 74, 74, kAll, IDI_KEY_SOFT, nullptr},
    {IDC_KEY_SOFT2, 75, 75, kAll, IDI_KEY_SOFT, nullptr},
    {IDC_KEY_SOFT3, 76, 76, kAll, IDI_KEY_SOFT, nullptr},
    {IDC_KEY_POWER, 0, 0, kAll, IDI_KEY_POWER, nullptr},
};
// Relies on the power key being the last row of kKeys. It stays enabled with the remote off, and
// OnCommand sends nothing for it.
constexpr int kPowerKey = REMOTE_KEY_COUNT - 1;
// Indexed by the zone number from HitSoftKey, so the order must match the codes 74, 75 and 76.
constexpr int kSoftKeys[3] = {IDC_KEY_SOFT1, IDC_KEY_SOFT2, IDC_KEY_SOFT3};

constexpr int kLedIds[REMOTE_MAX_LEDS] = {IDC_LED_0, IDC_LED_1, IDC_LED_2, IDC_LED_3, IDC_LED_4, IDC_LED_5};
const char16_t* const kLedTips[REMOTE_MAX_LEDS] = {u"L1", u"L2", u"L3", u"LAN", u"PC/Trace", u"Test"};
// The text family has five lamps and SetupLeds stops at LedCount, so the null entry is not used as
// a tip.
const char16_t* const kTextLedTips[REMOTE_MAX_LEDS] = {u"L1", u"L2", u"L3", u"Trace", u"Line Power", nullptr};

// An accelerator matches only with exactly its modifiers, so the Ctrl combinations need entries of
// their own. They carry the same command ids; OnCommand looks at the Ctrl key to choose the code.
constexpr BYTE kCtrlVirt = FVIRTKEY | FCONTROL;

// The numeric keypad, with and without Ctrl, in both families' tables.
constexpr ACCEL kNumpadAccel[] = {
    {FVIRTKEY, VK_NUMPAD0, IDC_KEY_0},  {FVIRTKEY, VK_NUMPAD1, IDC_KEY_1},
    {FVIRTKEY, VK_NUMPAD2, IDC_KEY_2},  {FVIRTKEY, VK_NUMPAD3, IDC_KEY_3},
    {FVIRTKEY, VK_NUMPAD4, IDC_KEY_4},  {FVIRTKEY, VK_NUMPAD5, IDC_KEY_5},
    {FVIRTKEY, VK_NUMPAD6, IDC_KEY_6},  {FVIRTKEY, VK_NUMPAD7, IDC_KEY_7},
    {FVIRTKEY, VK_NUMPAD8, IDC_KEY_8},  {FVIRTKEY, VK_NUMPAD9, IDC_KEY_9},
    {kCtrlVirt, VK_NUMPAD0, IDC_KEY_0}, {kCtrlVirt, VK_NUMPAD1, IDC_KEY_1},
    {kCtrlVirt, VK_NUMPAD2, IDC_KEY_2}, {kCtrlVirt, VK_NUMPAD3, IDC_KEY_3},
    {kCtrlVirt, VK_NUMPAD4, IDC_KEY_4}, {kCtrlVirt, VK_NUMPAD5, IDC_KEY_5},
    {kCtrlVirt, VK_NUMPAD6, IDC_KEY_6}, {kCtrlVirt, VK_NUMPAD7, IDC_KEY_7},
    {kCtrlVirt, VK_NUMPAD8, IDC_KEY_8}, {kCtrlVirt, VK_NUMPAD9, IDC_KEY_9},
};

// Joins a family's own entries and the shared numeric keypad at compile time, own entries first.
// The nine LED entries and 20 keypad entries give the 29 asserted below.
template <size_t N>
constexpr std::array<ACCEL, N + std::size(kNumpadAccel)> WithNumpad(const ACCEL (&own)[N]) {
    std::array<ACCEL, N + std::size(kNumpadAccel)> all{};
    for (size_t i = 0; i < N; ++i)
        all[i] = own[i];
    for (size_t i = 0; i < std::size(kNumpadAccel); ++i)
        all[N + i] = kNumpadAccel[i];
    return all;
}

// The PC keyboard of the LED and colour families.
constexpr ACCEL kLedOwnAccel[] = {
    {FVIRTKEY, VK_DOWN, IDC_KEY_DOWN},
    {FVIRTKEY, VK_UP, IDC_KEY_UP},
    {FVIRTKEY, VK_LEFT, IDC_KEY_LEFT},
    {FVIRTKEY, VK_RIGHT, IDC_KEY_RIGHT},
    {FVIRTKEY, VK_RETURN, IDC_KEY_CHECK},
    {kCtrlVirt, VK_RETURN, IDC_KEY_CHECK},
    {FVIRTKEY, VK_ESCAPE, IDC_KEY_CROSS},
    {0, '*', IDC_KEY_STAR},
    {0, '#', IDC_KEY_HASH},
};
constexpr auto kLedAccel = WithNumpad(kLedOwnAccel);
static_assert(kLedAccel.size() == 29);

// The text family's: the arrows, Esc, Backspace and Enter press the soft keys.
constexpr ACCEL kTextOwnAccel[] = {
    {FVIRTKEY, VK_LEFT, IDC_KEY_SOFT1},
    {FVIRTKEY, VK_ESCAPE, IDC_KEY_SOFT1},
    {FVIRTKEY, VK_DOWN, IDC_KEY_SOFT2},
    {FVIRTKEY, VK_BACK, IDC_KEY_SOFT2},
    {FVIRTKEY, VK_RIGHT, IDC_KEY_SOFT3},
    {FVIRTKEY, VK_RETURN, IDC_KEY_SOFT3},
    {FVIRTKEY, VK_UP, IDC_KEY_UP},
    {0, '*', IDC_KEY_STAR},
    {0, '#', IDC_KEY_HASH},
    {kCtrlVirt, VK_RETURN, IDC_KEY_CHECK},
};
constexpr auto kTextAccel = WithNumpad(kTextOwnAccel);
static_assert(kTextAccel.size() == 30);

constexpr int kLedFamilyTypes[] = {0x19, 0x1A, 0x1C, 0x24, 0x26};
constexpr int kColorFamilyTypes[] = {0x27, 0x28, 0x2A, 0x2D, 0x2E, 0x2F, 0x30, 0x32, 0x36, 0x39, 0x3A, 0x3B};

} // namespace

// Type 0x19 gives the LED family and 0x27 the colour family. Any type in neither list, including
// the 0 of an unreadable identity, gives the text family.
RemoteFamily FamilyOfDeviceType(int type) {
    if (std::find(std::begin(kLedFamilyTypes), std::end(kLedFamilyTypes), type) != std::end(kLedFamilyTypes))
        return FAMILY_LED;
    if (std::find(std::begin(kColorFamilyTypes), std::end(kColorFamilyTypes), type) !=
        std::end(kColorFamilyTypes))
        return FAMILY_COLOR;
    return FAMILY_TEXT;
}

// The first word selects the layout: 1 and 2 hold the type as one byte at offset 33, 3 holds it as
// a word at offset 29. No length is passed, so the caller must supply at least 34 or 31 bytes.
int DeviceTypeOfIdentity(const BYTE* identity) {
    if (!identity) return 0;
    switch (LeWord(identity)) {
    case 1:
    case 2:
        return identity[33];
    case 3:
        return LeWord(identity + 29);
    default:
        return 0;
    }
}

const DISPLAY_PARAMS& FamilyDisplayParams(RemoteFamily family) {
    switch (family) {
    case FAMILY_LED:
        return kLedFamilyDisplay;
    case FAMILY_COLOR:
        return kColorFamilyDisplay;
    default:
        return kTextFamilyDisplay;
    }
}

// Moves the changed parts of the record into the controls and clears their flags, holding the lock
// throughout so that no event lands halfway. Returns whether a lamp still blinks, from which the
// caller sets the blink timer.
bool ApplyRepaint(const RepaintSteps& s, const std::function<void(BOOL)>& setRemote) {
    CSingleLock lock(&s.info.m_lock, TRUE);
    // The state goes first because setRemote resets the picture and all lamps; done later, it
    // would wipe out what the steps below have just shown.
    if (s.info.m_bStateChanged) {
        s.info.m_bStateChanged = FALSE;
        setRemote(BOOL(s.info.m_dwRemoteState));
    }
    if (s.family == FAMILY_COLOR) {
        if (s.info.m_bColorComplete) {
            s.info.m_bColorComplete = FALSE;
            // The cast holds only while s.family and s.display belong together, as they do when
            // the display comes from the panel's Display().
            static_cast<CZodovBmpColorDisplay&>(s.display).BuildPicture(s.info.m_colorImage,
                                                                        s.info.m_palette);
            if (s.display.GetSafeHwnd()) s.display.Invalidate(TRUE);
        }
    } else if (s.info.m_bPictureReady) {
        s.info.m_bPictureReady = FALSE;
        auto& mono = static_cast<CZodovBmpDisplay&>(s.display);
        if (s.family == FAMILY_TEXT)
            mono.BuildFramedPicture(s.info.m_bands);
        else
            mono.BuildPicture(s.info.m_bands);
        if (mono.GetSafeHwnd()) mono.Invalidate(TRUE);
    }
    bool blinking = false;
    // The record and the panel may hold different numbers of lamps. The colour record keeps none,
    // so the loop does not run there.
    const int count = std::min<int>(s.ledCount, int(s.info.m_leds.size()));
    for (int i = 0; i < count; ++i) {
        CRemoteInfo::Led& entry = s.info.m_leds[size_t(i)];
        if (entry.bChanged) {
            entry.bChanged = FALSE;
            s.leds[i].SetState(entry.nState);
        }
        // Unchanged lamps count too: one that began to blink in an earlier repaint must keep the
        // timer running.
        blinking |= s.leds[i].m_bBlinking != FALSE;
    }
    return blinking;
}

void ShowRemoteLeds(CWnd& window, UINT_PTR& timer, CALed* leds, int count, BOOL on) {
    KeepBlinkTimer(window, timer, false);
    for (int i = 0; i < count; ++i)
        leds[i].SetState(on ? 0x22 : LED_STATE_DISABLED);
    // The timer is started here without asking the lamps; when this runs within a repaint, the
    // KeepBlinkTimer call at its end decides whether it stays.
    if (on) KeepBlinkTimer(window, timer, true);
}

void TickBlinkingLeds(CALed* leds, int count) {
    for (int i = 0; i < count; ++i)
        if (leds[i].m_bBlinking) leds[i].Tick();
}

void DropQueuedMessages(HWND window, UINT message) {
    MSG pending;
    while (::PeekMessageW(&pending, window, message, message, PM_REMOVE)) {
    }
}

void KeepBlinkTimer(CWnd& window, UINT_PTR& timer, bool blinking) {
    // A nonzero timer means it is running, so repeated calls with the same wish do nothing and do
    // not restart the interval.
    if (blinking && !timer) {
        timer = window.SetTimer(REMOTE_BLINK_TIMER, REMOTE_BLINK_MS, nullptr);
    } else if (!blinking && timer) {
        window.KillTimer(REMOTE_BLINK_TIMER);
        timer = 0;
    }
}

// ---- the panel ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZodovRemotePanel, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_REMOTE_REPAINT, OnRepaint)
END_MESSAGE_MAP()

CZodovRemotePanel::CZodovRemotePanel(RemoteFamily family, UINT templateId)
    : CDialog(templateId, nullptr), m_family(family), m_nTemplate(templateId) {}

CZodovRemotePanel::~CZodovRemotePanel() {
    // Needed when the table outlives the window's own cleanup; OnDestroy sets the handle to null
    // after destroying it, so it is not freed twice.
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
}

// The two classes of each family differ only in the dialog template they load; all behaviour is in
// the base class.
CZodovLedRemoteDlg::CZodovLedRemoteDlg() : CZodovRemotePanel(FAMILY_LED, IDD_REMOTE_LED) {}
CZodovLedRemoteQvl::CZodovLedRemoteQvl() : CZodovRemotePanel(FAMILY_LED, IDD_REMOTE_LED_QVL) {}
CZodovRemoteDlg::CZodovRemoteDlg() : CZodovRemotePanel(FAMILY_TEXT, IDD_REMOTE_TEXT) {}
CZodovRemoteQvl::CZodovRemoteQvl() : CZodovRemotePanel(FAMILY_TEXT, IDD_REMOTE_TEXT_QVL) {}
CZodovColorRemoteDlg::CZodovColorRemoteDlg() : CZodovRemotePanel(FAMILY_COLOR, IDD_REMOTE_COLOR) {}
CZodovColorRemoteQvl::CZodovColorRemoteQvl() : CZodovRemotePanel(FAMILY_COLOR, IDD_REMOTE_COLOR_QVL) {}

BOOL CZodovRemotePanel::CreateWithLink(UINT templateId, CWnd* parent, CZodovComm_Common* link) {
    // Both pointers are set before Create because Create already runs OnInitDialog. The panel does
    // not delete either of them.
    m_pNotify = parent;
    m_pLink = link;
    return Create(templateId, parent);
}

CZodovDisplayBase& CZodovRemotePanel::Display() {
    if (m_family == FAMILY_COLOR) return m_colorDisplay;
    return m_display;
}

int CZodovRemotePanel::LedCount() const {
    return m_family == FAMILY_TEXT ? 5 : 6;
}

bool CZodovRemotePanel::HasKey(int controlId) const {
    for (const KeyRow& k : kKeys)
        if (k.id == controlId) return (k.families & (1u << m_family)) != 0;
    return false;
}

// Null for an unknown id and for a key the panel's family lacks, so callers must test the result.
CAButtonST* CZodovRemotePanel::Key(int controlId) {
    for (int i = 0; i < REMOTE_KEY_COUNT; ++i)
        if (kKeys[i].id == controlId && HasKey(controlId)) return &m_keys[i];
    return nullptr;
}

void CZodovRemotePanel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Display() gives the control of the panel's family, so the other display member stays without
    // a window. Keys and lamps are limited in the same way, since DDX_Control fails for an id that
    // the dialog does not contain.
    DDX_Control(pDX, IDC_REMOTE_DISPLAY, Display());
    DDX_Control(pDX, IDC_REMOTE_FRAME, m_frame);
    for (int i = 0; i < REMOTE_KEY_COUNT; ++i)
        if (HasKey(kKeys[i].id)) DDX_Control(pDX, kKeys[i].id, m_keys[i]);
    for (int i = 0; i < LedCount(); ++i)
        DDX_Control(pDX, kLedIds[i], m_leds[i]);
}

void CZodovRemotePanel::SetDisplayParams(const DISPLAY_PARAMS* params) {
    if (!params) return;
    // The display and the record each keep a copy and must agree. Until the record has a width,
    // SetBand refuses every band.
    Display().m_params = *params;
    m_info.SetDisplayParams(*params);
}

void CZodovRemotePanel::SetupKeys() {
    LOGFONTW font = {};
    if (CFont* dialogFont = GetFont()) dialogFont->GetLogFont(&font);
    font.lfHeight = 35;
    font.lfWeight = FW_BOLD;
    // SetupKeys can run again for a new window, and a CFont must be empty before it is created
    // anew. The font is a member because the buttons use its handle without owning a copy.
    m_keyFont.DeleteObject();
    m_keyFont.CreateFontIndirect(&font);
    for (int i = 0; i < REMOTE_KEY_COUNT; ++i) {
        const KeyRow& k = kKeys[i];
        if (!HasKey(k.id)) continue;
        if (k.text) {
            m_keys[i].SetWindowText(k.text);
            m_keys[i].SetFont(&m_keyFont);
            m_keys[i].SetIcon(IDI_KEY_BLANK, 0, 48, 48);
        } else {
            m_keys[i].SetIcon(k.icon, 0, 48, 48);
        }
    }
}

void CZodovRemotePanel::SetupLeds() {
    const UINT colour = m_family == FAMILY_COLOR ? ID_LED_GREEN : ID_LED_RED;
    for (int i = 0; i < LedCount(); ++i)
        m_leds[i].SetLed(colour, ID_LED_OFF, ID_SHAPE_ROUND);
    // A tooltip window left from an earlier setup is removed first, as the control cannot be
    // created twice.
    if (m_tooltips.GetSafeHwnd()) m_tooltips.DestroyWindow();
    if (!m_tooltips.Create(this, TTS_NOFADE)) return;
    const char16_t* const* tips = m_family == FAMILY_TEXT ? kTextLedTips : kLedTips;
    for (int i = 0; i < LedCount(); ++i)
        m_tooltips.AddTool(&m_leds[i], tips[i]);
    m_tooltips.SetDelayTime(TTDT_INITIAL, 100);
    m_tooltips.Activate(TRUE);
}

BOOL CZodovRemotePanel::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the controls; SetupKeys and SetupLeds need
    // them attached.
    CDialog::OnInitDialog();
    SetupKeys();
    SetupLeds();
    if (m_family == FAMILY_COLOR) {
        m_info.Init(6, 320, 240); // refused: the colour record keeps no LEDs and no lines
        m_colorDisplay.m_nScale = 1;
    } else {
        // The LED family has 6 lamps and 8 lines of 21 characters, the text family 5 lamps and 4
        // lines of 16. The lamp counts match LedCount.
        if (m_family == FAMILY_LED)
            m_info.Init(6, 21, 8);
        else
            m_info.Init(5, 16, 4);
        m_display.m_nScale = 4;
    }
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
    if (m_family == FAMILY_TEXT)
        m_hAccel = CreateAcceleratorTable(const_cast<ACCEL*>(kTextAccel.data()), int(kTextAccel.size()));
    else
        m_hAccel = CreateAcceleratorTable(const_cast<ACCEL*>(kLedAccel.data()), int(kLedAccel.size()));
    // The panel starts switched off, and a remote state event turns it on through the repaint.
    SetRemote(FALSE);
    SetFocus();
    m_contextMenu.DestroyMenu();
    m_contextMenu.LoadMenu(IDR_REMOTE_CONTEXT);
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Switches the whole panel on or off: m_bEnabled also governs the accelerators and clicks on the
// display. Both directions reset the picture and the lamps, so nothing from the previous session
// stays visible.
void CZodovRemotePanel::SetRemote(BOOL on) {
    m_bEnabled = on;
    for (int i = 0; i < REMOTE_KEY_COUNT; ++i)
        if (i != kPowerKey && HasKey(kKeys[i].id) && m_keys[i].GetSafeHwnd()) m_keys[i].EnableWindow(on);
    Display().ResetPicture(on);
    ShowRemoteLeds(*this, m_nBlinkTimer, m_leds, LedCount(), on);
}

// Called with the record's lock held. Posting leaves the work on controls to the window's own
// thread and does not wait for it.
void CZodovRemotePanel::PostRepaintIfChanged() {
    if (m_info.TakeChanged() && GetSafeHwnd()) PostMessage(WM_REMOTE_REPAINT);
}

// Applies one event to the record and returns whether it was accepted. Each family takes only its
// own event numbers; the remote state comes through OnRemoteState instead.
BOOL CZodovRemotePanel::OnLinkEvent(const LINK_EVENT* event) {
    if (!event) return FALSE;
    CSingleLock lock(&m_info.m_lock, TRUE);
    BOOL result = FALSE;
    if (m_family == FAMILY_COLOR) {
        if (event->dwEvent == LINK_EV_COLOR_DATA) {
            const BYTE* payload = event->Payload();
            // Called directly and not through ApplyEvent, whose BOOL result would hide that a full
            // screen is complete.
            const int taken = m_info.OnColourData(payload, payload ? event->dwPayloadLen : 0);
            result = taken != COLOR_DATA_REJECTED;
            if (taken == COLOR_DATA_SCREEN_DONE) {
                // The next screen's events may follow at once: the main
                // window saves this copy, not the record.
                const REMOTE_COLOR_HEADER header = m_info.ColorHeader();
                LanguageScreen screen;
                screen.language = header.language;
                screen.lastScreen = header.lastScreen;
                screen.image.assign(m_info.m_colorImage, m_info.m_colorImage + REMOTE_COLOR_IMAGE_SIZE);
                screen.palette.assign(m_info.m_palette, m_info.m_palette + REMOTE_PALETTE_SIZE);
                m_screens.push_back(std::move(screen));
                // The message carries only the language number. The screen itself waits in
                // m_screens until the receiver fetches it with TakeLanguageScreen, which takes the
                // same lock.
                if (m_pNotify && m_pNotify->GetSafeHwnd())
                    m_pNotify->PostMessage(WM_LANGUAGE_SCREEN, header.language, 0);
            }
        } else if (event->dwEvent == LINK_EV_LEDS) {
            result = m_info.ApplyEvent(*event);
        }
    } else {
        switch (event->dwEvent) {
        case LINK_EV_TEXT_LINES:
        case LINK_EV_LEDS:
        case LINK_EV_CURSORS:
        case LINK_EV_MONO_BAND:
        case LINK_EV_MONO_DONE:
            result = m_info.ApplyEvent(*event);
            break;
        default:
            break;
        }
    }
    PostRepaintIfChanged();
    return result;
}

// Reports TRUE for any event, even null; a parameter other than on or off leaves the state alone.
BOOL CZodovRemotePanel::OnRemoteState(const LINK_EVENT* event) {
    if (!event) return TRUE;
    CSingleLock lock(&m_info.m_lock, TRUE);
    if (event->dwParam == LINK_STATE_OFF || event->dwParam == LINK_STATE_ON)
        m_info.SetRemoteState(BOOL(event->dwParam));
    PostRepaintIfChanged();
    return TRUE;
}

// Hands over the oldest waiting screen, so screens leave in the order they were completed. False
// when none waits.
bool CZodovRemotePanel::TakeLanguageScreen(LanguageScreen* screen) {
    CSingleLock lock(&m_info.m_lock, TRUE);
    if (m_screens.empty() || !screen) return false;
    *screen = std::move(m_screens.front());
    m_screens.pop_front();
    return true;
}

LRESULT CZodovRemotePanel::OnRepaint(WPARAM, LPARAM) {
    // One repaint covers everything in the record, so further queued messages are dropped. This
    // must come before ApplyRepaint: a message posted after the drop then stays queued for changes
    // that this pass may miss.
    DropQueuedMessages(m_hWnd, WM_REMOTE_REPAINT);
    bool stateChanged = false;
    const bool blinking =
        ApplyRepaint(RepaintSteps{m_info, Display(), m_leds, LedCount(), m_family}, [&](BOOL on) {
            SetRemote(on);
            stateChanged = true;
        });
    // Done after ApplyRepaint has returned and released the lock, which is why the callback only
    // notes the change.
    if (stateChanged && m_keys[kPowerKey].GetSafeHwnd()) m_keys[kPowerKey].Flash(REMOTE_FLASH_MS);
    KeepBlinkTimer(*this, m_nBlinkTimer, blinking);
    // Keys waiting for a remote operation that ended go with it; the queue
    // is only touched on this thread.
    if (m_info.m_lRemoteOn == 0) DropWaitingKeys();
    return 0;
}

void CZodovRemotePanel::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == REMOTE_BLINK_TIMER) TickBlinkingLeds(m_leds, LedCount());
    if (nIDEvent == REMOTE_KEY_TIMER) SendWaitingKeys();
    CDialog::OnTimer(nIDEvent);
}

// Turns a click or an accelerator on a key into its code. The high word is 1 for an accelerator
// and the notification code for a control; a menu command has 0 there and no control in lParam.
BOOL CZodovRemotePanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // A menu command has neither a control nor the accelerator mark: the
    // context menu's sound items share their ids with keys and send nothing.
    if (code == 0 && lParam == 0 && HasKey(id)) return TRUE;
    for (int i = 0; i < REMOTE_KEY_COUNT; ++i) {
        const KeyRow& k = kKeys[i];
        if (k.id != id || i == kPowerKey || !HasKey(id)) continue;
        // Other notifications of a key button end here without sending anything.
        if (code != BN_CLICKED && code != 1) return TRUE;
        // The physical Ctrl key selects the code for clicks and accelerators alike: Ctrl with
        // numeric keypad 1 sends 58 instead of 49.
        const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
        // Set only around SendKey, which flashes the button for a key press on the keyboard but
        // not for a mouse click.
        m_bFromAccelerator = code == 1;
        SendKey(ctrl ? k.ctrlCode : k.code, &m_keys[i], FALSE);
        m_bFromAccelerator = FALSE;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CZodovRemotePanel::SendKey(BYTE code, CAButtonST* button, BOOL fromDisplay) {
    // Reads the state without the lock, which is why that field is kept apart and written by
    // interlocked exchange.
    if (m_info.m_lRemoteOn == 0 || !m_pLink) return;
    // Every key passes through the queue, even with the line free, so it cannot overtake one that
    // is still waiting.
    m_waitingKeys.push_back(code);
    SendWaitingKeys();
    if ((m_bFromAccelerator || fromDisplay) && button && button->GetSafeHwnd())
        button->Flash(REMOTE_FLASH_MS);
}

void CZodovRemotePanel::SendWaitingKeys() {
    if (m_info.m_lRemoteOn == 0 || !m_pLink) {
        DropWaitingKeys();
        return;
    }
    // One key on the line at a time: a key sent to a tester that stopped
    // reading stays in the line and would run when it reads again.
    while (!m_waitingKeys.empty() && !m_pLink->HasPendingRecords()) {
        const BYTE data[3] = {0, 5, m_waitingKeys.front()};
        m_waitingKeys.pop_front();
        m_pLink->SendRecord(0xFD, data, 3);
    }
    // The poll timer exists only while keys wait, and a running one is left alone so that its
    // interval is not restarted.
    if (m_waitingKeys.empty()) {
        if (m_nKeyTimer) KillTimer(m_nKeyTimer);
        m_nKeyTimer = 0;
    } else if (!m_nKeyTimer && GetSafeHwnd()) {
        m_nKeyTimer = SetTimer(REMOTE_KEY_TIMER, REMOTE_KEY_POLL_MS, nullptr);
    }
}

// Forgets the keys not yet handed to the link and stops polling; a record already passed to
// SendRecord is not recalled.
void CZodovRemotePanel::DropWaitingKeys() {
    m_waitingKeys.clear();
    if (m_nKeyTimer && GetSafeHwnd()) KillTimer(m_nKeyTimer);
    m_nKeyTimer = 0;
}

void CZodovRemotePanel::OnLButtonDown(UINT nFlags, CPoint point) {
    if (::GetFocus() != m_hWnd) SetFocus();
    CZodovDisplayBase& display = Display();
    if (m_bEnabled && display.GetSafeHwnd()) {
        CRect area;
        display.GetClientRect(&area);
        // The area is brought into panel coordinates to compare it with the click, and the click
        // is then brought into display coordinates for HitSoftKey.
        display.MapWindowPoints(this, &area);
        if (area.PtInRect(point)) {
            CPoint inside = point;
            MapWindowPoints(&display, &inside, 1);
            const int zone = display.HitSoftKey(inside.x, inside.y);
            // Zones 0 to 2 send 74 to 76, the codes of the soft keys in kKeys. Zone 1 sends 75 and
            // flashes the second soft key; other results are ignored.
            if (zone >= 0 && zone < 3) SendKey(BYTE(74 + zone), Key(kSoftKeys[zone]), TRUE);
        }
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CZodovRemotePanel::OnContextMenu(CWnd*, CPoint point) {
    CMenu* popup = m_contextMenu.GetSubMenu(0);
    if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CZodovRemotePanel::PreTranslateMessage(MSG* pMsg) {
    // Accelerators go first, since the dialog would otherwise take the arrows, Enter and Esc for
    // its own navigation and closing. With the panel off they are skipped and the dialog handles
    // these keys as usual.
    if (m_bEnabled && m_hAccel && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) return TRUE;
    const BOOL result = CDialog::PreTranslateMessage(pMsg);
    if (m_tooltips.GetSafeHwnd()) m_tooltips.RelayEvent(pMsg);
    return result;
}

void CZodovRemotePanel::OnDestroy() {
    {
        CSingleLock lock(&m_info.m_lock, TRUE);
        // Clearing the state first makes SendKey refuse anything that arrives during the teardown.
        // The lock lets an event being applied finish, and the block ends it before the controls
        // are touched.
        InterlockedExchange(&m_info.m_lRemoteOn, 0);
    }
    // The timers are stopped while the window still exists, because KillTimer needs its handle.
    KeepBlinkTimer(*this, m_nBlinkTimer, false);
    DropWaitingKeys();
    CDialog::OnDestroy();
    m_keyFont.DeleteObject();
    if (m_tooltips.GetSafeHwnd()) m_tooltips.DestroyWindow();
    m_contextMenu.DestroyMenu();
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
    // Null keeps the destructor and a later OnInitDialog from destroying the same table again.
    m_hAccel = nullptr;
}
