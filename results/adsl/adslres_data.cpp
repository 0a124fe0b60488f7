/*
 * Turns the raw bytes of a classic ADSL record into two text grids, one of line figures by
 * direction and one of modem data by end. The builder for the older types picks a fill routine by
 * type, the chipset builder picks a row of offsets and then branches on the type for units and
 * optional rows. Both start from Headed, so an unknown type or null data still yields grids with
 * their heading row. The local readers test Has before they touch a field, so a record that ends
 * early gives empty cells. The synchronisation checks stand apart and read a single byte.
 */
#include "adslres_data.h"

#include "formatters.h"
#include "resultrules.h"

namespace {

// Row 0 of both grids carries the headings, with cell 0 left blank above the row labels. Code that
// counts rows, like the padding in BuildAdslChipsetResults, has to include this row.
AdslResultsGrids Headed() {
    AdslResultsGrids grids;
    grids.line.columns = 4;
    grids.line.fixedColumns = 2;
    auto& line = grids.line.AddRow();
    line[1].text = u"Zodov display:";
    line[2].text = u"Down / Near end:";
    line[3].text = u"Up / Far end:";
    grids.atu.columns = 3;
    grids.atu.fixedColumns = 1;
    auto& atu = grids.atu.AddRow();
    atu[1].text = u"Far end:";
    atu[2].text = u"Near end:";
    return grids;
}

void AddLineRow(IsdnGrid& grid, const char16_t* label, const char16_t* display, const CString& down,
                const CString& up) {
    auto& cells = grid.AddRow();
    cells[0].text = label;
    cells[1].text = display;
    cells[2].text = down;
    cells[3].text = up;
}

void AddAtuRow(IsdnGrid& grid, const char16_t* label, const CString& farEnd, const CString& nearEnd) {
    auto& cells = grid.AddRow();
    cells[0].text = label;
    cells[1].text = farEnd;
    cells[2].text = nearEnd;
}

// Offset of the line block, whose first byte is the synchronisation state: 30 for types 41 and 63,
// 28 for 23 to 35.
size_t LineBlock(WORD type) {
    return type >= 41 ? 30 : 28;
}

// Word offsets of the line figures; the 8- and 10-word sets have no
// attainable ATM rate.
struct Figures {
    size_t relCapacity, snr, power, attenuation, fast, interleaved, attainAtm, lineRate, current, max,
        average;
};
// Marks a missing figure and must not be used as an offset. The users of kShortFigures either
// derive the attainable ATM rate with AttainableOverCapacity or leave it out.
constexpr size_t kNoAtmRate = size_t(-1);
// Byte offsets of consecutive 16-bit words: ten words end at 20 and eleven at 22, the set lengths
// in FillFigures. From the line rate on, the long set lies two bytes further because of its extra
// ATM word.
constexpr Figures kShortFigures{0, 2, 4, 6, 8, 10, kNoAtmRate, 12, 14, 16, 18};
constexpr Figures kLongFigures{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};

// The attainable rate of type 29: the ATM rate over the relative capacity;
// a capacity of 0 shows "-".
CString AttainableOverCapacity(IsdnBytes set, size_t rate, size_t capacity) {
    CString text;
    if (!set.Has(rate, 2) || !set.Has(capacity, 2)) return text;
    const WORD divisor = set.Word(capacity);
    if (divisor == 0) return u"-";
    // The capacity is a percentage, so a rate of 800 at 50 gives 1600 kbit/s. The division
    // truncates: 1000 at 30 gives 3333. The product is at most 6553500 and fits 32 bits.
    text.Format(u"%d kbit/s", int(DWORD(set.Word(rate)) * 100 / divisor));
    return text;
}

void FillLegacy(AdslResultsGrids& g, IsdnBytes data, WORD type) {
    // Type 25 has one more byte ahead of the modem data, which moves all later fields by one. For
    // type 23 the modem bytes start at 31, the down set at 37 and the up set at 53; for type 25
    // they start at 32, 38 and 54.
    const size_t line = 28, shift = type == 25 ? 1 : 0;
    const IsdnBytes down = data.Sub(line + 9 + shift, 16), up = data.Sub(line + 25 + shift, 16);
    const Figures f = kShortFigures;
    AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity", adslrules::Percent(down, f.relCapacity, false),
               adslrules::Percent(up, f.relCapacity, false));
    AddLineRow(g.line, u"SNR margin:", u"SNR margin", adslrules::SignedTenths(down, f.snr, u"%.1f dB"),
               adslrules::SignedTenths(up, f.snr, u"%.1f dB"));
    AddLineRow(g.line, u"Output power:", u"Out.power", adslrules::SignedTenths(down, f.power, u"%.1f dBm"),
               adslrules::SignedTenths(up, f.power, u"%.1f dBm"));
    AddLineRow(g.line, u"Attenuation:", u"Attenuation",
               adslrules::SignedTenths(down, f.attenuation, u"%.1f dB"),
               adslrules::SignedTenths(up, f.attenuation, u"%.1f dB", true));
    // In the 8-word set the line rate is word 6 and the current rate word 7.
    AddLineRow(g.line, u"Achieved line rate:", u"Line rate", adslrules::WordRate(down, 12),
               adslrules::WordRate(up, 12));
    AddLineRow(g.line, u"ATM fast bitrate:", u"ATM", adslrules::WordRate(down, f.fast),
               adslrules::WordRate(up, f.fast));
    AddLineRow(g.line, u"ATM interleaved bitrate:", u"ATM", adslrules::WordRate(down, f.interleaved),
               adslrules::WordRate(up, f.interleaved));
    // The last line row of these types: the max and average offsets of kShortFigures, 16 and 18,
    // lie past the end of the 16-byte set.
    AddLineRow(g.line, u"Current attainable line rate:", u"Cur.attain", adslrules::WordRate(down, 14),
               adslrules::WordRate(up, 14));
    // Two groups of three bytes, far end first: the version byte, then the vendor code. The near
    // end therefore starts at +3, and both groups end where the down set begins.
    const size_t atu = line + 3 + shift;
    AddAtuRow(g.atu, u"Version:", adslrules::Number(data, atu, 1), adslrules::Number(data, atu + 3, 1));
    AddAtuRow(g.atu, u"Vendor ID:", adslrules::VendorCode(data, atu + 1),
              adslrules::VendorCode(data, atu + 4));
}

