// Test harness: the QXDecode library loaded by name, record building, and
// the decode output read back as entries, lines and table cells.
#pragma once

#include "fuzz_seeds.h"
#include "qxdecode.h"

#include "win/modules.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace dectest {

// The library as the main program binds it: LoadLibraryW by name and
// GetProcAddress for each export.
struct Library {
    // Null until the load has succeeded; Lib() uses this to decide whether it still has to load.
    HMODULE handle = nullptr;
    PFN_QXD_Version Version = nullptr;
    PFN_QXD_Init Init = nullptr;
    PFN_QXD_decode decode = nullptr;
    PFN_QXD_GetTabInfo GetTabInfo = nullptr;
    PFN_QXD_FillTraceTable FillTraceTable = nullptr;
    PFN_QXD_Filter Filter = nullptr;
    PFN_QXD_IsdnDchSegMsg IsdnDchSegMsg = nullptr;
    // A data export, not a function: GetProcAddress yields the address of the exported variable,
    // so it takes one more dereference to get at the table.
    const void* const* tFilterInfo = nullptr;

    // Returns void because ASSERT macros need that. A failed ASSERT leaves only Bind, so Load goes
    // on and one run names every missing export. The cast checks nothing: the slot's type has to
    // match the exported signature.
    template <class F> void Bind(F& slot, const char* name) {
        slot = reinterpret_cast<F>(GetProcAddress(handle, name));
        ASSERT_NE(slot, nullptr) << name;
    }
    void Load() {
        // Must come before LoadLibraryW, which is given a bare file name. The last argument 1
        // replaces a value already set in the environment.
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        handle = LoadLibraryW(u"QXDecode.dll");
        ASSERT_NE(handle, nullptr) << GetLastError();
        Bind(Version, "Version");
        Bind(Init, "Init");
        Bind(decode, "decode");
        Bind(GetTabInfo, "GetTabInfo");
        Bind(FillTraceTable, "FillTraceTable");
        Bind(Filter, "Filter");
        Bind(IsdnDchSegMsg, "IsdnDchSegMsg");
        tFilterInfo = reinterpret_cast<const void* const*>(GetProcAddress(handle, "tFilterInfo"));
        ASSERT_NE(tFilterInfo, nullptr);
    }
};

// Loads on first use and then shares one instance among the tests of the process. If loading
// failed, the handle stays null and the next call tries again.
inline Library& Lib() {
    static Library lib;
    if (!lib.handle) lib.Load();
    return lib;
}

using Bytes = std::vector<BYTE>;

// A record of exactly 20 + data bytes, so that a read past it is a read past
// the allocation.
struct Record {
    DWORD devId = 0x01000101;
    DWORD nr = 41;
    // Packed from the low end: year in bits 0 to 11, month from bit 12, day from 16, hour from 21
    // and minute from 26.
    DWORD time0 = 2023u | (7u << 12) | (14u << 16) | (9u << 21) | (5u << 26); // 14.07.2023 09:05
    // Seconds fill bits 0 to 5 and milliseconds start at bit 6, so 07.250 is 7 + 250 * 64 = 16007.
    DWORD time1 = 7u | (250u << 6);                                           // 07.250
    BYTE type = STRACE_DCH_TN;
    BYTE flag = 0;
    Bytes data;

    // Lays out the header by offset: device at 0, number at 4, the two time words at 8 and 12,
    // type at 16, flag at 17, data length at 18 and the data from 20.
    std::vector<BYTE> Build() const {
        std::vector<BYTE> r(20 + data.size());
        std::memcpy(&r[0], &devId, 4);
        std::memcpy(&r[4], &nr, 4);
        std::memcpy(&r[8], &time0, 4);
        std::memcpy(&r[12], &time1, 4);
        r[16] = type;
        r[17] = flag;
        // The length is 16 bits, low byte first: 300 data bytes give 2C 01. Data beyond 65535
        // bytes cannot be expressed here.
        r[18] = static_cast<BYTE>(data.size());
        r[19] = static_cast<BYTE>(data.size() >> 8);
        // Without data the vector ends at 20 bytes, so even taking the address of r[20] would be
        // out of range.
        if (!data.empty()) std::memcpy(&r[20], data.data(), data.size());
        return r;
    }
};

// A D-channel frame record: line byte 0, then the octets.
inline Record Frame(const Bytes& octets, BYTE type = STRACE_DCH_TN) {
    Record r;
    r.type = type;
    r.data.push_back(0);
    r.data.insert(r.data.end(), octets.begin(), octets.end());
    return r;
}

// One piece of output: a 16-bit code and its text without the terminator. A line end is an entry
// of its own whose text is "\n".
struct Entry {
    WORD code;
    std::string text;
};

struct Output {
    DWORD result = 0;
    DWORD size = 0;
    DWORD overflow = 0;
    DWORD segmentFlag = 0;
    std::vector<Entry> entries;

    // The text as the decode pane joins it, split at the line-end entries.
    std::vector<std::string> Lines() const {
        // Starts with one empty line so that the first text has something to be appended to.
        std::vector<std::string> lines(1);
        for (const Entry& e : entries) {
            if (e.text == "\n")
                lines.emplace_back();
            else
                lines.back() += e.text;
        }
        // Removes the empty rest after a final line end. Blank lines further up stay, and so does
        // a last line without a line end.
        if (lines.back().empty()) lines.pop_back();
        return lines;
    }
    // Adds a line end to each line, so a last line that was never ended looks the same as one that
    // was.
    std::string Text() const {
        std::string t;
        for (const std::string& l : Lines())
            t += l + "\n";
        return t;
    }
    // Compares the complete line, including leading and trailing blanks; Contains is the looser
    // check.
    bool HasLine(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    // Moves on by one character after a hit, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    int Count(const std::string& part) const {
        const std::string t = Text();
        int n = 0;
        for (size_t p = t.find(part); p != std::string::npos; p = t.find(part, p + 1))
            ++n;
        return n;
    }
};

