/*
 * Builds record bodies byte by byte for the copper tests, opens them in the viewer and reads grid
 * colours back. The value builders rest on Fields; their results go into Slot, slots into a
 * KelTestEntry, and KelAutoBody joins the entries into a body that Open wraps as a record. Offsets
 * are written out here on purpose of the layouts alone, without calling the decoders under test.
 */
#include "copper_host.h"

#include <algorithm>

namespace coppertest {

// Wraps each body in a record of the parameter's container version, then opens them together in
// the given order.
CMeasProtView* CopperPages::Open(const std::vector<std::pair<WORD, Bytes>>& records) {
    std::vector<Bytes> recs;
    for (const auto& [type, body] : records)
        recs.push_back(Rec(Version(), type, body));
    return OpenProtocol(Version(), recs);
}

namespace {

std::vector<std::vector<COLORREF>> Colours(CSpreadSheet* grid, bool background) {
    std::vector<std::vector<COLORREF>> rows;
    // A missing grid gives no rows, so a comparison fails instead of the test crashing.
    if (!grid) return rows;
    for (int r = 0; r < grid->GetRowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < grid->GetColumnCount(); ++c) {
            const CGridCellBase* cell = grid->GetCell(r, c);
            row.push_back(!cell ? CLR_DEFAULT : background ? cell->GetBackClr() : cell->GetTextClr());
        }
    }
    return rows;
}

} // namespace

std::vector<std::vector<COLORREF>> GridBackgrounds(CSpreadSheet* grid) {
    return Colours(grid, true);
}
std::vector<std::vector<COLORREF>> GridTextColours(CSpreadSheet* grid) {
    return Colours(grid, false);
}

Bytes CableBlock(WORD probe, const std::array<WORD, 9>& wires, const std::array<WORD, 9>& nears, WORD error) {
    // Probe at 0, far masks from 4, near masks from 22, error at 40. The word at 2 stays zero.
    Bytes b(42, 0);
    PutLittleW(b, 0, probe);
    for (size_t i = 0; i < 9; ++i) {
        PutLittleW(b, 4 + 2 * i, wires[i]);
        PutLittleW(b, 22 + 2 * i, nears[i]);
    }
    PutLittleW(b, 40, error);
    return b;
}

Bytes MultiCableBody(const std::string& name, BYTE minute, BYTE hour, BYTE day, BYTE month, WORD year,
                     const Bytes& block) {
    Bytes b(32, 0);
    // Longer names are cut at 26 bytes; shorter ones are followed by zeros.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 26), b.begin());
    b[26] = minute;
    b[27] = hour;
    b[28] = day;
    b[29] = month;
    PutLittleW(b, 30, year);
    b.insert(b.end(), block.begin(), block.end());
    return b;
}

// Little-endian fields of the given widths, one after the other.
Bytes Fields(std::initializer_list<std::pair<int, DWORD>> fields) {
    // Widths go up to 4, the size of a DWORD. A field {2, 520} becomes 0x08, 0x02.
    Bytes b;
    for (const auto& [width, value] : fields)
        for (int i = 0; i < width; ++i)
            b.push_back(BYTE(value >> (8 * i)));
    return b;
}

Bytes ShortValue(WORD value, BYTE decimals, BYTE prefix, BYTE qualifier) {
    return Fields({{2, value}, {1, decimals}, {1, prefix}, {1, qualifier}, {3, 0}});
}

Bytes LongValue(DWORD value, BYTE decimals, BYTE prefix, BYTE qualifier, BYTE frequency) {
    return Fields({{4, value}, {1, decimals}, {1, prefix}, {1, qualifier}, {1, frequency}});
}

Bytes TagValue(BYTE code, LONG value, BYTE decimals, BYTE prefix, BYTE qualifier) {
    return Fields({{1, code}, {4, DWORD(value)}, {1, decimals}, {1, prefix}, {1, qualifier}});
}

// With an 8-byte value the slot has 12 bytes: two in front, the value, a zero and the frequency.
Bytes Slot(BYTE valid, BYTE pair, const Bytes& value, BYTE frequency) {
    Bytes b = {valid, pair};
    b.insert(b.end(), value.begin(), value.end());
    b.push_back(0);
    b.push_back(frequency);
    return b;
}

Bytes KelTestBytes(WORD type, const KelTestEntry& test) {
    // Each size is the slot offset plus five slots: 6 + 5 * 10 = 56 for type 200, 6 + 5 * 12 = 66
    // for 202 and 7 + 5 * 12 = 67 for 203, whose extra command byte moves the slots by one.
    const size_t size = type == 200 ? 56 : type == 202 ? 66 : 67;
    const size_t slotsAt = type == 203 ? 7 : 6;
    const size_t slotSize = type == 200 ? 10 : 12;
    Bytes b(size, 0);
    b[0] = test.kind;
    b[1] = test.elements;
    PutLittleW(b, 2, test.time);
    b[4] = test.frequency;
    b[5] = test.isoRange;
    if (type == 203) b[6] = test.command;
    // Slots past the fifth are dropped. For type 200 the copy stops after 10 bytes, which cuts off
    // the last two bytes Slot adds.
    for (size_t i = 0; i < test.slots.size() && i < 5; ++i)
        std::copy_n(test.slots[i].begin(), std::min(slotSize, test.slots[i].size()),
                    b.begin() + long(slotsAt + i * slotSize));
    return b;
}

Bytes KelAutoBody(WORD type, BYTE resultFlag, BYTE count, const std::vector<KelTestEntry>& tests,
                  const Bytes& errorBlock) {
    Bytes b = {resultFlag, 0, 0};
    b.insert(b.end(), errorBlock.begin(), errorBlock.end());
    // Pads or cuts the error block so that the count always lands at offset 8.
    b.resize(8, 0);
    // The count is passed separately from the tests, so a body can claim more or fewer than it
    // holds.
    b.push_back(count);
    for (const KelTestEntry& t : tests) {
        const Bytes entry = KelTestBytes(type, t);
        b.insert(b.end(), entry.begin(), entry.end());
    }
    return b;
}

} // namespace coppertest
