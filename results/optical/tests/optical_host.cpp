/*
 * Turns test values into record bodies and the displayed pages back into comparable text. A test
 * builds a body with the byte helpers, passes it to Open, which wraps it for the container version
 * under test, and then reads the grids as rows. CsvOf turns such rows into the expected export.
 * The builders start from zero-filled bodies, so whatever a test does not set reads as zero.
 */
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {

CMeasProtView* OpticalPages::Open(const std::vector<std::pair<WORD, Bytes>>& records) {
    std::vector<Bytes> recs;
    for (const auto& [type, body] : records)
        recs.push_back(viewerhost::Rec(Version(), type, body));
    return OpenProtocol(Version(), recs);
}

Rows OpticalPages::ConfigRows(CMDlgView* page) const {
    return GridTexts(PageGrid(page, IDC_PON_CONFIG_GRID));
}

Rows OpticalPages::ResultRows(CMDlgView* page) const {
    return GridTexts(PageGrid(page, IDC_PON_RESULT_GRID));
}

Rows OpticalPages::GridRows(CMDlgView* page, int id) const {
    return GridTexts(PageGrid(page, id));
}

void PutBytes(Bytes& body, size_t at, const Bytes& bytes) {
    if (body.size() < at + bytes.size()) body.resize(at + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), body.begin() + long(at));
}

Bytes VlanTable(const std::vector<ManagedEntity>& entities) {
    Bytes table(417, 0);
    // The count bytes hold the full list sizes, while the loops store at most 8 entities and 12
    // VLANs: 4 + 12 * 4 = 52 bytes per entity, 1 + 8 * 52 = 417 in all.
    table[0] = BYTE(entities.size());
    for (size_t i = 0; i < entities.size() && i < 8; ++i) {
        const size_t at = 1 + i * 52;
        PutLittleW(table, at, entities[i].meId);
        table[at + 2] = entities[i].fo;
        table[at + 3] = BYTE(entities[i].vlans.size());
        for (size_t j = 0; j < entities[i].vlans.size() && j < 12; ++j) {
            const VlanEntry& v = entities[i].vlans[j];
            table[at + 4 + j * 4] = v.pcp;
            table[at + 5 + j * 4] = v.cfi;
            PutLittleW(table, at + 6 + j * 4, v.id);
        }
    }
    return table;
}

Bytes PonIdBlock(BYTE flag, const Bytes& data) {
    Bytes block(18, 0);
    block[0] = flag;
    // Data beyond 17 bytes is dropped, which keeps the block at 18.
    for (size_t i = 0; i < data.size() && i + 1 < block.size(); ++i)
        block[i + 1] = data[i];
    return block;
}

Bytes Ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Body586(const Body586Fields& f) {
    Bytes b(33, 0);
    b[0] = f.refFlag;
    PutLittleW(b, 1, f.ref);
    b[3] = f.format;
    // The block must have 18 bytes to end at 21, before the OLT word.
    std::copy(f.block.begin(), f.block.end(), b.begin() + 4);
    PutLittleW(b, 22, f.olt);
    PutLittleW(b, 24, f.ont);
    b[26] = f.odn;
    PutLittleW(b, 27, f.att);
    PutLittleW(b, 29, f.oltRef);
    PutLittleW(b, 31, f.diff);
    return b;
}

std::u16string CsvOf(const Rows& rows) {
    std::u16string csv;
    for (const auto& row : rows) {
        csv += u";";
        // An empty cell loses its separator too, so later cells move one place to the left.
        for (const auto& cell : row)
            if (!cell.empty()) csv += cell + u";";
        csv += u"\n";
    }
    return csv;
}

} // namespace opticaltest
