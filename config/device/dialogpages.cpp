// The clock and printer pages: dialogs of their own over small blocks.
#include "dialogpages.h"

#include "gridrows.h"

#include "mfc/ddx.h"
#include "ui/res_tables.h"

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD kField = ES_AUTOHSCROLL;

const qx::DialogItem kDateItems[] = {
    qx::LText(u"Zodov internal time:", IDC_STATIC, 7, 7, 130, 8),
    qx::RText(u"Date:", IDC_STATIC, 7, 23, 36, 8),
    qx::EditText(CHlxDate2::IDC_DAY, 47, 22, 15, 12, kField),
    qx::LText(u".", IDC_STATIC, 65, 24, 8, 8),
    qx::EditText(CHlxDate2::IDC_MONTH, 76, 22, 15, 12, kField),
    qx::LText(u".", IDC_STATIC, 94, 24, 8, 8),
    qx::EditText(CHlxDate2::IDC_YEAR, 105, 22, 15, 12, kField),
    qx::RText(u"Time:", IDC_STATIC, 7, 43, 36, 8),
    qx::EditText(CHlxDate2::IDC_HOUR, 47, 41, 15, 12, kField),
    qx::LText(u":", IDC_STATIC, 65, 43, 7, 8),
    qx::EditText(CHlxDate2::IDC_MINUTE, 76, 41, 15, 12, kField),
};
// A child window without a frame: DS_CONTROL lets the keyboard move between the page's fields and
// those of the window around it.
const qx::DialogTemplate kDatePage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 205,
    .cy = 114,
    .items = kDateItems,
};
QX_DIALOG(CHlxDate2::IDD, kDatePage);

// The rows of escape sequences: their labels and the fields' tops.
constexpr int kLabelTop[CHlxPrinter::kSequences] = {28, 48, 68, 88, 108, 128, 148, 168, 188};
// Written out because the rows are not evenly spaced: the first step is 19 units, the second 21,
// the rest 20.
constexpr int kFieldTop[CHlxPrinter::kSequences] = {26, 45, 66, 86, 106, 126, 146, 166, 186};
const LPCWSTR kSequenceLabels[CHlxPrinter::kSequences] = {
    u"Escape sequenz 1:", u"Escape sequenz 2:", u"Escape sequenz 3:",
    u"Escape sequenz 4:", u"Escape sequenz 5:", u"Escape sequenz 6:",
    u"Escape sequenz 7:", u"Escape sequenz 8:", u"Escape sequenz 9:"};

// The size counts the printer label and its box, nine sequence labels and nine times eight byte
// fields. It has to match the loops below, as n is not checked against it.
constexpr std::array<qx::DialogItem, 2 + 9 + 72> PrinterItems() {
    std::array<qx::DialogItem, 2 + 9 + 72> items{};
    int n = 0;
    items[n++] = qx::LText(u"Printer:", IDC_STATIC, 7, 9, 89, 8);
    items[n++] = qx::ComboBox(CHlxPrinter::IDC_PRINTER, 100, 7, 114, 71, CBS_DROPDOWN | WS_VSCROLL);
    for (int s = 0; s < CHlxPrinter::kSequences; ++s) {
        items[n++] = qx::LText(kSequenceLabels[s], IDC_STATIC, 7, kLabelTop[s], 89, 8);
        // Fields 18 wide at a step of 19 leave one unit between them; the last one starts at 100 +
        // 19 * 7 = 233.
        for (int k = 0; k < CHlxPrinter::kBytes; ++k)
            items[n++] =
                qx::EditText(CHlxPrinter::ByteControlId(s, k), 100 + 19 * k, kFieldTop[s], 18, 12, kField);
    }
    return items;
}
// Built at start-up: the layout is computed, not a constant expression for every compiler.
const auto kPrinterItems = PrinterItems();
// Has to stand below kPrinterItems: objects of one source file are initialised in the order of
// their definitions.
const qx::DialogTemplate kPrinterPage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 342,
    .cy = 248,
    .items = kPrinterItems,
};
QX_DIALOG(CHlxPrinter::IDD, kPrinterPage);

// The index of an entry is the code kept in the block, so reordering the list changes what stored
// settings mean.
const LPCWSTR kPrinters[] = {u"HP", u"Epson", u"Escape sequenz"};
constexpr int kDateFields = 5; // year, month, day, hour, minute from +4
// A sequence is one length byte and eight data bytes. Sequence s (0-based) starts at 5 + 9 * s, so
// the ninth takes bytes 77 to 85.
constexpr int kPrinterCode = 4, kFirstSequence = 5, kSequenceSize = 9;

