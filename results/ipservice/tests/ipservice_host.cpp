/*
 * Writes addresses and text into record bytes, finds values in grid rows by label, and takes a
 * single record from an opened protocol through its page to the CSV section. The Put helpers need
 * a buffer already large enough, as they neither grow it nor check offsets. Show returns the grids
 * and leaves the export in the fixture's csv and lines, which the next call replaces.
 */
#include "ipservice_host.h"

namespace ipservicetest {

void PutIp(Bytes& b, size_t at, BYTE a, BYTE b1, BYTE c, BYTE d) {
    b[at] = d;
    b[at + 1] = c;
    b[at + 2] = b1;
    b[at + 3] = a;
}

void PutIpv6(Bytes& b, size_t at, std::initializer_list<WORD> groups) {
    size_t g = 0;
    for (WORD w : groups)
        PutLittleW(b, at + 2 * g++, w);
}

void PutText(Bytes& b, size_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), b.begin() + std::ptrdiff_t(at));
}

// nth counts from 0 and falls only on a label match with a value cell, because && stops before the
// decrement otherwise.
std::u16string ValueOf(const Rows& rows, const std::u16string& label, int nth) {
    for (const auto& row : rows)
        if (row.size() > 1 && row[0] == label && nth-- == 0) return row[1];
    return u"<none>";
}

std::vector<std::u16string> Labels(const Rows& rows) {
    std::vector<std::u16string> labels;
    for (const auto& row : rows)
        labels.push_back(row.empty() ? std::u16string() : row[0]);
    return labels;
}

std::vector<Rows> IpServicePages::Show(WORD type, const Bytes& body, const std::u16string& group,
                                       std::initializer_list<int> grids, const std::u16string& title,
                                       const std::u16string& csvTitle) {
    csv.clear();
    lines.clear();
    const int v = GetParam();
    if (!OpenProtocol(v, {viewerhost::Rec(v, type, body)})) return {{{u"<no protocol>"}}};
    CMDlgView* page = group.empty() ? SelectTab(title) : SelectInGroup(group, type);
    if (!page) return {{{u"<no page>"}}};
    std::vector<Rows> out;
    for (int id : grids)
        out.push_back(viewerhost::GridTexts(PageGrid(page, id)));
    // The export rebuilds the page: the grids are read first.
    csv = ExportCsv();
    lines = viewerhost::CsvSectionLines(csv, csvTitle.empty() ? title : csvTitle);
    return out;
}

// Tests written on this fixture in other files take their parameter from here: GetParam() is 5,
// then 6.
INSTANTIATE_TEST_SUITE_P(Versions, IpServicePages, ::testing::Values(5, 6));

} // namespace ipservicetest
