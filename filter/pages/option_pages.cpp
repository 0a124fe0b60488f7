// The layer 1, text and other pages.
#include "option_pages.h"

#include "../record_words.h"
#include "../resource.h"

#include <cstring>

#include <algorithm>

// Drives pages of plain check boxes from a table that ties each control id to the byte offset of a
// word in the settings record. Entry i of m_boxes and entry i of m_checks belong together, and
// entry 0 must be the active box, since its state enables the others. The layer 1 and other pages
// are just such tables, while the text page adds a string that it exchanges and stores itself.
BEGIN_MESSAGE_MAP(CFiltCheckPage, CFilterChDlg)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
END_MESSAGE_MAP()

CFiltCheckPage::CFiltCheckPage(UINT templateId, std::initializer_list<Box> boxes)
    : CFilterChDlg(templateId), m_boxes(boxes), m_checks(boxes.size(), 0) {}

void CFiltCheckPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    for (size_t i = 0; i < m_boxes.size(); ++i)
        DDX_Check(pDX, m_boxes[i].id, m_checks[i]);
}

void CFiltCheckPage::EnableDependents(BOOL enable) {
    // Starts at 1 so that the active box stays usable when the page is switched off.
    for (size_t i = 1; i < m_boxes.size(); ++i)
        EnableControls({m_boxes[i].id}, enable);
}

BOOL CFiltCheckPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    // Any nonzero word becomes 1, because DDX_Check accepts only the states 0 to 2.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_checks[i] = RecordWord(reinterpret_cast<BYTE*>(s) + m_boxes[i].offset).Get() ? 1 : 0;
    UpdateData(FALSE);
    EnableDependents(m_checks[0]);
    return TRUE;
}

BOOL CFiltCheckPage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    for (size_t i = 0; i < m_boxes.size(); ++i)
        RecordWord(reinterpret_cast<BYTE*>(s) + m_boxes[i].offset).Set(DWORD(m_checks[i]));
    return TRUE;
}

void CFiltCheckPage::OnActive() {
    EnableDependents(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

CFilt_L1::CFilt_L1()
    : CFiltCheckPage(IDD_PAGE_LAYER1, {{IDC_PAGE_ACTIVE, offsetof(FILTER_SETTINGS, layer1Active)},
                                       {IDC_P1040, offsetof(FILTER_SETTINGS, layer1StatusPass)},
                                       {IDC_P1062, offsetof(FILTER_SETTINGS, crcOkPass)},
                                       {IDC_P1063, offsetof(FILTER_SETTINGS, crcErrorPass)}}) {}

CFilt_Other::CFilt_Other()
    : CFiltCheckPage(IDD_PAGE_OTHER, {{IDC_PAGE_ACTIVE, offsetof(FILTER_SETTINGS, otherActive)},
                                      {IDC_P1062, offsetof(FILTER_SETTINGS, userToNetPass)},
                                      {IDC_P1063, offsetof(FILTER_SETTINGS, netToUserPass)},
                                      {IDC_P1064, offsetof(FILTER_SETTINGS, testerPass)},
                                      {IDC_P1067, offsetof(FILTER_SETTINGS, sarnicStartPass)},
                                      {IDC_P1041, offsetof(FILTER_SETTINGS, sarnicResultPass)},
                                      {IDC_P1042, offsetof(FILTER_SETTINGS, sarnicStopPass)}}) {}

CFilt_Text::CFilt_Text()
    : CFiltCheckPage(IDD_PAGE_TEXT, {{IDC_PAGE_ACTIVE, offsetof(FILTER_SETTINGS, textActive)},
                                     {IDC_P1040, offsetof(FILTER_SETTINGS, textMatchCase)},
                                     {IDC_P1062, offsetof(FILTER_SETTINGS, textVisibleOnly)}}) {}

void CFilt_Text::DoDataExchange(CDataExchange* pDX) {
    CFiltCheckPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_P1092, m_strText);
    // 127 characters leave room for the terminator in the 128-character field.
    DDV_MaxChars(pDX, m_strText, 127);
}

void CFilt_Text::EnableDependents(BOOL enable) {
    CFiltCheckPage::EnableDependents(enable);
    EnableControls({IDC_P1092}, enable);
}

BOOL CFilt_Text::LoadFromSettings(FILTER_SETTINGS* s, DWORD records, const void* const* info) {
    // The text is read within its field, NUL or not, and shown up to the
    // 127 characters the field keeps.
    m_strText = ReadRecordText(QX_RECORD_AT(s, text), 128, 127);
    // Comes after m_strText is set, because the base class calls UpdateData(FALSE), which sends
    // the text to the control.
    return CFiltCheckPage::LoadFromSettings(s, records, info);
}

BOOL CFilt_Text::StoreToSettings(FILTER_SETTINGS* s) {
    // Must run first: its UpdateData(TRUE) is what brings the typed text into m_strText.
    CFiltCheckPage::StoreToSettings(s);
    const int length = std::min(m_strText.GetLength(), 127);
    WCHAR text[128] = {};
    std::copy_n(LPCWSTR(m_strText), length, text);
    // The buffer starts zeroed, so the extra character copied is the terminator: "abc" writes 4
    // characters, or 8 bytes, and an empty text writes 2. The rest of the field keeps its old
    // contents.
    std::memcpy(QX_RECORD_AT(s, text), text, size_t(length + 1) * sizeof(WCHAR));
    return TRUE;
}