// The decimal number a text begins with (blanks, an optional sign, digits);
// none when no digit follows.
std::optional<long long> LeadingNumber(const CString& text) {
    // The scan only decides whether a number is there at all; the value is then read from the
    // whole text. This keeps "no number" apart from a typed 0.
    int i = 0;
    while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.GetLength() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i >= text.GetLength() || text[i] < u'0' || text[i] > u'9') return std::nullopt;
    return HcfgReadInteger(text);
}

// A text replaced by the limit it passes.
void Clamp(CString& text, long long low, long long high) {
    // A text within the limits stays as typed, so "07" keeps its zero; a month of 13 becomes "12".
    const long long value = HcfgReadInteger(text);
    if (value < low || value > high) text.Format(u"%d", int(std::clamp(value, low, high)));
}

// Turns a list position into a text, the form m_Shown compares; no selection gives "-1".
CString Position(int index) {
    CString text;
    text.Format(u"%d", index);
    return text;
}

} // namespace

// ---- the base ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHcfgFieldsPage, CHcfgRbrcNodeDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CHcfgFieldsPage::OnInitDialog() {
    CHcfgRbrcNodeDialog::OnInitDialog();
    Transfer(FALSE);
    return TRUE;
}

void CHcfgFieldsPage::Transfer(BOOL bSave) {
    // Without a window there are no controls to exchange texts with, so neither direction does
    // anything.
    if (!GetSafeHwnd()) return;
    if (!bSave) {
        Fill();
        UpdateData(FALSE);
        return;
    }
    // The order matters: the controls' texts reach the members, the members are corrected, then
    // stored, and the last exchange shows the corrected texts.
    UpdateData(TRUE);
    Validate();
    Store();
    UpdateData(FALSE);
}

// The call is not passed on to the base class, since a CDialog ends itself on OK and this page has
// to stay open.
void CHcfgFieldsPage::OnOK() {
    Transfer(TRUE);
}

void CHcfgFieldsPage::OnSize(UINT nType, int cx, int cy) {
    SetPageSize(nType, cx, cy);
    CenterControls();
}

// ---- the clock -----------------------------------------------------------------------

CHlxDate2::CHlxDate2(CWnd* pParent) : CHcfgFieldsPage(IDD, pParent) {}

BOOL CHlxDate2::OnInitDialog() {
    // The edit fields exist once the dialog does: two characters each.
    for (int id : {IDC_DAY, IDC_MONTH, IDC_YEAR, IDC_HOUR, IDC_MINUTE})
        SendDlgItemMessage(id, EM_LIMITTEXT, 2, 0);
    // Comes last because it fills the fields. EM_LIMITTEXT restrains typing only, not texts set by
    // the program.
    return CHcfgFieldsPage::OnInitDialog();
}

void CHlxDate2::DoDataExchange(CDataExchange* pDX) {
    CHcfgFieldsPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DAY, m_strDay);
    DDX_Text(pDX, IDC_MONTH, m_strMonth);
    DDX_Text(pDX, IDC_YEAR, m_strYear);
    DDX_Text(pDX, IDC_HOUR, m_strHour);
    DDX_Text(pDX, IDC_MINUTE, m_strMinute);
}

void CHlxDate2::Fill() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Listed in the order of the block's bytes, year at +4 to minute at +8. Store needs the same
    // order.
    CString* fields[kDateFields] = {&m_strYear, &m_strMonth, &m_strDay, &m_strHour, &m_strMinute};
    for (int i = 0; i < kDateFields; ++i) {
        // Two digits, so a stored 7 shows as "07". A byte outside the block leaves the member's
        // text alone, and that text is still remembered below.
        if (bytes.Has(4 + i, 1)) fields[i]->Format(u"%.2d", int(bytes.pData[4 + i]));
        m_Shown.Remember(fields[i], *fields[i]);
    }
}

void CHlxDate2::Validate() {
    // The year is not listed, so its text passes on as typed.
    const std::pair<CString*, std::pair<int, int>> limits[] = {
        {&m_strMonth, {1, 12}}, {&m_strDay, {1, 31}}, {&m_strHour, {0, 23}}, {&m_strMinute, {0, 59}}};
    // Asking for an edit first protects stored values: a month of 0 shows as "00" and survives a
    // save until the user changes that field.
    for (const auto& [field, range] : limits)
        if (m_Shown.Edited(field, *field)) Clamp(*field, range.first, range.second);
}

void CHlxDate2::Store() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const CString* fields[kDateFields] = {&m_strYear, &m_strMonth, &m_strDay, &m_strHour, &m_strMinute};
    for (int i = 0; i < kDateFields; ++i) {
        if (!bytes.Has(4 + i, 1) || !m_Shown.Edited(fields[i], *fields[i])) continue;
        HcfgSetField(bytes, 4 + i, 1, DWORD(HcfgReadInteger(*fields[i])));
        // The stored text is the new reference, so the next save does not count this field as
        // edited.
        m_Shown.Remember(fields[i], *fields[i]);
    }
}