// Types 29 and 35: the line figures with the ATM blocks by the down rates,
// then the modem blocks with their path counters.
void FillFigures(AdslResultsGrids& g, IsdnBytes data, WORD type) {
    const bool long35 = type == 35;
    const size_t line = 28;
    const size_t setLength = long35 ? 22 : 20;
    // The blocks follow each other without gaps, which is a way to check a changed offset. Type 29
    // has modem blocks of 15 bytes at 36 and 51, then sets of 20 bytes at 66 and 86. Type 35 has
    // modem blocks of 22 bytes at 36 and 58, then sets of 22 bytes at 80 and 102.
    const IsdnBytes down = data.Sub(line + (long35 ? 52 : 38), setLength);
    const IsdnBytes up = data.Sub(line + (long35 ? 74 : 58), setLength);
    const Figures f = long35 ? kLongFigures : kShortFigures;
    AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity", adslrules::Percent(down, f.relCapacity, true),
               adslrules::Percent(up, f.relCapacity, true));
    AddLineRow(g.line, u"SNR margin:", u"SNR margin", adslrules::TenthsOrNotAvailable(down, f.snr),
               adslrules::TenthsOrNotAvailable(up, f.snr));
    AddLineRow(g.line, u"Output power:", u"Out.power", adslrules::SignedTenths(down, f.power, u"%.1f dBm"),
               adslrules::SignedTenths(up, f.power, u"%.1f dBm"));
    AddLineRow(g.line, u"Attenuation:", u"Attenuation",
               adslrules::SignedTenths(down, f.attenuation, u"%.1f dB"),
               adslrules::SignedTenths(up, f.attenuation, u"%.1f dB", true));
    // The down rates alone decide which paths appear. A path whose down rate is 0 gets neither
    // bitrate rows nor counters, even if its up rate is not 0; with both down rates set, both
    // groups of rows are added.
    const bool fast = down.Word(f.fast) != 0, interleaved = down.Word(f.interleaved) != 0;
    // Type 35 stores one attainable rate per direction, so both paths show the same figure. Type
    // 29 stores none, and it is worked out from the rate of the path that is passed in.
    auto attainable = [&](IsdnBytes set, size_t rate) {
        return long35 ? adslrules::WordRate(set, f.attainAtm, true)
                      : AttainableOverCapacity(set, rate, f.relCapacity);
    };
    if (fast) {
        AddLineRow(g.line, u"ATM fast bitrate:", u"ATM", adslrules::WordRate(down, f.fast),
                   adslrules::WordRate(up, f.fast));
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain.ATM", attainable(down, f.fast),
                   attainable(up, f.fast));
    }
    if (interleaved) {
        AddLineRow(g.line, u"ATM interleaved bitrate:", u"ATM", adslrules::WordRate(down, f.interleaved),
                   adslrules::WordRate(up, f.interleaved));
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain.ATM", attainable(down, f.interleaved),
                   attainable(up, f.interleaved));
    }
    AddLineRow(g.line, u"Achieved line rate:", u"Line rate", adslrules::WordRate(down, f.lineRate),
               adslrules::WordRate(up, f.lineRate));
    AddLineRow(g.line, u"Current attainable line rate:", u"Cur.attain", adslrules::WordRate(down, f.current),
               adslrules::WordRate(up, f.current));
    AddLineRow(g.line, u"Max attainable line rate:", u"Max.attain", adslrules::WordRate(down, f.max),
               adslrules::WordRate(up, f.max));
    AddLineRow(g.line, u"Average attainable line rate:", u"Ave.attain", adslrules::WordRate(down, f.average),
               adslrules::WordRate(up, f.average));

    const IsdnBytes farAtu = data.Sub(line + 8, long35 ? 22 : 15);
    const IsdnBytes nearAtu = data.Sub(line + (long35 ? 30 : 23), long35 ? 22 : 15);
    // The counters follow the identification: after ten bytes in type 35, after three in type 29.
    // They are six words, three interleaved and then three fast, so they end at 22 or 15, the end
    // of the modem block.
    const size_t counters = long35 ? 10 : 3;
    if (long35) {
        AddAtuRow(g.atu, u"Version:", adslrules::Number(farAtu, 8, 2, true),
                  adslrules::Number(nearAtu, 8, 2, true));
        AddAtuRow(g.atu, u"Vendor ID:", adslrules::VendorId(farAtu, 4), adslrules::VendorId(nearAtu, 4));
        AddAtuRow(g.atu, u"Country code:", adslrules::Number(farAtu, 3, 1, true),
                  adslrules::Number(nearAtu, 3, 1, true));
        AddAtuRow(g.atu, u"Ansi version:", adslrules::Number(farAtu, 0, 1, true),
                  adslrules::Number(nearAtu, 0, 1, true));
        AddAtuRow(g.atu, u"Ansi vendor ID:", adslrules::VendorCode(farAtu, 1, true),
                  adslrules::VendorCode(nearAtu, 1, true));
    } else {
        AddAtuRow(g.atu, u"Version:", adslrules::Number(farAtu, 0, 1), adslrules::Number(nearAtu, 0, 1));
        AddAtuRow(g.atu, u"Vendor ID:", adslrules::VendorCode(farAtu, 1), adslrules::VendorCode(nearAtu, 1));
    }
    auto counter = [&](const char16_t* label, size_t at) {
        AddAtuRow(g.atu, label, adslrules::Number(farAtu, at, 2), adslrules::Number(nearAtu, at, 2));
    };
    if (interleaved) {
        counter(u"FEC (interleaved):", counters);
        counter(u"CRC (interleaved):", counters + 2);
        counter(u"HEC (interleaved):", counters + 4);
    }
    // The fast counters keep their place at +6 even when the interleaved path is unused; the
    // condition affects the rows and not the offsets.
    if (fast) {
        counter(u"FEC (fast):", counters + 6);
        counter(u"CRC (fast):", counters + 8);
        counter(u"HEC (fast):", counters + 10);
    }
}

