/*
 * Names and prints the bytes of an SHDSL capability list, one row per byte. ShdslCapListRows reads
 * the revision and the length from the first two bytes, then pairs the label for a byte's position
 * with its hex value. Revision 2 has no full table of its own: its labels are derived from the
 * revision 1 table through a short list of runs.
 */
#include "shdslcaplist_data.h"

#include <algorithm>
#include <iterator>

namespace {

// The index is the byte's position in the list, so an entry added or removed shifts the label of
// every byte after it, and the runs of revision 2 as well.
const char16_t* const kRevision1Labels[] = {
    u"Revision number:",
    u"Number of bytes in list:",
    u"Command byte 1:",
    u"Revision number for ITU-T G.994.1:",
    u"Country code 1:",
    u"Country code 2:",
    u"Provider code 1:",
    u"Provider code 2:",
    u"Provider code 3:",
    u"Provider code 4:",
    u"Vendor spec. info field 1:",
    u"Vendor spec. info field 2:",
    u"Ident field NPar 1:",
    u"Ident field SPar 1:",
    u"Net data rate up max:",
    u"Net data rate up min:",
    u"Net data rate up avg:",
    u"Net data rate down max:",
    u"Net data rate down min:",
    u"Net data rate down avg:",
    u"Latency up max:",
    u"Latency up avg:",
    u"Latency down max:",
    u"Latency down avg:",
    u"Standard info NPar 1:",
    u"Standard info SPar 1 1:",
    u"Standard info SPar 1 2:",
    u"Standard info NPar 2:",
    u"Standard info SPar 2 1:",
    u"Standard info SPar 2 2:",
    u"Training PBO down:",
    u"Training base data rate down 1:",
    u"Training base data rate down 2:",
    u"Training base data rate down 3:",
    u"Training base data rate down 4:",
    u"Training base data rate down 5:",
    u"Training base data rate down 6:",
    u"Training base data rate down 7:",
    u"Training sub data rate down 1:",
    u"Training sub data rate down 2:",
    u"Training PBO up:",
    u"Training base data rate up 1:",
    u"Training base data rate up 2:",
    u"Training base data rate up 3:",
    u"Training base data rate up 4:",
    u"Training base data rate up 5:",
    u"Training base data rate up 6:",
    u"Training base data rate up 7:",
    u"Training sub data rate up 1:",
    u"Training sub data rate up 2:",
    u"PMMS PBO down:",
    u"PMMS base data rate down 1:",
    u"PMMS base data rate down 2:",
    u"PMMS base data rate down 3:",
    u"PMMS base data rate down 4:",
    u"PMMS base data rate down 5:",
    u"PMMS base data rate down 6:",
    u"PMMS base data rate down 7:",
    u"PMMS fixed down 1:",
    u"PMMS fixed down 2:",
    u"PMMS duration down:",
    u"PMMS scrambler down:",
    u"PMMS PBO up:",
    u"PMMS base data rate up 1:",
    u"PMMS base data rate up 2:",
    u"PMMS base data rate up 3:",
    u"PMMS base data rate up 4:",
    u"PMMS base data rate up 5:",
    u"PMMS base data rate up 6:",
    u"PMMS base data rate up 7:",
    u"PMMS fixed up 1:",
    u"PMMS fixed up 2:",
    u"PMMS duration up:",
    u"PMMS scrambler up:",
    u"Stuff bits down:",
    u"Sync octet down 1:",
    u"Sync octet down 2:",
    u"Stuff bits up:",
    u"Sync octet up 1:",
    u"Sync octet up 2:",
    u"TPS clock A:",
    u"TPS channel A:",
    u"TPS ISDN A:",
    u"Dual TPS 1 A:",
    u"Dual TPS 2 A:",
    u"Dual TPS 3 A:",
    u"Dual TPS 4 A:",
    u"Dual TPS 5 A:",
    u"Dual TPS 6 A:",
    u"TPS clock B:",
    u"TPS channel 1 B:",
    u"TPS channel 2 B:",
    u"TPS ISDN B:",
    u"Dual TPS 1 B:",
    u"Dual TPS 2 B:",
    u"Dual TPS 3 B:",
    u"Dual TPS 4 B:",
    u"Dual TPS 5 B:",
    u"Dual TPS 6 B:",
    u"Command 2:",
    u"Number of blocks:",
};
static_assert(std::size(kRevision1Labels) == 101);

// Revision 2 moves the rows of revision 1 and inserts eight labels: the
// revision-2 row where each run of revision-1 rows starts, and the two
// labels that precede it.
struct Revision2Run {
    int firstRow; // revision-1 row
    int count;    // revision-1 rows in the run
    const char16_t* before[2];
};
// The runs must follow one another without gaps and cover the whole table: 14 + 10 + 38 + 12 + 27
// = 101. With the eight inserted labels, revision 2 names rows 0 to 108.
const Revision2Run kRevision2Runs[] = {
    {0, 14, {nullptr, nullptr}},
    {14, 10, {u"Ident field SPar 1 2:", u"Ident field SPar 1 3:"}},
    {24, 38, {u"Power carrier up:", u"Power carrier down:"}},
    {62, 12, {u"WC margin down:", u"CC margin down:"}},
    {74, 27, {u"WC margin up:", u"CC margin up:"}},
};

CString NonStandard(int number) {
    CString text;
    text.Format(u"Non standard info block %d:", number);
    return text;
}

// Walks the runs with at as the revision 2 row reached so far. Row 14 is past the first run and
// hits the first inserted label; row 16 follows both inserted labels and gives revision 1 row 14,
// "Net data rate up max:".
CString Revision2Label(int row) {
    int at = 0;
    for (const Revision2Run& run : kRevision2Runs) {
        for (const char16_t* label : run.before) {
            if (!label) continue;
            if (row == at) return label;
            ++at;
        }
        // Smaller rows have returned by now, so row is at least at and the upper bound is enough.
        if (row < at + run.count) return kRevision1Labels[run.firstRow + row - at];
        at += run.count;
    }
    // Here at is 109, so row 109 becomes block 1.
    return NonStandard(row - at + 1);
}

CString CapHex(int value) {
    CString text;
    text.Format(u"0x%.2X", value);
    return text;
}

} // namespace

