/*
 * Turns a refusal or conversion report into text lines and shows them in two dialogs. Each DoModal
 * passes its arguments to NotOkReport::Take, which sets the mode, and the notice hands the held
 * report on to the details dialog. There OnInitDialog fits the controls to the mode and fills the
 * list through RefusalReportLines or ConversionReportLines. A refusal report is copied, but a
 * conversion report is only pointed to, so its memory must last until the dialogs are closed.
 */
#include "confnotok.h"

#include "blocknames.h"
#include "hxctrlconfigs.h"
#include "xfertexts.h"

#include "win/resources.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace {

enum : UINT { IDS_XFER_UNKNOWN_BLOCK = 58115 };
const qx::StringTableEntry kNotOkStrings[] = {
    {IDS_XFER_UNKNOWN_BLOCK, u"Estruct.descon.!!!"},
};
QX_STRING_TABLE(kNotOkStrings);

const qx::DialogItem kInfoItems[] = {
    qx::LText(u"Info!\nNo se pueden aceptar todos parámetros de configuración.", IDC_STATIC, 10, 10, 200, 20),
    qx::DefPushButton(u"OK", IDOK, 60, 38, 55, 16),
    qx::PushButton(u"Detalles", IDC_NOTOK_DETAILS, 125, 38, 55, 16),
};
const qx::DialogTemplate kInfoTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 220,
    .cy = 62,
    .caption = u"Enviar configuración a ZODOV",
    .items = kInfoItems,
};
QX_DIALOG(IDD_CONF_INFO_NOT_OK, kInfoTemplate);

// The controls of both modes share this template; OnInitDialog hides those that do not fit the
// report.
const qx::DialogItem kDetailsItems[] = {
    qx::LText(u"Estructuras OK:", IDC_NOTOK_ACCEPTED_LABEL, 7, 7, 70, 10),
    qx::LText(u"", IDC_NOTOK_ACCEPTED, 80, 7, 40, 10),
    qx::LText(u"Estructuras no OK:", IDC_NOTOK_REFUSED_LABEL, 7, 19, 70, 10),
    qx::LText(u"", IDC_NOTOK_REFUSED, 80, 19, 40, 10),
    qx::LText(u"Siguientes parámetros de configuración no se han aceptado ni convertido y sus valores están "
              u"puestos por defecto!",
              IDC_NOTOK_CONVERTED_TEXT, 7, 33, 276, 18),
    qx::LText(u"Siguientes parámetros de configuración no han sido aceptados por Zodov:",
              IDC_NOTOK_REFUSED_TEXT, 7, 53, 276, 10),
    qx::ListBox(IDC_NOTOK_LIST, 7, 66, 276, 110, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::LText(u"No se han podido aceptar más parámetros de configuración!", IDC_NOTOK_MORE_REFUSED, 7, 180,
              276, 10),
    qx::DefPushButton(u"Aceptar", IDOK, 116, 194, 60, 16),
};
const qx::DialogTemplate kDetailsTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 290,
    .cy = 216,
    .caption = u"Enviar configuración a ZODOV",
    .items = kDetailsItems,
};
QX_DIALOG(IDD_CONF_NOT_OK, kDetailsTemplate);

// Reads a little-endian word byte by byte, since report words can start at odd offsets: the bytes
// 09 01 give 0x0109.
WORD Word(const BYTE* p) {
    return WORD(p[0] | p[1] << 8);
}

// A string id of 0 stands for no name and is not looked up; it and an empty string both give the
// unknown-block text.
CString NameOr(UINT stringId) {
    const CString name = stringId ? XferString(stringId) : CString();
    return name.IsEmpty() ? XferString(IDS_XFER_UNKNOWN_BLOCK) : name;
}

// Collects the lines, a container's sub-block once.
class LineList {
public:
    // A container id gets a line with its sub-block id and kind. Any other id takes the default
    // branch, which ignores sub and keeps repeats. An id that IsNamedContainer accepts but that
    // has no case here would lose its sub-block id in the text.
    void Add(WORD id, WORD sub) {
        CString line;
        const char16_t* kind = nullptr;
        switch (id) {
        case kBlockXdslProfile:
            kind = u"XDSL profile";
            break;
        case kBlockVoipProfile:
            kind = u"VoIP profile";
            break;
        case kBlockVirtualLine:
            kind = u"Virtual profile";
            break;
        case kBlockRfc2544:
            kind = u"RFC2544 test";
            break;
        default:
            line.Format(u"[0x%.04x]   %s", unsigned(id), static_cast<LPCWSTR>(NameOr(MainBlockNameId(id))));
            lines.push_back(line);
            return;
        }
        // The insertion fails for a pair already listed, so the same sub-block of the same
        // container adds no second line.
        if (!listed.insert({id, sub}).second) return;
        line.Format(u"[0x%.04x][0x%.04x]   %s - %s", unsigned(id), unsigned(sub),
                    static_cast<LPCWSTR>(NameOr(SubBlockNameId(id, sub))), kind);
        lines.push_back(line);
    }
    std::vector<CString> lines;

private:
    std::set<std::pair<WORD, WORD>> listed;
};

} // namespace

