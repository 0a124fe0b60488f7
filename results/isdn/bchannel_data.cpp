/*
 * Turns B-channel state bytes into texts, coloured grids and CSV lines. An S0 record holds both
 * channels as two bits of one byte, while an S2M record holds a channel count in byte 1 and then
 * one state byte for each channel. BChannelS2mCount limits that count to the bytes present, and
 * both the grid and the CSV export rely on it before they index the body.
 */
#include "bchannel_data.h"

#include <algorithm>

namespace {

constexpr COLORREF kChannelGrey = RGB(150, 150, 150);

struct ChannelState {
    const char16_t* in;
    const char16_t* out;
    COLORREF colour;
};
// Indexed by the state byte: 0 is in and out, 1 in only, 2 out only, 3 neither.
const ChannelState kBChannelStates[] = {
    {u"X", u"X", RGB(0, 255, 0)},
    {u"X", u"-", RGB(0, 255, 255)},
    {u"-", u"X", RGB(255, 255, 0)},
    {u"-", u"-", kChannelGrey},
};

const ChannelState& StateOf(BYTE state) {
    // States above 3 share the last entry, so a byte of 7 shows as "-" in both directions.
    return kBChannelStates[std::min<size_t>(state, 3)];
}

} // namespace

BOOL BChannelS0Texts(int state, CString& channel1, CString& channel2) {
    if (state < 0 || state > 3) return FALSE;
    // Bit 0 belongs to channel 1 and bit 1 to channel 2: state 2 gives "-" and "+".
    channel1 = (state & 1) ? u"+" : u"-";
    channel2 = (state & 2) ? u"+" : u"-";
    return TRUE;
}

int BChannelS2mCount(IsdnBytes s2m) {
    const int count = std::min(s2m.Byte(1), kS2mChannels);
    if (count <= 0) return 0;
    // Channel n's state lies at byte 1 + n.
    return std::min(count, int(s2m.size) - 2);
}

IsdnGrid BChannelS2mGrid(IsdnBytes s2m, int first, int last) {
    IsdnGrid grid;
    grid.fixedRows = 1;
    grid.fixedColumns = 1;
    grid.columns = 16;
    for (int r = 0; r < 3; ++r)
        grid.AddRow();
    grid.rows[0][0].text = IsdnText(7170);
    grid.rows[1][0].text = IsdnText(7171);
    grid.rows[2][0].text = IsdnText(7172);
    const int count = BChannelS2mCount(s2m);
    for (int n = first; n <= last && n <= kS2mChannels; ++n) {
        // Both halves use columns 1 to 15, so channel 16 lands in column 1 and channel 30 in
        // column 15. One call must therefore stay within one half.
        const size_t column = size_t(n <= 15 ? n : n - 15);
        grid.rows[0][column].text.Format(u"%.2d", n);
        IsdnCell& in = grid.rows[1][column];
        IsdnCell& out = grid.rows[2][column];
        // A channel beyond the count stays grey without text, unlike state 3, which is grey with
        // "-".
        COLORREF colour = kChannelGrey;
        if (n <= count) {
            const ChannelState& state = StateOf(s2m.data[1 + n]);
            in.text = state.in;
            out.text = state.out;
            colour = state.colour;
        }
        for (IsdnCell* cell : {&in, &out}) {
            cell->centred = true;
            cell->bkColor = colour;
        }
    }
    return grid;
}

BOOL ExportBChannelCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 7022)) return FALSE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    switch (IsdnWholeType(record)) {
    case MP_BCHANNEL_S0_TYPE: {
        if (!WriteIsdnCsvRow(file, {u"1", u"2"})) return FALSE;
        CString channel1(u"1"), channel2(u"2");
        // A missing state byte empties both fields; a state above 3 leaves the "1" and "2" set
        // above.
        if (!body.Has(1)) channel1 = channel2 = CString();
        BChannelS0Texts(body.Byte(1), channel1, channel2);
        return WriteIsdnCsvRow(file, {channel1, channel2});
    }
    case MP_BCHANNEL_S2M_TYPE: {
        std::vector<CString> numbers = {u" "};
        for (int n = 1; n <= kS2mChannels; ++n) {
            CString text;
            text.Format(u"%d", n);
            numbers.push_back(text);
        }
        if (!WriteIsdnCsvRow(file, numbers)) return FALSE;
        // The header names all 30 channels, but the two state rows end at the last channel that
        // has a state.
        const int count = BChannelS2mCount(body);
        std::vector<CString> in = {IsdnText(7171)}, out = {IsdnText(7172)};
        for (int n = 1; n <= count; ++n) {
            const BYTE state = body.data[1 + n];
            in.push_back(state == 0 || state == 1 ? u"X" : u"-");
            out.push_back(state == 0 || state == 2 ? u"X" : u"-");
        }
        return WriteIsdnCsvRow(file, in) && WriteIsdnCsvRow(file, out);
    }
    default:
        return TRUE;
    }
}