// Any revision but 2 is read with the revision 1 table; ShdslCapListRows rejects unknown revisions
// before it asks for labels. Row 101 of revision 1 is the first non standard block.
CString ShdslCapListLabel(int revision, int row) {
    if (row < 0) return CString();
    if (revision == 2) return Revision2Label(row);
    return row < int(std::size(kRevision1Labels)) ? CString(kRevision1Labels[row])
                                                  : NonStandard(row - int(std::size(kRevision1Labels)) + 1);
}

std::vector<ShdslCapRow> ShdslCapListRows(const IsdnBytes& list, size_t limit) {
    std::vector<ShdslCapRow> rows;
    if (!list.Has(0)) return rows;
    const int revision = list.Byte(0);
    // An unknown revision gives a single error row, because the meaning of the other bytes depends
    // on the revision.
    if (revision != 1 && revision != 2) {
        CString error;
        error.Format(u"Unknown capability list number [%d]", revision);
        rows.push_back({CString(u"Error:"), error});
        return rows;
    }
    // The declared length counts from byte 0, so the revision and length bytes get rows too. A
    // missing length byte falls back to 0 and yields no rows.
    const size_t count = std::min<size_t>(list.ByteOr(1, 0), limit);
    // Has ends the loop where the data stops early: a declared length of 120 with a limit of 110
    // and 50 bytes present gives 50 rows.
    for (size_t i = 0; i < count && list.Has(i); ++i)
        rows.push_back({ShdslCapListLabel(revision, int(i)), CapHex(list.Byte(i))});
    return rows;
}
