// The export set of the loaded library: binding values, column headings,
// the filter description table, record dispatch, header lines, protocol
// checks and the overflow protocol of the output buffer.
#include "decoder_harness.h"

#include <cstring>

using namespace dectest;

namespace {

const Bytes kSetup = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80,
                      0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33};

// Collects the code fields, not the ids, up to the entry whose id is 0xFFFF. Nothing else stops
// the loop, so a list passed in must not be null and must carry that end entry.
std::vector<WORD> Codes(const tCodeText* list) {
    std::vector<WORD> codes;
    for (; list->id != 0xFFFF; ++list)
        codes.push_back(list->code);
    return codes;
}

} // namespace

TEST(Exports, VersionAndInit) {
    EXPECT_EQ(Lib().Version(), 0x3002Cu);
    // The two extremes of the argument, no bit set and every bit set, must both give 0.
    EXPECT_EQ(Lib().Init(0), 0u);
    EXPECT_EQ(Lib().Init(~UINT_PTR(0)), 0u);
}

TEST(Exports, ColumnHeadings) {
    const BYTE isdn = 0, v5 = 1, other = 2;
    // Column 255 without a buffer asks for the number of columns. The protocol is passed by
    // address, and an unsupported one has 0 columns.
    EXPECT_EQ(Lib().GetTabInfo(&isdn, 255, nullptr, 0), 13);
    EXPECT_EQ(Lib().GetTabInfo(&v5, 255, nullptr, 0), 15);
    EXPECT_EQ(Lib().GetTabInfo(&other, 255, nullptr, 0), 0);

    // The index is the column number. The empty text at index 8 is a real column, for which the
    // call must return length 0.
    const char* isdnHeadings[] = {"Nr.  ",
                                  "Quelle",
                                  "Line [TS]",
                                  "Zeit",
                                  "Direction",
                                  "L2 SAPI",
                                  "L2 TEI",
                                  "L2 Type",
                                  "",
                                  "L3 PD",
                                  "L3 CR",
                                  "L3 Nachrichtentyp",
                                  "L3 Informationselemente"};
    // V5 inserts "L2 EF Adr" and "V5 Prot." at 5 and 6, which moves "L2 SAPI" from column 5 to 7,
    // and has "L3 Adr" where ISDN has "L3 CR".
    const char* v5Headings[] = {"Nr.  ",
                                "Quelle",
                                "Line [TS]",
                                "Zeit",
                                "Direction",
                                "L2 EF Adr",
                                "V5 Prot.",
                                "L2 SAPI",
                                "L2 TEI",
                                "L2 Type",
                                "",
                                "L3 PD",
                                "L3 Adr",
                                "L3 Nachrichtentyp",
                                "L3 Informationselemente"};
    char buffer[256];
    for (int col = 0; col < 13; ++col) {
        // Without this fill, a zero left by an earlier heading could stand in for a terminator
        // that the call failed to write.
        std::memset(buffer, 'x', sizeof(buffer));
        const int n = Lib().GetTabInfo(&isdn, col, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, isdnHeadings[col]) << col;
        // The returned length does not count the terminating NUL.
        EXPECT_EQ(n, static_cast<int>(std::strlen(isdnHeadings[col])));
    }
    for (int col = 0; col < 15; ++col) {
        Lib().GetTabInfo(&v5, col, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, v5Headings[col]) << col;
    }
    // A short buffer gets the heading cut; an unsupported protocol or a
    // column outside the protocol leaves the buffer alone.
    EXPECT_EQ(Lib().GetTabInfo(&isdn, 12, buffer, 6), 5);
    EXPECT_STREQ(buffer, "L3 In");
    // One comparison after the three calls covers them all, since a write by any of them would
    // destroy the marker. Column 13 is the first one past the ISDN columns.
    std::strcpy(buffer, "keep");
    EXPECT_EQ(Lib().GetTabInfo(&other, 1, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(Lib().GetTabInfo(&isdn, 13, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(Lib().GetTabInfo(&isdn, -1, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "keep");
}

TEST(Exports, FilterInfoTableLists) {
    // The slots are untyped pointers, so the FINFO_ index alone decides the cast: value lists
    // here, tProtTables and tV5ProtEntry further down. A cast that does not fit its slot would
    // still compile.
    const void* const* info = Lib().tFilterInfo;
    EXPECT_EQ(Codes(static_cast<const tCodeText*>(info[FINFO_SAPI])), (std::vector<WORD>{0, 1, 16, 63}));
    EXPECT_EQ(Codes(static_cast<const tCodeText*>(info[FINFO_I_FORMAT])), (std::vector<WORD>{0}));
    // Comparing whole vectors fixes the order of the entries as well as their values.
    EXPECT_EQ(Codes(static_cast<const tCodeText*>(info[FINFO_U_FORMATS])),
              (std::vector<WORD>{0x1B, 0x03, 0x00, 0x10, 0x18, 0x21, 0x2B}));
    EXPECT_EQ(Codes(static_cast<const tCodeText*>(info[FINFO_S_FORMATS])), (std::vector<WORD>{0, 1, 2}));
    EXPECT_EQ(Codes(static_cast<const tCodeText*>(info[FINFO_DISCRIMINATORS])),
              (std::vector<WORD>{0x08, 0x0B, 0x0C, 0x40, 0x41}));
    std::vector<WORD> v5 = Codes(static_cast<const tCodeText*>(info[FINFO_V5_PROTOCOLS]));
    // An ASSERT, because front() and back() need a list that is not empty. Sixteen entries fit the
    // range 0x1FF0 to 0x1FFF.
    ASSERT_EQ(v5.size(), 16u);
    EXPECT_EQ(v5.front(), 0x1FF0);
    EXPECT_EQ(v5.back(), 0x1FFF);

    // The protocol tables: message types, and the element lists by codeset.
    const auto* q931 = static_cast<const tProtTables*>(info[FINFO_Q931]);
    const auto* n0 = static_cast<const tProtTables*>(info[FINFO_1TR6_N0]);
    const auto* n1 = static_cast<const tProtTables*>(info[FINFO_1TR6_N1]);
    const auto* cornet = static_cast<const tProtTables*>(info[FINFO_CORNET]);
    EXPECT_EQ(Codes(q931->messageTypes).size(), 47u);
    EXPECT_EQ(Codes(q931->nationalMessageTypes), (std::vector<WORD>{0x64, 0x6C, 0x74}));
    EXPECT_EQ(Codes(n1->messageTypes).size(), 30u);
    EXPECT_EQ(Codes(n0->messageTypes).size(), 11u);
    // This compares addresses: both protocols must point to the same table, and an equal copy
    // would fail. The same holds for the variableLength checks on n0 and n1 and on codeset 0 of
    // cornet, whereas codeset 7 of cornet is a list of its own with 12 entries against 35.
    EXPECT_EQ(cornet->messageTypes, q931->messageTypes);
    EXPECT_EQ(n0->variableLength, n1->variableLength);
    // Counts the entries in front of the first one without a decoder, then checks that this end
    // entry also has the name 0xFFFF, so that both marks of the end agree.
    auto count = [](const tIeEntry* e) {
        size_t n = 0;
        while (e[n].decoder)
            ++n;
        const WORD endName = e[n].name; // a copy: the entries are packed
        EXPECT_EQ(endName, 0xFFFF);
        return n;
    };
    EXPECT_EQ(count(q931->variableLength[0]), 43u);
    EXPECT_EQ(count(q931->variableLength[5]), 2u);
    EXPECT_EQ(count(q931->variableLength[6]), 1u);
    EXPECT_EQ(count(q931->variableLength[7]), 35u);
    EXPECT_EQ(cornet->variableLength[0], q931->variableLength[0]);
    EXPECT_EQ(count(cornet->variableLength[7]), 12u);
    EXPECT_EQ(count(n1->variableLength[0]), 9u);
    EXPECT_EQ(count(n1->variableLength[6]), 7u);
    EXPECT_EQ(Codes(q931->singleOctetNames[0]), (std::vector<WORD>{0x10, 0x20, 0x21, 0x30, 0x50}));
    EXPECT_EQ(Codes(q931->singleOctetNames[7]), (std::vector<WORD>{0x10, 0x50}));
    EXPECT_EQ(Codes(q931->singleOctetNames[3]), (std::vector<WORD>{0x10}));
    EXPECT_EQ(Codes(n1->singleOctetNames[0]), (std::vector<WORD>{0x10, 0x20, 0x30}));
    // The V5 protocols by envelope-function address, then the end entry,
    // whose tables serve every other address.
    const auto* v5Entries = static_cast<const tV5ProtEntry*>(info[FINFO_V5_TABLES]);
    // Entries 0 to 4 carry the addresses 0x1FF0 to 0x1FF4. Index 5 is the end entry with address
    // 0, and its discriminator and tables must be filled in like the others.
    for (WORD i = 0; i <= 5; ++i) {
        const WORD address = v5Entries[i].efAddress; // copies: the entries are packed
        const BYTE discriminator = v5Entries[i].discriminator;
        const tProtTables* tables = v5Entries[i].tables;
        EXPECT_EQ(address, i < 5 ? 0x1FF0 + i : 0) << i;
        EXPECT_EQ(discriminator, 0x48) << i;
        EXPECT_NE(tables, nullptr) << i;
    }
}

TEST(Exports, TitlesAndRecordsWithoutData) {
    Record l1on;
    l1on.type = STRACE_L1_ON;
    // The single byte is the line byte in front of a frame. It is not counted in the length shown,
    // which is why the header line below says 0.
    l1on.data = {0x00};
    Output out = Decode(l1on, Mask(DCAT_TEXT | DCAT_HEADER));
    EXPECT_EQ(out.result, 0u);
    std::vector<std::string> lines = out.Lines();
    // Stops the test before the indexing below could read past a shorter output.
    ASSERT_GE(lines.size(), 6u) << out.Text();
    EXPECT_EQ(lines[0], "--- ZODOV System ---");
    EXPECT_EQ(lines[1], "  Quelle:");
    EXPECT_EQ(lines[2], "  Nr.   : 42        Datum   : 14.07.2023      Zeit: 09:05:07:250");
    EXPECT_EQ(lines[3], "  L\xE4nge : 0   ");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], " Schicht-1 aktiviert!");
    EXPECT_EQ(out.entries.back().code, 11);

    // This record has no data at all, not even the line byte, and still gets its layer 1 text.
    Record l1off;
    l1off.type = STRACE_L1_OFF;
    out = Decode(l1off, Mask(DCAT_TEXT));
    EXPECT_TRUE(out.HasLine(" Schicht-1 deaktiviert!")) << out.Text();

    // Any other type without data.
    Record empty;
    // The dump starts at the type byte, so a record without data still yields four bytes: 51, a
    // zero byte and the two-byte length 0.
    empty.type = STRACE_INFO_TEXT;
    out = Decode(empty, Mask(DCAT_TEXT | DCAT_HEX));
    EXPECT_EQ(out.result, 0u);
    EXPECT_TRUE(out.HasLine("Keine Daten!")) << out.Text();
    EXPECT_TRUE(out.HasLine("(see HEX Data, starts at offset 'bSignal')"));
    EXPECT_TRUE(out.HasLine("  51 00 00 00 ")) << out.Text();

    // An info text with DCAT_TEXT clear: the header lines only.
    Record text;
    text.type = STRACE_INFO_TEXT;
    text.data = {'h', 'i', 0};
    out = Decode(text, Mask(DCAT_HEADER));
    EXPECT_EQ(out.Lines().front(), "  Quelle:");
    // The title line depends on DCAT_TEXT, so clearing that category removes it and the output
    // starts with the header block.
    EXPECT_FALSE(out.Contains("ZODOV"));

    out = Decode(Frame(kSetup), Mask(DCAT_TEXT));
    EXPECT_EQ(out.Lines().front(), "--- ISDN-D-Kanal ---");
    // The title of a frame follows the protocol in the settings: the same record is decoded again
    // with only that changed.
    DecodeOptions v5 = Mask(DCAT_TEXT);
    v5.protocol = 1;
    EXPECT_EQ(Decode(Frame(kSetup), v5).Lines().front(), "--- V5.1/V5.2 C channel ---");
}

TEST(Exports, UnknownTypesAreReportedWithTheirBytes) {
    Record rec;
    rec.type = 0x90;
    rec.data = {0xFF, 0x01, 0x00};
    const Output out = Decode(rec, Mask(DCAT_TEXT | DCAT_HEX));
    // Result 1 marks an unknown type, although the output is complete and was not cut off.
    EXPECT_EQ(out.result, 1u);
    // The dump reads as type 90, a zero byte, length 3 with the low byte first, then the three
    // data bytes. It comes ahead of the message that refers to it.
    EXPECT_EQ(out.Lines(), (std::vector<std::string>{"--- ZODOV System ---", "--- HEX-Daten ---",
                                                     "  90 00 03 00 FF 01 00 ", "",
                                                     "Internal Error: Unknown trace signal!",
                                                     "(see HEX Data, starts at offset 'bSignal')"}));
    // The row form carries the same message in the description cell and marks that cell
    // TROW_UNKNOWN, while the time cell is of kind TROW_OTHER.
    const Row row = FillRow(rec);
    EXPECT_EQ(row.result, 1u);
    EXPECT_EQ(row.Text(kColDescription), "Internal Error: Unknown trace signal!");
    EXPECT_EQ(row.At(kColDescription)->kind, DWORD(TROW_UNKNOWN));
    EXPECT_EQ(row.At(kColTime)->kind, DWORD(TROW_OTHER));
}

TEST(Exports, ExtendedFrameTypesWithAndWithoutTrailer) {
    // 0x52 with the trailer decodes as 0x50 with the data less the trailer.
    Record plain = Frame(kSetup);
    Record extended = plain;
    extended.type = STRACE_DCH_TN_EX;
    // The data is the line byte and the 23 octets of kSetup, so this is 23, the frame length
    // without the line byte.
    const BYTE realLengthMinusOne = static_cast<BYTE>(plain.data.size() - 1);
    // Six bytes of trailer: the third is the real length, the fifth the CRC state and the sixth
    // the mark 0x06. 0xAA, 0xBB and 0xCC are fillers, and the equal texts below show that they do
    // not reach the output.
    extended.data.insert(extended.data.end(), {0xAA, 0xBB, realLengthMinusOne, 0xCC, 0x00, 0x06});
    const DWORD mask = kAll();
    const Output a = Decode(plain, Mask(mask));
    const Output b = Decode(extended, Mask(mask));
    EXPECT_EQ(b.result, 0u);
    EXPECT_EQ(a.Text(), b.Text());

    // The trailer's CRC byte and a real length that differs.
    extended.data[extended.data.size() - 2] = 1;
    extended.data[extended.data.size() - 4] = 20;
    const Output c = Decode(extended, Mask(DCAT_HEADER));
    EXPECT_TRUE(c.Contains("CRC : Error")) << c.Text();
    EXPECT_TRUE(c.HasLine("  Frame is truncated! Real length: 20  ")) << c.Text();

    // The same type without the mark is unknown; a record too short to hold
    // a trailer is not read as one.
    Record unmarked = extended;
    unmarked.data.back() = 5;
    EXPECT_EQ(Decode(unmarked, Mask(DCAT_TEXT)).result, 1u);
    EXPECT_TRUE(Decode(unmarked, Mask(DCAT_TEXT)).HasLine("Internal Error: Unknown trace signal!"));
    Record tiny;
    tiny.type = STRACE_DCH_NT_EX;
    // The last byte is the mark value, so only the length of the data can keep these two bytes
    // from being taken for a trailer.
    tiny.data = {0x00, 0x06};
    EXPECT_EQ(Decode(tiny, Mask(DCAT_TEXT)).result, 1u);
}

TEST(Exports, HeaderLines) {
    _STraceDevice source = {};
    source.dwDevId = 0x01010101;
    // The literal has 30 characters, of which 28 fill the field: "Tester " and 21 digits. The
    // expected line ends the name exactly there, so the decoder has to stop at the field size and
    // not look for a NUL.
    std::memcpy(source.szName, "Tester 12345678901234567890123", 28); // exactly 28, no NUL
    std::memcpy(source.szLine, "Line 1", 6);
    Record rec = Frame(kSetup, STRACE_DCH_NT);
    rec.devId = 0x01010101; // byte 2 set: data byte 0 is a timeslot
    rec.data[0] = 17;
    // This flag alone gives "CRC : Error" in the header, as this record type has no trailer.
    rec.flag = 1;
    DecodeOptions o = Mask(DCAT_HEADER);
    o.source = &source;
    const Output out = Decode(rec, o);
    EXPECT_EQ(out.Lines(), (std::vector<std::string>{
                               "  Quelle: Tester 123456789012345678901 Line 1 Timeslot 17",
                               "  Nr.   : 42        Datum   : 14.07.2023      Zeit: 09:05:07:250",
                               "  L\xE4nge : 23        Richtung: Netz -> Tln     CRC : Error",
                               "",
                           }));
    // Only the wording of the direction changes with the protocol; the record stays the same.
    o.protocol = 1;
    EXPECT_TRUE(Decode(rec, o).Contains("Richtung: LE -> AN    ")) << Decode(rec, o).Text();
    // No device source is passed here, so the line cell shows just a number and the timeslot from
    // data byte 0. The time cell also keeps the record number, 42, in its number field.
    const Row row = FillRow(rec);
    EXPECT_EQ(row.Text(kColLine), "1 [17]");
    EXPECT_EQ(row.Text(kColTime), "09:05:07:250");
    EXPECT_EQ(row.At(kColTime)->number, 42u);
}

TEST(Exports, UnsupportedProtocol) {
    DecodeOptions o = Mask(kAll());
    o.protocol = 2;
    // Even with the full mask, the one message line is the whole output: no title, header or dump.
    const Output out = Decode(Frame(kSetup), o);
    EXPECT_EQ(out.result, 2u);
    EXPECT_EQ(out.Lines(),
              (std::vector<std::string>{"Ausgew\xE4hltes Protokoll wird nicht unterst\xFCtzt!"}));
    EXPECT_EQ(out.entries.front().code, 0);

    const Row row = FillRow(Frame(kSetup), 2);
    EXPECT_EQ(row.result, 2u);
    EXPECT_TRUE(row.cells.empty());

    const std::vector<BYTE> bytes = Frame(kSetup).Build();
    tDecodeSettings settings = {2, 0, nullptr};
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
    p.settings = &settings;
    p.mask = DCAT_TEXT;
    // An arbitrary preset. It must come back unchanged, because Filter does not judge a record
    // under a protocol it does not support; the mask is set to DCAT_PARSE_ONLY all the same.
    p.result = 7;
    EXPECT_EQ(Lib().Filter(&p, nullptr), 7u);
    EXPECT_EQ(p.mask, DWORD(DCAT_PARSE_ONLY));
}

TEST(Exports, FilterParsesAndPassesForNow) {
    const std::vector<BYTE> bytes = Frame(kSetup).Build();
    tDecodeSettings settings = {0, 0, nullptr};
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
    p.settings = &settings;
    p.mask = kAll();
    // The size and overflow values are presets that make no sense without a buffer. Finding zeros
    // afterwards proves that Filter resets both.
    p.size = 1234;
    p.overflow = 1;
    // With no filter settings the record passes, and the verdict appears both as return value and
    // in p.result.
    EXPECT_EQ(Lib().Filter(&p, nullptr), 1u);
    EXPECT_EQ(p.result, 1u);
    EXPECT_EQ(p.mask, DWORD(DCAT_PARSE_ONLY));
    EXPECT_EQ(p.size, 0u);
    EXPECT_EQ(p.overflow, 0u);
    // The column map of the protocol: row slot to table column.
    ASSERT_NE(p.columnMap, nullptr);
    // Slot 7 is "L2 SAPI", column 5 in ISDN and column 7 in V5. Slot 5 is "L2 EF Adr", which ISDN
    // lacks, hence 0xFF for no column. Slot 14 leads to the last ISDN column, 12.
    EXPECT_EQ(p.columnMap[7], 5);
    EXPECT_EQ(p.columnMap[5], 0xFF);
    EXPECT_EQ(p.columnMap[14], 12);
    settings.protocol = 1;
    // Cleared so that the pointer left by the ISDN call cannot satisfy the next check.
    p.columnMap = nullptr;
    Lib().Filter(&p, nullptr);
    ASSERT_NE(p.columnMap, nullptr);
    EXPECT_EQ(p.columnMap[7], 7);
    EXPECT_EQ(p.columnMap[5], 5);
}

TEST(Exports, SegmentFlagAndReassemblyOfAPlainMessage) {
    const Output out = Decode(Frame(kSetup), Mask(DCAT_TEXT));
    EXPECT_EQ(out.segmentFlag, 0u); // written: the harness preset it

    const std::vector<BYTE> bytes = Frame(kSetup).Build();
    std::vector<BYTE> buffer(8192);
    tDecodeSettings settings = {0, 0, nullptr};
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
    p.settings = &settings;
    p.mask = DCAT_TEXT | DCAT_HEADER;
    // The size goes in as the capacity and comes back as the number of bytes written, which is
    // what ParseEntries is given below.
    p.size = static_cast<DWORD>(buffer.size());
    p.out = buffer.data();
    // kSetup has no Segmented Message element, so the output ends in an error line. The call still
    // returns 1 and leaves the mask and record pointer as they were.
    EXPECT_EQ(Lib().IsdnDchSegMsg(&p), 1u);
    EXPECT_EQ(p.mask, DWORD(DCAT_TEXT | DCAT_HEADER));
    EXPECT_EQ(p.rec, reinterpret_cast<const _STRACE*>(bytes.data()));
    Output seg;
    seg.entries = ParseEntries(buffer.data(), p.size);
    EXPECT_EQ(seg.Lines(),
              (std::vector<std::string>{
                  "--- ISDN-D-Kanal ---", "--- Segmented message (reassembled) ---",
                  "Error: Can't find information element Segmented Message in related message!"}));
}

TEST(Exports, OverflowStopsBeforeTheBufferEndsAndAGrownBufferGetsEverything) {
    const Output full = Decode(Frame(kSetup), Mask(kAll()));
    ASSERT_EQ(full.overflow, 0u);
    // Makes sure that each start size below, at most 1000, really overflows on the first call.
    ASSERT_GT(full.size, 2000u);

    // The binder's loop: grow and call again while the overflow flag is set.
    for (DWORD start : {516u, 600u, 1000u}) {
        const std::vector<BYTE> bytes = Frame(kSetup).Build();
        DWORD capacity = start;
        int calls = 0;
        for (;;) {
            // The 64 bytes past the stated capacity are a guard zone, filled with a pattern that
            // shows any write beyond the end.
            std::vector<BYTE> buffer(capacity + 64, 0xCD);
            tDecodeSettings settings = {0, 0, nullptr};
            // Built anew in each round, since decode replaces the capacity in p.size with the size
            // it used.
            tDecodeParam p = {};
            p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
            p.settings = &settings;
            p.mask = kAll();
            p.size = capacity;
            p.out = buffer.data();
            const DWORD result = Lib().decode(&p);
            ++calls;
            // Starts at the reported size and not at the capacity, so the unused tail inside the
            // buffer must be untouched as well.
            for (size_t i = p.size; i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], 0xCD) << "written past size at " << i;
            if (!p.overflow) {
                EXPECT_EQ(result, 0u);
                EXPECT_EQ(p.size, full.size);
                EXPECT_EQ(ParseEntries(buffer.data(), p.size).size(), full.entries.size());
                break;
            }
            EXPECT_EQ(result, 4u);
            // An overflow is reported only once no more than 512 bytes are left free.
            EXPECT_LE(capacity - p.size, 512u);
            EXPECT_GT(capacity - p.size + 515, 512u); // the last entry took at most 515 bytes
            // The entries of a cut run must be a prefix of the full output, text for text.
            const std::vector<Entry> partial = ParseEntries(buffer.data(), p.size);
            ASSERT_LE(partial.size(), full.entries.size());
            for (size_t i = 0; i < partial.size(); ++i)
                ASSERT_EQ(partial[i].text, full.entries[i].text);
            capacity += 4096;
        }
        // A run completes once the capacity reaches the full size plus the 512 bytes kept free,
        // and adding 4095 rounds the missing part up to whole steps. With a full size of 3000 and
        // a start of 516, 2996 bytes are missing: one step, so two calls.
        EXPECT_EQ(calls, 1 + static_cast<int>((full.size + 512 - start + 4095) / 4096));
    }
}

TEST(Exports, TinyOrMissingBuffersAreFullNotOverrun) {
    // 512 is the edge case: a buffer no larger than the reserve already counts as full.
    for (DWORD capacity : {0u, 1u, 2u, 10u, 512u}) {
        DecodeOptions o = Mask(kAll());
        o.capacity = capacity;
        const Output out = Decode(Frame(kSetup), o);
        EXPECT_EQ(out.result, 4u) << capacity;
        EXPECT_EQ(out.overflow, 1u);
        EXPECT_LE(out.size, capacity);
    }
    const std::vector<BYTE> bytes = Frame(kSetup).Build();
    tDecodeSettings settings = {0, 0, nullptr};
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
    p.settings = &settings;
    p.mask = DCAT_TEXT;
    p.size = 4096; // but no buffer
    EXPECT_EQ(Lib().decode(&p), 4u);
    // The size must report what was written, nothing, and not the capacity that was claimed.
    EXPECT_EQ(p.size, 0u);
    // Parse-only needs no buffer at all.
    p.mask = DCAT_PARSE_ONLY;
    // The same p is used again, now with size 0 and still no buffer, and must not report an
    // overflow.
    EXPECT_EQ(Lib().decode(&p), 0u);
}