// ADSL2 and ADSL2+ settings name the rate "ATM bitrate:" whatever the path.
bool Adsl2Setting(int mode) {
    // A list and not a range, since 13 to 15 are not among these modes.
    static const int kModes[] = {8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21};
    for (int m : kModes)
        if (m == mode) return true;
    return false;
}

// A far-end counter reads "n/a" for the modem that reports none.
CString FarEndCounter(IsdnBytes farAtu, size_t at) {
    // Has(4, 6) covers bytes 4 to 9, the four vendor characters and the version word at 8, so the
    // comparisons stay inside the block. Vendor and version must both match. A counter that lies
    // past the block does not read "n/a" but goes to Number like that of any other modem.
    const bool silent = farAtu.Has(4, 6) && farAtu.Word(8) == 0x9051 && farAtu.data[4] == 'I' &&
                        farAtu.data[5] == 'F' && farAtu.data[6] == 'T' && farAtu.data[7] == 'N';
    return silent && farAtu.Has(at, 2) ? CString(u"n/a") : adslrules::Number(farAtu, at, 2);
}

void FillType41(AdslResultsGrids& g, IsdnBytes data) {
    const size_t line = 30;
    // Blocks of 22 bytes lie back to back: far modem at 38, near modem at 60, down set at 82, up
    // set at 104.
    const IsdnBytes down = data.Sub(line + 52, 22), up = data.Sub(line + 74, 22);
    const Figures f = kLongFigures;
    // Byte 1 is the configured mode and affects the wording of the rate rows. The detected mode in
    // byte 37 controls the counters and the attenuation flag further down, so the two must not be
    // swapped.
    const bool adsl2 = Adsl2Setting(data.Byte(1));
    const int detected = data.Byte(37);
    const bool fast = down.Word(f.fast) != 0, interleaved = down.Word(f.interleaved) != 0;
    if (fast) {
        AddLineRow(g.line, adsl2 ? u"ATM bitrate:" : u"ATM fast bitrate:", adsl2 ? u"ATM:" : u"ATM",
                   adslrules::WordRate(down, f.fast), adslrules::WordRate(up, f.fast));
        // Both paths read the same attainable word, so a record with both down rates set shows
        // this row twice with equal figures.
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain.ATM",
                   adslrules::WordRate(down, f.attainAtm, true), adslrules::WordRate(up, f.attainAtm, true));
    }
    if (interleaved) {
        AddLineRow(g.line, adsl2 ? u"ATM bitrate:" : u"ATM interleaved bitrate:", adsl2 ? u"ATM:" : u"ATM",
                   adslrules::WordRate(down, f.interleaved), adslrules::WordRate(up, f.interleaved));
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain.ATM",
                   adslrules::WordRate(down, f.attainAtm, true), adslrules::WordRate(up, f.attainAtm, true));
    }
    AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity", adslrules::Percent(down, f.relCapacity, true),
               adslrules::Percent(up, f.relCapacity, true));
    // The row is dropped when the down rate is absent or 0xFFFF. The up rate is not tested, so its
    // value has no influence on whether the row appears.
    if (down.Has(f.lineRate, 2) && down.Word(f.lineRate) != 0xFFFF)
        AddLineRow(g.line, u"Achieved line rate:", u"Line rate", adslrules::WordRate(down, f.lineRate),
                   adslrules::WordRate(up, f.lineRate));
    AddLineRow(g.line, u"SNR margin:", u"SNR margin", adslrules::TenthsOrNotAvailable(down, f.snr),
               adslrules::TenthsOrNotAvailable(up, f.snr));
    AddLineRow(g.line, u"Output power:", u"Out.power", adslrules::SignedTenths(down, f.power, u"%.1f dBm"),
               adslrules::SignedTenths(up, f.power, u"%.1f dBm"));
    // The up direction passes the extra flag for detected modes 0 to 6 only, whereas FillLegacy
    // and FillFigures pass it for all their records.
    AddLineRow(g.line, u"Attenuation:", u"Attenuation",
               adslrules::SignedTenths(down, f.attenuation, u"%.1f dB"),
               adslrules::SignedTenths(up, f.attenuation, u"%.1f dB", detected >= 0 && detected <= 6));

    const IsdnBytes farAtu = data.Sub(line + 8, 22), nearAtu = data.Sub(line + 30, 22);
    auto counter = [&](const char16_t* label, size_t at) {
        AddAtuRow(g.atu, label, FarEndCounter(farAtu, at), adslrules::Number(nearAtu, at, 2));
    };
    // Detected modes from 11 up, and negative ones, get no counter rows; the identification rows
    // below are added in any case. The record stores FEC, CRC and HEC in that order from offset
    // 10, but CRC is shown first, which is why the offsets do not rise.
    if (detected >= 0 && detected < 11) {
        if (interleaved) {
            counter(u"CRC (interleaved):", 12);
            counter(u"FEC (interleaved):", 10);
            counter(u"HEC (interleaved):", 14);
        }
        if (fast) {
            counter(u"CRC (fast):", 18);
            counter(u"FEC (fast):", 16);
            counter(u"HEC (fast):", 20);
        }
    }
    AddAtuRow(g.atu, u"Vendor ID:", adslrules::VendorId(farAtu, 4), adslrules::VendorId(nearAtu, 4));
    AddAtuRow(g.atu, u"Version:", adslrules::HexBytes(farAtu, 8, 2, 0xFFFF),
              adslrules::HexBytes(nearAtu, 8, 2, 0xFFFF));
    AddAtuRow(g.atu, u"Country code:", adslrules::HexBytes(farAtu, 3, 1, 0xFF),
              adslrules::HexBytes(nearAtu, 3, 1, 0xFF));
    AddAtuRow(g.atu, u"Ansi version:", adslrules::Number(farAtu, 0, 1, true),
              adslrules::Number(nearAtu, 0, 1, true));
    AddAtuRow(g.atu, u"Ansi vendor ID:", adslrules::VendorCode(farAtu, 1, true),
              adslrules::VendorCode(nearAtu, 1, true));
}

} // namespace

