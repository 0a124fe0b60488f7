/*
 * Supplies what result pages share: finding a record's body for the container's version, detecting
 * 1TR6, hiding child windows, and small label and text helpers. SetContainer gives one page its
 * container, while the older-layout protocol pointer is static and so changes for every page at
 * once. IsProtocol1TR6 asks that protocol first and walks the container's records only when it is
 * null.
 */
#include "mdlgview.h"

#include "hmp5.h"
#include "kits/label.h"
#include "measprot.h"

#include <string>
#include <string_view>

namespace {

constexpr WORD kAccessType = 3;       // the ISDN access record
constexpr BYTE kDChannel1TR6 = 2;     // D-channel protocol code of 1TR6
constexpr size_t kAccessProtocol = 3; // its place in the access body

BOOL CALLBACK HideChild(HWND hwnd, LPARAM) {
    ShowWindow(hwnd, SW_HIDE);
    // TRUE keeps the enumeration going; FALSE would stop it after the first child.
    return TRUE;
}

} // namespace

IMPLEMENT_DYNAMIC(CMDlgView, CDialog)

BEGIN_MESSAGE_MAP(CMDlgView, CDialog)
END_MESSAGE_MAP()

CMeasureProtocol* CMDlgView::s_pMeasureProtocol = nullptr;

CMDlgView::CMDlgView(UINT nTemplateId, CWnd* pParent)
    : CDialog(nTemplateId, pParent), m_nTemplateId(nTemplateId) {}

CMDlgView::~CMDlgView() {
    // The derived page's destructor has already run here, so messages sent while the window goes
    // reach only this class's handlers, not the page's.
    DestroyWindow();
}

BOOL CMDlgView::SetContainer(CHmp5* pContainer) {
    m_pContainer = pContainer;
    return pContainer != nullptr;
}

BOOL CMDlgView::SetMeasureProtocol(CMeasureProtocol* pProtocol) {
    s_pMeasureProtocol = pProtocol;
    return pProtocol != nullptr;
}

BOOL CMDlgView::HasData(CMeasureProtocol*) {
    return FALSE;
}

void CMDlgView::SetViewCallback(MpViewCallbackFn) {}

BYTE* CMDlgView::GetRecordBody() {
    return GetRecordBody(m_pContainer, m_pRecord);
}

BYTE* CMDlgView::GetRecordBody(CHmp5* pContainer, tagMpRecord* pRecord) {
    if (!pRecord) return nullptr;
    // Without a container the body is taken at the version 6 offset.
    BYTE version = pContainer ? pContainer->GetVersion() : 6;
    return reinterpret_cast<BYTE*>(pRecord) + MpBodyOffset(version);
}

void CMDlgView::HideAllChildren() {
    if (m_hWnd) EnumChildWindows(m_hWnd, HideChild, 0);
}

BOOL CMDlgView::IsProtocol1TR6() {
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        // Versions 2 and 3 keep the access data without a type byte, so the protocol code is byte
        // 2 here but byte 3 in the typed block below.
        if (old->m_pHeader && old->m_nHeaderLength > 0 && (old->m_pHeader[0] == 2 || old->m_pHeader[0] == 3))
            return old->m_pAccess && old->m_pAccess[2] == kDChannel1TR6;
        const BYTE* access = old->GetBlock(kAccessType);
        // The stored block counts its type byte; byte 3 must lie inside it.
        return access && old->m_aTypes[kAccessType].wSize > 3 && access[3] == kDChannel1TR6;
    }
    if (!m_pContainer) return FALSE;
    const BYTE version = m_pContainer->GetVersion();
    const BYTE* record = nullptr;
    for (int i = 0, n = m_pContainer->GetRecordCount(); i < n; ++i) {
        record = m_pContainer->NextRecord(const_cast<BYTE*>(record));
        if (!record) break;
        CMpRecordReader reader(record, version);
        // The first access record decides the answer; later ones are not looked at.
        if (reader.GetType() != kAccessType) continue;
        // The protocol byte is body byte 3 in both versions.
        return reader.Has(kAccessProtocol, 1) && reader.GetByte(kAccessProtocol) == kDChannel1TR6;
    }
    return FALSE;
}

BOOL CMDlgView::OnCommandIgnoreEnter(WPARAM wParam, LPARAM lParam) {
    if (wParam == IDOK && lParam == 0) return TRUE; // the Enter key
    return CWnd::OnCommand(wParam, lParam);
}

void CMDlgView::StyleResultLabels(CLabel& headline, CLabel& result) {
    headline.SetFontWeight(600, FALSE).SetFontHeight(14, FALSE);
    result.SetBkColor(GetSysColor(COLOR_INFOBK), FALSE).SetFontWeight(600, FALSE).SetFontHeight(16, FALSE);
}

void SetStringFromBytes(CString& s, const void* p, int n) {
    if (!p || n <= 0) {
        // Missing input clears the string instead of leaving its old text.
        s.Empty();
        return;
    }
    // Windows-1252 maps every byte to one character, so the length is n.
    std::u16string text = qx::FromAnsi(std::string_view(static_cast<const char*>(p), size_t(n)));
    s = CString(text.data(), int(text.size()));
}