std::vector<CString> RefusalReportLines(const BYTE* report) {
    LineList out;
    if (!report) return out.lines;
    // The count byte is capped at the 50 words the list has room for, so a count of 200 is handled
    // as 50.
    const int count = std::min<int>(report[2], CONFIG_REFUSAL_WORDS);
    const BYTE* words = report + 3;
    for (int i = 0; i < count;) {
        const WORD id = Word(words + 2 * i);
        if (!IsNamedContainer(id)) {
            out.Add(id, 0);
            ++i;
            continue;
        }
        // The sub-block id comes from inside the list only.
        if (i + 1 >= CONFIG_REFUSAL_WORDS) break;
        // A container uses up two words. One at index 49 has already ended the loop, because its
        // second word would start at 3 + 2 * 50 = 103, the flag byte behind the list.
        out.Add(id, Word(words + 2 * (i + 1)));
        i += 2;
    }
    return out.lines;
}

std::vector<CString> ConversionReportLines(const BYTE* report, size_t entries) {
    static const BYTE kZero[8] = {};
    static const WORD kNoLine[] = {0x100, 0x101, 0x109, 0x10a, 0x10c, 0x147, 0x148, 0x151};
    LineList out;
    for (size_t i = 0; report && i < entries; ++i) {
        const BYTE* entry = report + i * 8;
        if (memcmp(entry, kZero, 8) == 0) break;
        const WORD id = Word(entry + 2);
        if (std::find(std::begin(kNoLine), std::end(kNoLine), id) != std::end(kNoLine)) continue;
        // The id lies at offset 2 of an entry and the sub-block id at offset 5; the 0 for other
        // blocks is ignored by Add.
        out.Add(id, IsNamedContainer(id) ? Word(entry + 5) : 0);
    }
    return out.lines;
}

// A refusal report wins when both are given. It is copied whole, so refusalReport must point to
// refusal.size() readable bytes, whatever its count byte says.
bool NotOkReport::Take(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries) {
    if (refusalReport) {
        mode = 1;
        memcpy(refusal.data(), refusalReport, refusal.size());
    } else if (conversionReport) {
        mode = 2;
        conversion = conversionReport;
        conversionEntries = entries;
    } else {
        return false;
    }
    return true;
}

INT_PTR CConfNotOk::DoModal(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries) {
    if (!m_report.Take(refusalReport, conversionReport, entries)) return 0;
    return CDialog::DoModal();
}

BOOL CConfNotOk::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    std::vector<CString> lines;
    if (m_report.mode == 1) {
        // Behind the list words lie a flag at offset 103, for the line about further refused
        // blocks, and the accepted and refused counts as words at 104 and 106.
        const BYTE* report = m_report.refusal.data();
        if (CWnd* more = GetDlgItem(IDC_NOTOK_MORE_REFUSED))
            more->ShowWindow(report[103] ? SW_SHOW : SW_HIDE);
        if (CWnd* converted = GetDlgItem(IDC_NOTOK_CONVERTED_TEXT)) converted->ShowWindow(SW_HIDE);
        CString count;
        count.Format(u"%d", int(Word(report + 104)));
        SetDlgItemText(IDC_NOTOK_ACCEPTED, count);
        count.Format(u"%d", int(Word(report + 106)));
        SetDlgItemText(IDC_NOTOK_REFUSED, count);
        lines = RefusalReportLines(report);
    } else {
        if (CWnd* more = GetDlgItem(IDC_NOTOK_MORE_REFUSED)) more->ShowWindow(SW_HIDE);
        for (int id : {IDC_NOTOK_ACCEPTED_LABEL, IDC_NOTOK_ACCEPTED, IDC_NOTOK_REFUSED_LABEL,
                       IDC_NOTOK_REFUSED, IDC_NOTOK_REFUSED_TEXT})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
        lines = ConversionReportLines(m_report.conversion, m_report.conversionEntries);
    }
    if (CWnd* list = GetDlgItem(IDC_NOTOK_LIST))
        for (const CString& line : lines)
            list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(line)));
    return TRUE;
}

INT_PTR CInfoConfNotOk::DoModal(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries) {
    if (!m_report.Take(refusalReport, conversionReport, entries)) return 0;
    return CDialog::DoModal();
}

BOOL CInfoConfNotOk::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_NOTOK_DETAILS && HIWORD(wParam) == BN_CLICKED) {
        CConfNotOk details(this);
        // Take looks at the refusal pointer first, so it must be null in mode 2; the address of
        // the unused array would open the details in mode 1.
        details.DoModal(m_report.mode == 1 ? m_report.refusal.data() : nullptr, m_report.conversion,
                        m_report.conversionEntries);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