AdslResultsGrids BuildAdslLineFigureResults(IsdnBytes data, WORD type) {
    AdslResultsGrids grids = Headed();
    if (!data.data) return grids;
    switch (type) {
    case 23:
    case 25:
        FillLegacy(grids, data, type);
        break;
    case 29:
    case 35:
        FillFigures(grids, data, type);
        break;
    case 41:
    case 63:
        FillType41(grids, data);
        break;
    default:
        break;
    }
    return grids;
}

// The type is checked before LineBlock is asked, because LineBlock returns an offset for any
// number and would let an unrelated byte of an unknown type count as the state.
bool AdslLineFiguresSynchronised(IsdnBytes data, WORD type) {
    switch (type) {
    case 23:
    case 25:
    case 29:
    case 35:
    case 41:
    case 63:
        return data.Byte(LineBlock(type)) == 1;
    default:
        return false;
    }
}

bool AdslOldLineSynchronised(const CMeasureProtocol* protocol) {
    // A record that is present but not synchronised does not end the search; the remaining types
    // are still tried.
    for (WORD type : {23, 25, 29, 35, 41, 63})
        if (AdslLineFiguresSynchronised(IsdnOldTypeData(protocol, type), type)) return true;
    return false;
}

namespace {

// Offsets of the chipset records: line block at 29.
struct ChipsetLayout {
    WORD type;
    size_t farCounters, nearCounters, down, up;
};
// The far counters, near counters, down set and up set adjoin. For type 76 that is 45 + 40 = 85,
// 85 + 40 = 125 and 125 + 19 = 144. Types 87 and 106 have a down set of 21 bytes, so their up set
// starts at 146. Type 112 has counter blocks of 48 bytes: 41, 89 and 137, then the up set at 158.
constexpr ChipsetLayout kChipsetLayouts[] = {
    {76, 45, 85, 125, 144},
    {87, 45, 85, 125, 146},
    {106, 45, 85, 125, 146},
    {112, 41, 89, 137, 158},
};
// The superframes take bytes 37 to 40. Bytes 41 to 44 are the vendor characters in types 76, 87
// and 106; in type 112 the far counter block already starts at 41, so kChipsetVendorId must not be
// used there.
constexpr size_t kChipsetDetectedMode = 36, kChipsetSuperframes = 37, kChipsetVendorId = 41;

// The far attenuation reads "> 31 dB" from 31.5 dB in the modes of the type.
bool ClampedMode(WORD type, int mode) {
    // A negative mode would pass the <= tests below and has to be turned away first. Types 76 and
    // 87 clamp in modes 0 to 6, the others in 0 to 9 and in 23, 25 and 30.
    if (mode < 0) return false;
    if (type == 76 || type == 87) return mode <= 6;
    return mode <= 9 || mode == 23 || mode == 25 || mode == 30;
}

// A word that is missing in one direction makes this false, so a row that is dropped on Both stays
// when a set is cut short.
bool Both(IsdnBytes down, IsdnBytes up, size_t at, WORD value) {
    return down.Has(at, 2) && up.Has(at, 2) && down.Word(at) == value && up.Word(at) == value;
}
// One direction with the value is enough, and the other may be missing.
bool Either(IsdnBytes down, IsdnBytes up, size_t at, WORD value) {
    return (down.Has(at, 2) && down.Word(at) == value) || (up.Has(at, 2) && up.Word(at) == value);
}

CString Scaled32(IsdnBytes v, size_t at, const char16_t* unit) {
    return v.Has(at, 4) ? FormatScaledU32(v.Dword(at), unit, 0, TRUE) : CString();
}
CString Scaled16(IsdnBytes v, size_t at, const char16_t* unit) {
    // The cast to SHORT restores the sign: the word 0xFFF6 becomes -10 and not 65526.
    return v.Has(at, 2) ? FormatScaledS16(SHORT(v.Word(at)), unit, 1) : CString();
}
CString CountOrDash(IsdnBytes v, size_t at) {
    return v.Has(at, 4) ? FormatULongOrDash(v.Dword(at), u"") : CString();
}

// Four characters, any byte outside 0x20 to 0x7E as ".".
CString PrintableId(IsdnBytes v, size_t at) {
    CString text;
    if (!v.Has(at, 4)) return text;
    for (size_t i = 0; i < 4; ++i) {
        const BYTE b = v.data[at + i];
        text += (b >= 0x20 && b <= 0x7E) ? WCHAR(b) : WCHAR(u'.');
    }
    return text;
}

// The first bytes up to a zero, as characters.
CString CountedId(IsdnBytes v, size_t at) {
    CString text;
    if (v.Has(at, 4)) SetCountedText(text, v.Sub(at, 4), 4);
    return text;
}

} // namespace

