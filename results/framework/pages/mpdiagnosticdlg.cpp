/*
 * Shows a protocol part the program cannot interpret as a header line followed by a short hex
 * dump. OnInitDialog takes the bytes from the static s_pMeasureProtocol if it is set, else from
 * the page's own record, and passes them to DumpBytes. The finished text goes through m_strDump
 * and DoDataExchange into the edit control, so it has to be complete before the closing
 * UpdateData(FALSE).
 */
#include "mpdiagnosticdlg.h"

#include "measprot.h"
#include "mppageresource.h"
#include "mptypes.h"

namespace {

constexpr int kBytesPerLine = 16, kBytesPerHalf = 8, kDumpMaxLines = 4;
constexpr size_t kRecordHeader = 4; // u16 length, u16 type
constexpr COLORREF kLinkHover = RGB(255, 0, 0);

} // namespace

CMPDiagnosticDlg::CMPDiagnosticDlg(CWnd* pParent) : CMDlgView(IDD, pParent) {
    m_fontDump.CreateFont(12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"Courier New");
}

BOOL CMPDiagnosticDlg::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->m_pRest && pProtocol->m_nRestLength != 0;
}

void CMPDiagnosticDlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP_DIAG_LINK, m_wndLink);
    DDX_Control(pDX, IDC_MP_DIAG_DUMP, m_wndDump);
    DDX_Text(pDX, IDC_MP_DIAG_DUMP, m_strDump);
}

CString CMPDiagnosticDlg::DumpBytes(const BYTE* bytes, int count) {
    CString dump;
    int lines = 0;
    // i counts from 1 so that the modulo tests fire after the 8th and 16th byte of a line. A null
    // pointer ends the loop at once and gives an empty dump.
    for (int i = 1; bytes && i <= count; ++i) {
        CString hex;
        hex.Format(u"%.2X ", bytes[i - 1]);
        dump += hex;
        // The test for 16 comes first because every multiple of 16 is also one of 8; the other way
        // round a line would end in "- " and never break.
        if (i % kBytesPerLine == 0) {
            dump += u"\r\n";
            if (++lines == kDumpMaxLines) {
                // 64 bytes fill the four lines exactly and get no dots; with 65 bytes i is 64 here
                // and the dots follow.
                if (i < count) dump += u"...\r\n";
                break;
            }
        } else if (i % kBytesPerHalf == 0) {
            dump += u"- ";
        }
    }
    return dump;
}

void CMPDiagnosticDlg::SizeLinkToText() {
    CString text;
    m_wndLink.GetWindowText(text);
    CClientDC dc(&m_wndLink);
    CFont* font = m_wndLink.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent(text);
    if (old) dc.SelectObject(old);
    CRect place;
    m_wndLink.GetWindowRect(&place);
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen coordinates.
    ScreenToClient(&place);
    // The static centres its text: the link keeps that centre.
    const int centre = place.CenterPoint().x;
    // A link from 100 to 300 with a text 120 wide has its centre at 200 and now runs from 140 to
    // 260.
    m_wndLink.SetWindowPos(nullptr, centre - size.cx / 2, place.top, size.cx, place.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CMPDiagnosticDlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // The control does not copy the font, so m_fontDump is a member and lives as long as the page.
    m_wndDump.SetFont(&m_fontDump, TRUE);
    m_wndLink.SetColours(m_wndLink.GetLinkColour(), m_wndLink.GetVisitedColour(), kLinkHover);
    SizeLinkToText();

    CString header;
    const BYTE* bytes = nullptr;
    int count = 0;
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        bytes = old->m_pRest;
        count = bytes ? old->m_nRestLength : 0;
        header.Format(u"Unknown structure detected.ID: 0x%.2X. Rest length: %d Bytes.\r\n\r\n",
                      bytes && count > 0 ? bytes[0] : 0, count);
    } else if (m_pContainer && m_pRecord) {
        const int length = m_pRecord->wLength;
        header.Format(u"Unknown structure detected! ID=0x%.4X, Length= %d Bytes.\r\n\r\n",
                      int(m_pRecord->wType), length);
        // A record shorter than its own header has nothing to dump.
        bytes = reinterpret_cast<const BYTE*>(m_pRecord) + kRecordHeader;
        count = length > int(kRecordHeader) ? length - int(kRecordHeader) : 0;
    } else {
        return FALSE;
    }
    m_strDump += header + DumpBytes(bytes, count);
    UpdateData(FALSE);
    return TRUE;
}

MP_NAMED_CREATOR("CMPDiagnosticDlg", MpCreatePage<CMPDiagnosticDlg>);