// Splits the output buffer into entries; fails the test on a malformed one.
inline std::vector<Entry> ParseEntries(const BYTE* out, DWORD size) {
    std::vector<Entry> entries;
    DWORD p = 0;
    while (p < size) {
        // The smallest entry is three bytes, two for the code and one for the terminator. EXPECT
        // only records the failure, so the check is repeated below to leave the loop.
        EXPECT_LE(p + 3, size) << "entry header past the written size";
        if (p + 3 > size) break;
        Entry e;
        e.code = static_cast<WORD>(out[p] | (out[p + 1] << 8));
        const BYTE* text = out + p + 2;
        // The search stops at the written size; otherwise a terminator in the unused zeroed buffer
        // would hide an unterminated last entry.
        const void* nul = std::memchr(text, 0, size - p - 2);
        EXPECT_NE(nul, nullptr) << "entry without terminator";
        if (!nul) break;
        e.text.assign(reinterpret_cast<const char*>(text), static_cast<const BYTE*>(nul) - text);
        p += static_cast<DWORD>(2 + e.text.size() + 1);
        entries.push_back(std::move(e));
    }
    return entries;
}

struct DecodeOptions {
    DWORD mask = DCAT_TEXT | DCAT_L2 | DCAT_L3 | DCAT_IE;
    BYTE protocol = 0;
    DWORD swap = 0;
    DWORD capacity = 1 << 20;
    const _STraceDevice* source = nullptr;
};

// Runs one record through the exported decode and collects the results. All buffers are locals
// that outlive the call, and the entries are copied out of the output buffer before it goes away.
inline Output Decode(const Record& rec, const DecodeOptions& o = {}) {
    const std::vector<BYTE> bytes = rec.Build();
    fuzzseeds::Note(bytes);
    std::vector<BYTE> out(o.capacity);
    Output result;
    tDecodeSettings settings = {o.protocol, o.swap, &result.segmentFlag};
    // A value unlikely to be written by the library, so a test can tell an untouched flag from one
    // set to 0 or 1.
    result.segmentFlag = 0xDEAD;
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
    p.source = o.source;
    p.settings = &settings;
    p.mask = o.mask;
    // Goes in as the buffer capacity and comes back as the number of bytes written.
    p.size = o.capacity;
    p.out = out.data();
    result.result = Lib().decode(&p);
    result.size = p.size;
    result.overflow = p.overflow;
    EXPECT_LE(p.size, o.capacity);
    result.entries = ParseEntries(out.data(), p.size);
    return result;
}

// A record of the given type carrying the given bytes.
inline Record Rec(BYTE type, const Bytes& data) {
    // Takes the data as it is, whereas Frame puts a line byte of 0 in front.
    Record r;
    r.type = type;
    r.data = data;
    return r;
}

inline DecodeOptions Mask(DWORD mask) {
    DecodeOptions o;
    o.mask = mask;
    return o;
}

inline DecodeOptions Text() { return Mask(DCAT_TEXT); }

inline DWORD kAll() {
    return DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2 | DCAT_L2_BITS | DCAT_L3 | DCAT_IE | DCAT_IE_HEX |
           DCAT_L3_BITS;
}

struct Cell {
    DWORD column;
    DWORD number;
    DWORD kind;
    std::string text;
};

struct Row {
    DWORD result = 0;
    std::vector<Cell> cells; // in call order
    // Gives the first cell of a column if it was reported twice, and null if it was not reported.
    // The pointer is valid only while cells does not change.
    const Cell* At(DWORD column) const {
        for (const Cell& c : cells)
            if (c.column == column) return &c;
        return nullptr;
    }
    std::string Text(DWORD column) const {
        const Cell* c = At(column);
        return c ? c->text : std::string("<none>");
    }
};

// The callback for FillTraceTable; ctx has to be the Row passed along with it. The text is copied
// at once, so it need not stay valid after the callback returns.
inline void CollectCell(void* ctx, DWORD column, DWORD number, DWORD kind, const char* text) {
    static_cast<Row*>(ctx)->cells.push_back(Cell{column, number, kind, text});
}

inline Row FillRow(const Record& rec, BYTE protocol = 0, DWORD swap = 0) {
    const std::vector<BYTE> bytes = rec.Build();
    fuzzseeds::Note(bytes);
    tDecodeSettings settings = {protocol, swap, nullptr};
    Row row;
    row.result = Lib().FillTraceTable(&row, reinterpret_cast<const _STRACE*>(bytes.data()), nullptr,
                                      CollectCell, &settings);
    return row;
}

// ISDN table columns.
enum IsdnColumn : DWORD {
    kColSource = 1,
    kColLine = 2,
    kColTime = 3,
    kColDirection = 4,
    kColSapi = 5,
    kColTei = 6,
    kColType = 7,
    kColDescription = 8,
    kColPd = 9,
    kColCr = 10,
    kColMessage = 11,
    kColElements = 12,
};

} // namespace dectest
