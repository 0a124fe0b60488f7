/*
 * Builds measurement records and whole protocol files as byte vectors, opens them in a hosted
 * viewer and reads back what its pages show. OpenProtocol and OpenFile write the bytes to a
 * temporary file and set doc and view, which the page readers share. SelectTab has to come next,
 * because Text, Visible and Grid look at the page that is current in view. ExportCsv goes through
 * view itself, and CsvSection cuts its text down to the part a test compares.
 */
#include "isdn_host.h"

#include "mpresource.h"
#include "testkit/testkit.h"

#include <cstring>

namespace isdntest {

Bytes Rec(int version, WORD type, const Bytes& body) {
    return version == 6 ? viewerhost::RecV6(type, 0, body) : viewerhost::RecV5(type, body);
}

Bytes Body(BYTE type, const Bytes& rest) {
    Bytes b = {type};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

void PutBigW(Bytes& b, size_t at, WORD v) {
    b.at(at) = BYTE(v >> 8);
    b.at(at + 1) = BYTE(v);
}
void PutBigD(Bytes& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = BYTE(v >> (24 - 8 * i));
}
void PutLittleW(Bytes& b, size_t at, WORD v) {
    b.at(at) = BYTE(v);
    b.at(at + 1) = BYTE(v >> 8);
}
void PutLittleD(Bytes& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = BYTE(v >> (8 * i));
}

// The image follows 320 leading bytes and opens with nine of its own, so numbers start at image
// offset 9, access at 61, voltages at 65 and services at 77. Later offsets move with the lengths
// of services and features.
Bytes OldProtocolFile(const OldHeaderParts& parts) {
    Bytes file(320, 0);
    std::memcpy(file.data(), "Customer", 8);
    Bytes image = {parts.format, 5, 1, 2, 26, 11, 5, 14, 30};
    // Pads a short part with zeros and cuts a long one, so the parts behind it keep their offsets.
    auto put = [&](const Bytes& part, size_t size) {
        Bytes p = part;
        p.resize(size, 0);
        image.insert(image.end(), p.begin(), p.end());
    };
    put(parts.numbers, 52);
    put(parts.access, 4);
    put(parts.voltages, 12);
    // An empty part still takes one byte, a count of 0.
    put(parts.services.empty() ? Bytes{0} : parts.services,
        parts.services.empty() ? 1 : parts.services.size());
    put(parts.features.empty() ? Bytes{0} : parts.features,
        parts.features.empty() ? 1 : parts.features.size());
    put(parts.bert, 35);
    put(parts.x31, 6);
    image.insert(image.end(), parts.cfStates.begin(), parts.cfStates.end());
    if (image.size() < parts.imageSize) image.resize(parts.imageSize, 0);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// The result runs from the title to the end of the text, so a comparison also covers any section
// that follows.
std::u16string CsvSection(const std::u16string& csv, const std::u16string& title) {
    const size_t at = csv.find(u"\n" + title + u";\n");
    return at == std::u16string::npos ? std::u16string() : csv.substr(at + 1);
}

void IsdnPages::SetUp() {
    ViewerHost::SetUp();
    StartHost();
}

CMeasProtView* IsdnPages::OpenProtocol(int version, const std::vector<Bytes>& records) {
    return OpenFile(viewerhost::HmpFile(version, records));
}

CMeasProtView* IsdnPages::OpenFile(const Bytes& file) {
    const std::filesystem::path path = tmp / ("p" + std::to_string(++files) + ".hmp");
    viewerhost::WriteFile(path, file);
    doc = OpenDocument(path);
    view = doc ? ViewOf(doc) : nullptr;
    return view;
}

CMDlgView* IsdnPages::SelectTab(const std::u16string& title, int nth) {
    if (!view) return nullptr;
    const std::vector<std::u16string> tabs = TabTexts(view);
    for (size_t i = 0; i < tabs.size(); ++i) {
        // nth is counted down only on a matching title, since || stops at the first true operand:
        // 0 picks the first match, 1 the second.
        if (tabs[i] != title || nth-- > 0) continue;
        view->m_wndTabs.SetCurSel(int(i));
        // SetCurSel does not send TCN_SELCHANGE, so it is sent by hand to make the view change its
        // page.
        NMHDR notify{view->m_wndTabs.GetSafeHwnd(), IDC_MP_TABS, UINT(TCN_SELCHANGE)};
        view->SendMessage(WM_NOTIFY, IDC_MP_TABS, reinterpret_cast<LPARAM>(&notify));
        qx::testkit::Pump();
        return view->m_pPage;
    }
    return nullptr;
}

CString IsdnPages::Text(int id) const {
    CString text;
    if (view && view->m_pPage) view->m_pPage->GetDlgItemText(id, text);
    return text;
}

bool IsdnPages::Visible(int id) const {
    CWnd* item = view && view->m_pPage ? view->m_pPage->GetDlgItem(id) : nullptr;
    // Reads the control's own style bit, which does not depend on whether its parent windows are
    // visible.
    return item && (item->GetStyle() & WS_VISIBLE) != 0;
}

CSpreadSheet* IsdnPages::Grid(int id) const {
    CWnd* item = view && view->m_pPage ? view->m_pPage->GetDlgItem(id) : nullptr;
    return dynamic_cast<CSpreadSheet*>(item);
}

// Needs an open view, which is used here without a null check.
std::u16string IsdnPages::ExportCsv() {
    const std::filesystem::path path = tmp / ("export" + std::to_string(++files) + ".csv");
    view->ExportMPinCSV(3, CString(path.u16string().c_str()));
    const Bytes bytes = viewerhost::ReadFile(path);
    // Two bytes make one UTF-16 unit, low byte first; an odd last byte is dropped.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

std::vector<std::vector<std::u16string>> GridTexts(CSpreadSheet* grid) {
    std::vector<std::vector<std::u16string>> rows;
    if (!grid) return rows;
    for (int r = 0; r < grid->GetRowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            row.emplace_back(grid->GetCellText(c, r).GetString());
    }
    return rows;
}

} // namespace isdntest