// Both sets share one layout: SNR margin at 0, power at 2, attenuation at 4, the ATM rate as four
// bytes at 6, the path byte at 10, interleave depth at 11, the attainable rate as four bytes at 15
// and relative capacity at 19.
AdslResultsGrids BuildAdslChipsetResults(IsdnBytes data, WORD type) {
    AdslResultsGrids g = Headed();
    const ChipsetLayout* layout = nullptr;
    for (const ChipsetLayout& l : kChipsetLayouts)
        if (l.type == type) layout = &l;
    if (!layout || !data.data) return g;
    const bool is112 = type == 112;
    // Type 76 ends after the attainable rate, 15 + 4 = 19. The others add the capacity word, 19 +
    // 2 = 21.
    const size_t setLength = type == 76 ? 19 : 21;
    const IsdnBytes down = data.Sub(layout->down, setLength), up = data.Sub(layout->up, setLength);
    const int mode = data.Byte(kChipsetDetectedMode);
    // One rate row serves both paths here. A non-zero path byte in either direction labels it as
    // fast; a missing byte counts as 0 and leads to the interleaved label.
    const bool fast = down.ByteOr(10, 0) != 0 || up.ByteOr(10, 0) != 0;
    const char16_t* atmLabel = fast ? u"ATM fast bitrate:" : u"ATM interleaved bitrate:";
    const char16_t* atmDisplay = fast ? u"ATM (fast)" : u"ATM (int.)";
    // The clamp is tested before any formatting and applies to the up set alone. The unit argument
    // matters for type 112; the other types have the unit in their format string.
    auto farAttenuation = [&](const char16_t* unit) {
        if (ClampedMode(type, mode) && adslrules::AtLeast31_5(up, 4)) return CString(u"> 31 dB");
        return is112 ? Scaled16(up, 4, unit) : adslrules::SignedTenths(up, 4, u"%.1f dB");
    };
    if (is112) {
        AddLineRow(g.line, atmLabel, atmDisplay, Scaled32(down, 6, u" kbit/s"), Scaled32(up, 6, u" kbit/s"));
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain. ATM", Scaled32(down, 15, u" kbit/s"),
                   Scaled32(up, 15, u" kbit/s"));
        AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity", Scaled16(down, 19, u" %"),
                   Scaled16(up, 19, u" %"));
        AddLineRow(g.line, u"SNR margin:", u"SNR margin", Scaled16(down, 0, u" dB"), Scaled16(up, 0, u" dB"));
        // 0x7FFF in both directions removes the row. If one direction has a real value, the row
        // stays so that this value is not lost.
        if (!Both(down, up, 2, 0x7FFF))
            AddLineRow(g.line, u"Output power:", u"Outp. power", Scaled16(down, 2, u" dBm"),
                       Scaled16(up, 2, u" dBm"));
        AddLineRow(g.line, u"Attenuation:", u"Attenuation", Scaled16(down, 4, u" dB"),
                   farAttenuation(u" dB"));
        if (!Both(down, up, 11, 0xFFFF))
            AddLineRow(g.line, u"Interleave depth:", u"Interl. depth",
                       down.Has(11, 2) ? FormatScaledU16(down.Word(11), u"", 0) : CString(),
                       up.Has(11, 2) ? FormatScaledU16(up.Word(11), u"", 0) : CString());
    } else {
        AddLineRow(g.line, atmLabel, atmDisplay, adslrules::DwordRate(down, 6), adslrules::DwordRate(up, 6));
        AddLineRow(g.line, u"Attainable Data Rate:", u"Attain. ATM", adslrules::DwordRate(down, 15),
                   adslrules::DwordRate(up, 15));
        if (type == 87)
            AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity",
                       down.Has(19, 2) ? FormatCountOrDash(down.Word(19), u" %") : CString(),
                       up.Has(19, 2) ? FormatCountOrDash(up.Word(19), u" %") : CString());
        // Type 106 gives the capacity in tenths of a percent, so 875 reads "87.5 %", while type 87
        // passes its word on unscaled. 0xFFFF has to be caught first or it would read "6553.5 %".
        if (type == 106) {
            auto tenths = [](IsdnBytes set) {
                CString text;
                if (!set.Has(19, 2)) return text;
                if (set.Word(19) == 0xFFFF) return CString(u"-");
                text.Format(u"%.1f %%", set.Word(19) / 10.0);
                return text;
            };
            AddLineRow(g.line, u"Relative capacity:", u"Rel.capacity", tenths(down), tenths(up));
        }
        AddLineRow(g.line, u"SNR margin:", u"SNR margin", adslrules::TenthsOrNotAvailable(down, 0),
                   adslrules::TenthsOrNotAvailable(up, 0));
        // Type 76 drops the power row as soon as one direction holds 0x7FFF; types 87 and 106 need
        // it in both.
        const bool power = type == 76 ? !Either(down, up, 2, 0x7FFF) : !Both(down, up, 2, 0x7FFF);
        if (power)
            AddLineRow(g.line, u"Output power:", u"Outp. power",
                       adslrules::SignedTenths(down, 2, u"%.1f dBm"),
                       adslrules::SignedTenths(up, 2, u"%.1f dBm"));
        AddLineRow(g.line, u"Attenuation:", u"Attenuation", adslrules::SignedTenths(down, 4, u"%.1f dB"),
                   farAttenuation(u" dB"));
        // Type 76 has no depth row and no capacity row. Without the power row it is left with the
        // heading and four rows, and the loop below then adds one blank row.
        if (type != 76 && !Both(down, up, 11, 0xFFFF))
            AddLineRow(g.line, u"Interleave depth:", u"Interl. depth", adslrules::Number(down, 11, 2),
                       adslrules::Number(up, 11, 2));
    }
    // The line grid holds at least its heading and five rows.
    while (g.line.rows.size() < 6)
        g.line.AddRow();

    // The first 40 bytes are counters of four bytes. In type 112 the identification follows inside
    // the same block: country code at 40, vendor at 42, version at 46, end at 48.
    const IsdnBytes farC = data.Sub(layout->farCounters, is112 ? 48 : 40);
    const IsdnBytes nearC = data.Sub(layout->nearCounters, is112 ? 48 : 40);
    auto count = [&](IsdnBytes v, size_t at) { return is112 ? Scaled32(v, at, u"") : CountOrDash(v, at); };
    auto counter = [&](const char16_t* label, size_t at) {
        AddAtuRow(g.atu, label, count(farC, at), count(nearC, at));
    };
    // The rows are not in storage order, so the offsets jump; take them from the block and not
    // from the row above. The four-byte fields at 8, 24 and 32 get no row.
    counter(u"CRC:", 20);
    counter(u"FEC:", 28);
    counter(u"HEC:", 36);
    if (is112) {
        AddAtuRow(g.atu, u"Version:", adslrules::HexBytes(farC, 46, 2, 0xFFFF),
                  adslrules::HexBytes(nearC, 46, 2, 0xFFFF));
        AddAtuRow(g.atu, u"Vendor ID:", adslrules::VendorId(farC, 42), adslrules::VendorId(nearC, 42));
        AddAtuRow(g.atu, u"Country code:", adslrules::HexBytes(farC, 40, 2, 0x00FF),
                  adslrules::HexBytes(nearC, 40, 2, 0x00FF));
    } else {
        // These types hold a single vendor ID, shown as the far end with the near cell empty. The
        // bytes A, B, 0, 0 read "AB" in type 76 and "AB.." in types 87 and 106.
        AddAtuRow(g.atu, u"Vendor ID:",
                  type == 76 ? CountedId(data, kChipsetVendorId) : PrintableId(data, kChipsetVendorId), {});
    }
    counter(u"LOS:", 0);
    counter(u"LOF:", 4);
    counter(u"NCD:", 12);
    counter(u"LCD:", 16);
    g.atu.AddRow();
    CString superframes;
    // The count belongs to the record and not to a modem block, so it is read from data and fills
    // one column. A record that ends before byte 41 leaves the cell empty.
    if (data.Has(kChipsetSuperframes, 4))
        superframes = is112 ? Scaled32(data, kChipsetSuperframes, u"") : [&] {
            CString text;
            text.Format(u"%lu", static_cast<unsigned long>(data.Dword(kChipsetSuperframes)));
            return text;
        }();
    AddAtuRow(g.atu, u"Superframes:", superframes, {});
    return g;
}
