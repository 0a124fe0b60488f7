// The modem finder record (type 500): for each handshake tone set (A43,
// B43, V43) whether its tones were received and at which levels, as the
// cells of one small table per set and as CSV lines.
#pragma once

#include "../iptest/iptestcommon.h"

#include <array>

#pragma GCC visibility push(default)

inline constexpr int kModemFinderSets = 3;
inline constexpr int kModemFinderTones = 3;
// The column headings of a set's table.
inline constexpr LPCWSTR kModemFinderHeadings[4] = {u"Ton", u"Frequenz", u"Tx (max)", u"Rx"};

// One tone set: found, its title and per tone: tone, frequency, Tx (max),
// Rx.
struct ModemFinderSet {
    bool found = false;
    CString title;
    CString cells[kModemFinderTones][4];
};

// The sets of a body of that whole type word; none found for a type other
// than 500 (also a flagged one) or a set the body does not hold whole.
std::array<ModemFinderSet, kModemFinderSets> DecodeModemFinder(IpBytes body, WORD wholeType);
// "%d kHz" of tone x 4.3125, rounded.
CString ModemFinderFrequencyText(int tone);
// "%d dBm/Hz" of (level - 5) / 10 in signed 16-bit arithmetic, the
// quotient cut toward zero: -505 reads -51, -504 reads -50.
CString ModemFinderRxText(WORD storedLevel);

// "Modem Finder;" for every record, then the found sets' lines (type 500
// only). FALSE at the first failed write.
BOOL WriteModemFinderCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
