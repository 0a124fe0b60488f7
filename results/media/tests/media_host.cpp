/*
 * Turns type and body pairs into an open test protocol and reads back what its pages and exports
 * hold. Open wraps each body for the container version given by the test parameter; Text reads the
 * page shown last and stays empty while there is none. The free functions need no fixture: they
 * build record bytes, split exports and look up cell colours.
 */
#include "media_host.h"

#include "viewer_host.h"

namespace mediatest {

CMeasProtView* MediaPages::Open(const std::vector<std::pair<WORD, Bytes>>& records) {
    std::vector<Bytes> recs;
    for (const auto& [type, body] : records)
        recs.push_back(viewerhost::Rec(GetParam(), type, body));
    return OpenProtocol(GetParam(), recs);
}

CString MediaPages::Text(int id) const {
    CString text;
    if (page) page->GetDlgItemText(id, text);
    return text;
}

Bytes QosResultBody(WORD firstId, BYTE firstTx, BYTE firstRx, WORD secondId, BYTE secondTx, BYTE secondRx,
                    const std::array<BYTE, 6>& firstMark, const std::array<BYTE, 6>& secondMark) {
    Bytes b(20, 0);
    PutLittleW(b, 0, firstId);
    b[2] = firstTx;
    b[3] = firstRx;
    PutLittleW(b, 4, secondId);
    b[6] = secondTx;
    b[7] = secondRx;
    for (size_t k = 0; k < 6; ++k) {
        b[8 + k] = firstMark[k];
        b[14 + k] = secondMark[k];
    }
    return b;
}

std::vector<std::u16string> RecordCsvLines(const std::u16string& csv) {
    std::vector<std::u16string> lines;
    bool header = true;
    for (std::u16string& line : CsvLines(csv)) {
        // The first empty line ends the header for good; an export without one yields no lines.
        if (line.empty())
            header = false;
        else if (!header)
            lines.push_back(std::move(line));
    }
    return lines;
}

Bytes OldAt4Record(int version, WORD type, const Bytes& data) {
    if (version == 5 || data.size() < 2) return viewerhost::RecV5(type, data);
    // The first two bytes form a word, low byte first: 0x34, 0x12 gives 0x1234.
    return viewerhost::RecV6(type, WORD(data[0] | data[1] << 8), Bytes(data.begin() + 2, data.end()));
}

COLORREF CellColour(CSpreadSheet* grid, int row, int column, bool background) {
    const CGridCellBase* cell = grid ? grid->GetCell(row, column) : nullptr;
    return !cell ? CLR_DEFAULT : background ? cell->GetBackClr() : cell->GetTextClr();
}

} // namespace mediatest
