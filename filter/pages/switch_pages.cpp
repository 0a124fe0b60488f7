// The switch pages.
#include "switch_pages.h"

#include "../record_words.h"
#include "../resource.h"

namespace {

using SwitchKind = CFiltSwitchPage::Kind;

// Drives the grouping-level switches through one shared class, with a constant Kind per page
// naming its dialog template, the function that finds the level's active word in a record, and the
// gate that decides whether the box may be clicked. Loading copies the word to m_bActive and the
// box, then greys the box if GateOpen refuses; storing sends the box back through the same
// function. Pages hold only a reference to their Kind, so these constants must outlive them.
const SwitchKind kRange{IDD_PAGE_RANGE, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, rangeActive); },
                        CFiltSwitchPage::kAlways};
const SwitchKind kData{IDD_PAGE_DATA, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, dataActive); },
                       CFiltSwitchPage::kAlways};
const SwitchKind kProto{IDD_PAGE_PROTOCOL, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, protocolActive); },
                        CFiltSwitchPage::kAlways};
const SwitchKind kFrame{IDD_PAGE_FRAME, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, frameActive); },
                        CFiltSwitchPage::kAlways};
const SwitchKind kL2{IDD_PAGE_LAYER2, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, layer2Active); },
                     CFiltSwitchPage::kAlways};
const SwitchKind kL3{IDD_PAGE_LAYER3,
                     [](FILTER_SETTINGS* s) {
                         // The word is chosen on each call from the record passed in: protocol 1
                         // takes v5Layer3Active, any other value layer3Active. Load and store must
                         // see the same protocol, or a state read from one word would be written
                         // to the other.
                         return s->protocol == 1 ? QX_RECORD_AT(s, v5Layer3Active)
                                                 : QX_RECORD_AT(s, layer3Active);
                     },
                     CFiltSwitchPage::kIFrames};
const SwitchKind kBasic{IDD_PAGE_BASIC, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, basicCallActive); },
                        CFiltSwitchPage::kIFramesAndSapi0};
const SwitchKind kMes{IDD_PAGE_MESSAGES, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, messagesActive); },
                      CFiltSwitchPage::kIFramesAndSapi0};
const SwitchKind kIE{IDD_PAGE_IE, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, infoElementsActive); },
                     CFiltSwitchPage::kIFramesAndSapi0};

// This is the word kL3 finds when protocol is not 1, but without its gate, so the box stays usable
// while iPass[0] is 0.
const SwitchKind kIsdn{IDD_PAGE_ISDN, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, layer3Active); },
                       CFiltSwitchPage::kAlways};
const SwitchKind kV5{IDD_PAGE_V5, [](FILTER_SETTINGS* s) { return QX_RECORD_AT(s, v5Layer3Active); },
                     CFiltSwitchPage::kAlways};

// The class is a template parameter because Kind::word is a plain function pointer, which cannot
// carry a captured index.
template <int efClass> BYTE* V5ProtocolActive(FILTER_SETTINGS* s) {
    return QX_RECORD_AT(s, v5) + efClass * sizeof(FILTER_V5_PROTOCOL) + offsetof(FILTER_V5_PROTOCOL, active);
}
template <int efClass> constexpr SwitchKind V5Protocol(UINT templateId) {
    // kEfClass is 3, so class 2 becomes gate 5, which GateOpen turns back into ef.pass[2]. Gate
    // has int as its fixed underlying type, so values past its last enumerator are valid.
    return SwitchKind{templateId, V5ProtocolActive<efClass>,
                      CFiltSwitchPage::Gate(CFiltSwitchPage::kEfClass + efClass)};
}
const SwitchKind kV5Pstn = V5Protocol<V5EF_PSTN>(IDD_PAGE_V5_PSTN);
const SwitchKind kV5Control = V5Protocol<V5EF_CONTROL>(IDD_PAGE_V5_CONTROL);
const SwitchKind kV5Bcc = V5Protocol<V5EF_BCC>(IDD_PAGE_V5_BCC);
const SwitchKind kV5Protection = V5Protocol<V5EF_PROTECTION>(IDD_PAGE_V5_PROTECTION);
const SwitchKind kV5Link = V5Protocol<V5EF_LINK>(IDD_PAGE_V5_LINK);

} // namespace

// The derived pages declare no map of their own; MFC falls back to this one for them.
BEGIN_MESSAGE_MAP(CFiltSwitchPage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
END_MESSAGE_MAP()

BOOL CFiltSwitchPage::GateOpen(Gate gate, const FILTER_SETTINGS* s) {
    switch (gate) {
    case kIFrames:
        return s->iPass[0] != 0;
    case kIFramesAndSapi0:
        return s->iPass[0] != 0 && s->sapiPass[0] != 0;
    case kAlways:
        return TRUE;
    default:
        // The range test keeps the index between 0 and V5EF_CLASSES - 1; a gate value outside it
        // counts as open.
        return gate >= kEfClass && gate < kEfClass + int(V5EF_CLASSES) ? s->ef.pass[gate - kEfClass] != 0
                                                                       : TRUE;
    }
}

void CFiltSwitchPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
}

BOOL CFiltSwitchPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    // Any nonzero word shows as checked, so a stored 5 is loaded, and later stored, as 1.
    m_bActive = RecordWord(m_kind.word(s)).Get() ? 1 : 0;
    UpdateData(FALSE);
    EnableControls({IDC_PAGE_HEADING, IDC_PAGE_ACTIVE}, GateOpen(m_kind.gate, s));
    return TRUE;
}

BOOL CFiltSwitchPage::StoreToSettings(FILTER_SETTINGS* s) {
    // A greyed box still reports its check, so a closed gate does not clear the level.
    UpdateData(TRUE);
    RecordWord(m_kind.word(s)).Set(DWORD(m_bActive));
    return TRUE;
}

void CFiltSwitchPage::OnActive() {
    SyncTreeCheck();
}

CFilt_Range::CFilt_Range() : CFiltSwitchPage(kRange) {}
CFilt_Data::CFilt_Data() : CFiltSwitchPage(kData) {}
CFilt_Proto::CFilt_Proto() : CFiltSwitchPage(kProto) {}
CFilt_Frame::CFilt_Frame() : CFiltSwitchPage(kFrame) {}
CFilt_L2::CFilt_L2() : CFiltSwitchPage(kL2) {}
CFilt_L3::CFilt_L3() : CFiltSwitchPage(kL3) {}
CFilt_Basic::CFilt_Basic() : CFiltSwitchPage(kBasic) {}
CFilt_Mes::CFilt_Mes() : CFiltSwitchPage(kMes) {}
CFilt_IE::CFilt_IE() : CFiltSwitchPage(kIE) {}
CFilt_ISDN::CFilt_ISDN() : CFiltSwitchPage(kIsdn) {}
CFilt_V5::CFilt_V5() : CFiltSwitchPage(kV5) {}
CFilt_V5_PSTN::CFilt_V5_PSTN() : CFiltSwitchPage(kV5Pstn) {}
CFilt_V5_Cont::CFilt_V5_Cont() : CFiltSwitchPage(kV5Control) {}
CFilt_V5_BCC::CFilt_V5_BCC() : CFiltSwitchPage(kV5Bcc) {}
CFilt_V5_Prot::CFilt_V5_Prot() : CFiltSwitchPage(kV5Protection) {}
CFilt_V5_Link::CFilt_V5_Link() : CFiltSwitchPage(kV5Link) {}