// ---- the printer ---------------------------------------------------------------------

CHlxPrinter::CHlxPrinter(CWnd* pParent) : CHcfgFieldsPage(IDD, pParent) {
    // Row by row, the field of sequence s and byte k is at s * 8 + k. The pointers must be set
    // before the first exchange, which dereferences them.
    for (int i = 0; i < kSequences * kBytes; ++i)
        m_Fields[size_t(i)] = &m_strBytes[i];
}

BOOL CHlxPrinter::OnInitDialog() {
    return CHcfgFieldsPage::OnInitDialog();
}

void CHlxPrinter::DoDataExchange(CDataExchange* pDX) {
    CHcfgFieldsPage::DoDataExchange(pDX);
    // The box gets its window at the first exchange; Fill and Store ask for the handle before they
    // use it.
    DDX_Control(pDX, IDC_PRINTER, m_Printer);
    // Binding follows the fields' places, whatever their ids.
    for (int s = 0; s < kSequences; ++s)
        for (int k = 0; k < kBytes; ++k)
            DDX_Text(pDX, ByteControlId(s, k), *m_Fields[size_t(s * kBytes + k)]);
}

void CHlxPrinter::Fill() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    if (m_Printer.GetSafeHwnd()) {
        // Fill can run again on the same box, where AddString would append the names a second
        // time.
        m_Printer.ResetContent();
        for (int i = 0; i < 3; ++i)
            m_Printer.SetItemData(m_Printer.AddString(kPrinters[i]), DWORD_PTR(i));
        const DWORD code = HcfgGetField(bytes, kPrinterCode, 1);
        // The box is not sorted, so code and position agree. An unknown or absent code selects
        // nothing, and Store then leaves the byte alone.
        m_Printer.SetCurSel(bytes.Has(kPrinterCode, 1) && code < 3 ? int(code) : -1);
        m_Shown.Remember(&m_Printer, Position(m_Printer.GetCurSel()));
    }
    for (int s = 0; s < kSequences; ++s) {
        const int at = kFirstSequence + kSequenceSize * s;
        if (!bytes.Has(at, 1)) break;
        // A length byte above eight is cut to the eight fields a row has.
        const int length = std::min<int>(bytes.pData[at], kBytes);
        for (int k = 0; k < length && bytes.Has(at + 1 + k, 1); ++k)
            m_Fields[size_t(s * kBytes + k)]->Format(u"%d", int(bytes.pData[at + 1 + k]));
    }
    // Outside the loop above, so that fields of sequences beyond the block's end are remembered
    // too.
    for (CString* field : m_Fields)
        m_Shown.Remember(field, *field);
}

void CHlxPrinter::Validate() {
    // A text without a number is left as it is, not turned into "0". An edited 300 becomes "255".
    for (CString* field : m_Fields)
        if (const auto number = LeadingNumber(*field); number && m_Shown.Edited(field, *field))
            field->Format(u"%d", int(std::clamp(*number, 0LL, 255LL)));
}

void CHlxPrinter::Store() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // No entry chosen (a stored code the list does not hold): the code stays.
    if (m_Printer.GetSafeHwnd()) {
        const int chosen = m_Printer.GetCurSel();
        if (chosen >= 0 && m_Shown.Edited(&m_Printer, Position(chosen))) {
            HcfgSetField(bytes, kPrinterCode, 1, DWORD(m_Printer.GetItemData(chosen)));
            m_Shown.Remember(&m_Printer, Position(chosen));
        }
    }
    for (int s = 0; s < kSequences; ++s) {
        const int at = kFirstSequence + kSequenceSize * s;
        // Stricter than Fill, which shows a sequence cut off by the block's end: writing needs all
        // nine bytes.
        if (!bytes.Has(at, kSequenceSize)) break;
        // A sequence none of whose fields changed keeps its bytes and length.
        const auto first = m_Fields.begin() + s * kBytes;
        // One edited field is enough to rewrite the whole sequence, because the length depends on
        // all eight.
        if (std::none_of(first, first + kBytes, [&](const CString* f) { return m_Shown.Edited(f, *f); }))
            continue;
        std::for_each(first, first + kBytes, [&](const CString* f) { m_Shown.Remember(f, *f); });
        int length = 0;
        for (int k = 0; k < kBytes; ++k) {
            const CString& field = *m_Fields[size_t(s * kBytes + k)];
            bytes.pData[at + 1 + k] = BYTE(LeadingNumber(field).value_or(0));
            // The length reaches to the last field with a text. The fields "27", "" and "64" give
            // length 3, with a 0 stored for the gap.
            if (!field.IsEmpty()) length = k + 1;
        }
        bytes.pData[at] = BYTE(length);
    }
}
