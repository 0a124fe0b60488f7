/*
 * Shows a record's note, edits it in the record's own memory and exports it to CSV. TextField
 * finds the field for both record types, and NoteText decodes it for the page as well as for
 * ExportCsv. Each change of the text runs OnChangeNotes, which rewrites the whole field and marks
 * the document as modified.
 */
#include "mpinfo.h"

#include "csvline.h"
#include "mppageresource.h"
#include "mptitles.h"

#include <afxext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kNotesV5Type = 170, kNotesType = 264;
constexpr UINT kNotesTitle = 7252;

} // namespace

BEGIN_MESSAGE_MAP(CMPInfo, CMDlgView)
ON_EN_CHANGE(IDC_MP_NOTES, OnChangeNotes)
END_MESSAGE_MAP()

CMPInfo::CMPInfo(CWnd* pParent) : CMDlgView(IDD, pParent) {}

BYTE* CMPInfo::TextField(tagMpRecord* record, int* available) {
    *available = 0;
    if (!record) return nullptr;
    int offset = 0;
    switch (record->wType & MP_TYPE_MASK) {
    case kNotesV5Type:
        offset = 4;
        break;
    case kNotesType:
        offset = 6;
        break;
    default:
        return nullptr;
    }
    *available = std::clamp(int(record->wLength) - offset, 0, kFieldBytes);
    return reinterpret_cast<BYTE*>(record) + offset;
}

CString CMPInfo::NoteText(const BYTE* field, int available) {
    int n = 0;
    // The bound is tested before the byte is read, so a field without a zero byte ends at
    // available.
    while (field && n < available && field[n])
        ++n;
    CString text;
    SetStringFromBytes(text, field, n);
    return text;
}

void CMPInfo::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MP_NOTES, m_strNote);
    DDV_MaxChars(pDX, m_strNote, kMaxChars);
}

BOOL CMPInfo::OnInitDialog() {
    CMDlgView::OnInitDialog();
    int available = 0;
    BYTE* field = m_pContainer ? TextField(m_pRecord, &available) : nullptr;
    if (field) {
        m_strNote = NoteText(field, available);
        // OnChangeNotes writes all kFieldBytes, which a shorter record could not take; m_pText
        // then stays null.
        if (available == kFieldBytes) m_pText = field;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CMPInfo::OnChangeNotes() {
    if (!m_pText) return;
    UpdateData(TRUE);
    std::string ansi = qx::ToAnsi(std::u16string_view(m_strNote.GetString(), size_t(m_strNote.GetLength())));
    // The zeroed buffer wipes what a longer earlier note left behind. At most 5119 bytes are
    // copied, so the last byte stays zero; this limit counts bytes, while DDV_MaxChars counts
    // characters.
    std::vector<BYTE> field(kFieldBytes, 0);
    std::memcpy(field.data(), ansi.data(), std::min(ansi.size(), size_t(kMaxChars)));
    std::memcpy(m_pText, field.data(), field.size());
    if (auto* view = dynamic_cast<CView*>(GetParent()))
        if (CDocument* doc = view->GetDocument()) doc->SetModifiedFlag(TRUE);
}

BOOL CMPInfo::WriteCsvNotes(const CString& note, HANDLE file) {
    const CString none;
    return WriteCsvLine(0, MpLoadTitle(kNotesTitle), none, none, none, none, file, TRUE) &&
           WriteCsvLine(1, note, none, none, none, none, file, TRUE);
}

BOOL CMPInfo::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5*, int*) {
    int available = 0;
    const BYTE* field = TextField(record, &available);
    // A record without a notes field is not an error for the export: nothing is written and TRUE
    // is returned.
    if (!field) return TRUE;
    return WriteCsvNotes(NoteText(field, available), target.file);
}

MP_PAGE_CLASS(CMPInfo, MpCreatePage<CMPInfo>, MpPlainFilter, CMPInfo::ExportCsv);
