/*
 * Runs a modal dialog over three linked combo boxes: the chosen kind decides which profile names
 * the other two offer. The caller's variables are the dialog's working state, reached through
 * pointers that Run stores, so the handlers write to them directly. OnInitDialog settles the kind
 * first, then FillProfiles loads the names and sets both indexes; OnTypeChanged repeats that
 * second step. Combo positions double as indexes into the kinds and names, so the lists must keep
 * insertion order.
 */
#include "copyprofiledialog.h"

#include "rubricregistry.h"

#include "mfc/ddx.h"

#include <algorithm>

namespace {

enum : UINT {
    IDS_TYPE_VOIP = 61,
    IDS_TYPE_PROFILES = 62,
    IDS_TYPE_UNKNOWN = 63,
    IDS_TYPE_VL = 472,
    IDS_TYPE_RFC = 728
};

// Copies the dialog's choices into the tree's profile copy.
INT_PTR RunCopyProfileDialog(CWnd* pParent, WORD& wRubricId, int& nSource, int& nTarget,
                             const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>& kinds) {
    if (kinds.empty()) return IDCANCEL;
    // The dialog works on a byte, so a source outside 0 to 255 starts at 0; -1 and 300 both become
    // 0.
    BYTE source = nSource >= 0 && nSource < 256 ? (BYTE)nSource : 0;
    CCopyProfile dialog(pParent);
    const INT_PTR result = dialog.Run(&wRubricId, &source, &nTarget, &kinds);
    // 255 is the byte form of "nothing selected", written by OnSourceChanged, and goes back to the
    // caller as -1.
    nSource = source == 255 ? -1 : source;
    return result;
}

} // namespace

HcfgCopyProfileDialogFn HcfgCopyProfileDialog = &RunCopyProfileDialog;

CString CopyProfileTypeName(WORD containerId) {
    UINT id = IDS_TYPE_UNKNOWN;
    switch (containerId) {
    case RUBRIC_VOIP_PROFILE:
        id = IDS_TYPE_VOIP;
        break;
    case RUBRIC_ACCESS_PROFILE:
        id = IDS_TYPE_PROFILES;
        break;
    case RUBRIC_VIRTUAL_LINE:
        id = IDS_TYPE_VL;
        break;
    case RUBRIC_RFC2544_PROFILE:
        id = IDS_TYPE_RFC;
        break;
    default:
        break;
    }
    CString text;
    text.LoadString(id);
    return text;
}

BEGIN_MESSAGE_MAP(CCopyProfile, CDialog)
ON_CBN_SELCHANGE(CCopyProfile::IDC_TYPE, OnTypeChanged)
ON_CBN_SELCHANGE(CCopyProfile::IDC_SOURCE, OnSourceChanged)
ON_CBN_SELCHANGE(CCopyProfile::IDC_DESTINATION, OnDestinationChanged)
END_MESSAGE_MAP()

CCopyProfile::CCopyProfile(CWnd* pParent) : CDialog(IDD, pParent) {}

// The pointers must stay valid until DoModal returns. Choices made before a Cancel stay in the
// caller's variables, so the result decides whether they count.
INT_PTR CCopyProfile::Run(WORD* pContainerId, BYTE* pSourceIndex, int* pDestIndex,
                          const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>* pKinds) {
    if (!pContainerId || !pSourceIndex || !pDestIndex || !pKinds || pKinds->empty()) return IDCANCEL;
    m_pContainerId = pContainerId;
    m_pSourceIndex = pSourceIndex;
    m_pDestIndex = pDestIndex;
    m_pKinds = pKinds;
    return DoModal();
}

void CCopyProfile::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TYPE, m_Type);
    DDX_Control(pDX, IDC_SOURCE, m_Source);
    DDX_Control(pDX, IDC_DESTINATION, m_Destination);
}

BOOL CCopyProfile::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the combo boxes; before it they have no
    // window to fill.
    CDialog::OnInitDialog();
    if (!m_pKinds || m_pKinds->empty()) return TRUE;
    for (size_t i = 0; i < m_pKinds->size(); ++i) {
        m_Type.AddString(CopyProfileTypeName((*m_pKinds)[i].wRubricId));
        if ((*m_pKinds)[i].wRubricId == *m_pContainerId) m_Type.SetCurSel((int)i);
    }
    m_nTypeShown = m_Type.GetCurSel();
    // No kind matched the caller's id, so the first one is shown and its id written back, keeping
    // the two in agreement.
    if (m_nTypeShown < 0) {
        m_nTypeShown = 0;
        *m_pContainerId = (*m_pKinds)[0].wRubricId;
        m_Type.SetCurSel(0);
    }
    FillProfiles();
    return TRUE;
}

void CCopyProfile::FillProfiles() {
    const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind = (*m_pKinds)[(size_t)m_nTypeShown];
    // The count is held within the bounds of szNames; a negative one gives empty lists.
    const int count = std::clamp(kind.nNames, 0, (int)HCFG_COPY_PROFILE_MAX_NAMES);
    m_Source.ResetContent();
    m_Destination.ResetContent();
    for (int i = 0; i < count; ++i) {
        // A name fills its 32 characters at most, terminated or not.
        const WCHAR* chars = kind.szNames[i];
        const int length = (int)(std::find(chars, chars + HCFG_COPY_PROFILE_NAME_CHARS, 0) - chars);
        const CString name(chars, length);
        m_Source.AddString(name);
        m_Destination.AddString(name);
    }
    // The index may come from a kind with more names: 5 with 3 names goes back to 0.
    if (*m_pSourceIndex > count) *m_pSourceIndex = 0;
    m_Source.SetCurSel(*m_pSourceIndex);
    *m_pDestIndex = *m_pSourceIndex + 1;
    m_Destination.SetCurSel(*m_pDestIndex);
}

void CCopyProfile::OnTypeChanged() {
    const int selected = m_Type.GetCurSel();
    // Choosing the shown kind again must not refill the lists, which would reset the destination.
    if (selected < 0 || selected == m_nTypeShown || selected >= (int)m_pKinds->size()) return;
    m_nTypeShown = selected;
    *m_pContainerId = (*m_pKinds)[(size_t)selected].wRubricId;
    FillProfiles();
}

void CCopyProfile::OnSourceChanged() {
    const int selected = m_Source.GetCurSel();
    *m_pSourceIndex = selected < 0 ? 255 : (BYTE)selected;
}

void CCopyProfile::OnDestinationChanged() {
    *m_pDestIndex = m_Destination.GetCurSel();
}
