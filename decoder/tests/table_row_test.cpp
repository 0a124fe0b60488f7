// Table rows of the records that are not D-channel frames, row kinds, the
// order of the cells and the V5 column set.
#include "decoder_harness.h"

using namespace dectest;

namespace {

// Builds a session record with a little-endian version and zeros everywhere but the text. The text
// is clipped at the record's end and then has no terminator: with length 42 and offset 39 just
// "abc" of "abcdef" fits.
Bytes TraceInfo(WORD version, size_t length, size_t textAt, const char* text) {
    Bytes d(length, 0);
    d[0] = static_cast<BYTE>(version);
    d[1] = static_cast<BYTE>(version >> 8);
    for (size_t i = 0; text[i] && textAt + i < length; ++i)
        d[textAt + i] = static_cast<BYTE>(text[i]);
    return d;
}

} // namespace

TEST(TableRow, DescriptionsAndKindsOfRecordTypes) {
    // Each case pairs a record with its description, row kind and return value. For BERT, byte 2
    // selects the info and byte 3 is the number, so {0, 2, 1, 2} reads "BERT 2: Result". The
    // session text is expected at offset 39 for versions 0 and 1 and at 33 for version 3; version
    // 4 yields an empty text.
    const struct {
        const char* name;
        Record rec;
        const char* description;
        DWORD kind;
        // The value returned by FillTraceTable does not tell whether the description was
        // recognised: "remote key" and "remote other" both expect 1. A Layer 1 activation returns
        // 0 when empty but 1 when it carries data.
        DWORD result;
    } cases[] = {
        {"bert", Rec(STRACE_BERT, {0, 2, 1, 2}), "BERT 2: Result", TROW_BERT, 1},
        {"bert too short", Rec(STRACE_BERT, {0, 2}), "BERT: unknown", TROW_BERT, 1},
        {"bert stop", Rec(STRACE_BERT, {0, 2, 2, 0}), "BERT 0: Stop", TROW_BERT, 1},
        {"remote key", Rec(STRACE_REMOTE, {0, 5}), "RC: Key info", TROW_OTHER, 1},
        {"remote answer", Rec(STRACE_REMOTE, {0, 0x8A}), "RC: Measurement protocol", TROW_OTHER, 1},
        {"remote other", Rec(STRACE_REMOTE, {0, 0x02}), "RC: unknown", TROW_OTHER, 1},
        {"notify", Rec(STRACE_NOTIFY, {0, 5}), "Internal Error: Unknown trace signal!", TROW_UNKNOWN, 1},
        {"info text", Rec(STRACE_INFO_TEXT, {'H', 'e', 'l', 'l', 'o', 0, 'x'}), "Hello", TROW_OTHER, 1},
        {"info text unterminated", Rec(STRACE_INFO_TEXT, {'a', 'b'}), "ab", TROW_OTHER, 1},
        {"l1 on", Rec(STRACE_L1_ON, {}), "Schicht-1 aktiviert!", TROW_L1_ON, 0},
        {"l1 on with data", Rec(STRACE_L1_ON, {1}), "Schicht-1 aktiviert!", TROW_L1_ON, 1},
        {"l1 off", Rec(STRACE_L1_OFF, {}), "Schicht-1 deaktiviert!", TROW_L1_OFF, 0},
        {"l1 status", Rec(STRACE_L1_STATUS, {0, 4, 1, 1}), "L1 Status", TROW_NET_USER, 1},
        {"session v1", Rec(STRACE_TRACE_INFO, TraceInfo(1, 61, 39, "Monday")), "Session start: Monday",
         TROW_OTHER, 1},
        {"session v3", Rec(STRACE_TRACE_INFO, TraceInfo(3, 76, 33, "Tuesday")), "Session start: Tuesday",
         TROW_OTHER, 1},
        {"session v4", Rec(STRACE_TRACE_INFO, TraceInfo(4, 76, 33, "x")), "Session start: ", TROW_OTHER, 1},
        {"session cut", Rec(STRACE_TRACE_INFO, TraceInfo(0, 42, 39, "abcdef")), "Session start: abc",
         TROW_OTHER, 1},
        {"test trace", Rec(STRACE_TEST_TRACE, {1, 3, 0, 0, 0, 0, 0, 0, 1}), "Test Trace: IPTV 3, Result",
         TROW_TEST, 1},
        {"test trace other", Rec(STRACE_TEST_TRACE, {1, 3, 0, 0, 0, 0, 1, 0, 1}), "Test Trace: unknown",
         TROW_TEST, 1},
        {"line trace", Rec(STRACE_LINE_TRACE, {1, 4, 0, 0, 0, 0, 1, 0, 2}), "Line Trace Result: VDSL [4]",
         TROW_TEST, 1},
        {"line trace start", Rec(STRACE_LINE_TRACE, {1, 2, 0, 0, 0, 0, 0, 1}), "Line Trace Start: SHDSL [2]",
         TROW_TEST, 1},
        {"line trace v0", Rec(STRACE_LINE_TRACE, {0, 4, 0, 0, 0, 0, 2}), "Line Trace Stop", TROW_TEST, 1},
        {"shdsl eoc", Rec(STRACE_SHDSL_EOC, {0, 0, 0, 0, 1}), "SHDSL EOC: : Discovery Probe", TROW_NET_USER, 1},
        {"shdsl eoc format 1", Rec(STRACE_SHDSL_EOC, {0, 1, 0x20, 0, 1}), "SHDSL EOC: : coding unknown", TROW_OTHER,
         1},
        {"frame without octets", Frame({}), "coding wrong", TROW_USER_NET, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Row row = FillRow(c.rec);
        EXPECT_EQ(row.result, c.result);
        // The kind is read through this pointer below, so a missing cell has to end the test here.
        // ASSERT leaves the whole test, and the remaining cases are then not run.
        ASSERT_NE(row.At(kColDescription), nullptr);
        EXPECT_EQ(row.Text(kColDescription), c.description);
        EXPECT_EQ(row.At(kColDescription)->kind, c.kind);
        EXPECT_EQ(row.Text(kColSource), "");
        // No case sets a line, time or record number, so the same values are expected for all of
        // them.
        EXPECT_EQ(row.Text(kColLine), "1");
        EXPECT_EQ(row.Text(kColTime), "09:05:07:250");
        for (const Cell& cell : row.cells)
            EXPECT_EQ(cell.number, 42u);
    }
}

TEST(TableRow, CellOrderIsRecordCellsThenSourceLineTime) {
    const Row row = FillRow(Frame({0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05}));
    std::vector<DWORD> order;
    for (const Cell& c : row.cells)
        order.push_back(c.column);
    // This compares the sequence in which the cells were collected, which lookups by column such
    // as Text() and At() would not reveal.
    EXPECT_EQ(order, (std::vector<DWORD>{kColDirection, kColSapi, kColTei, kColType, kColPd, kColCr,
                                         kColMessage, kColElements, kColSource, kColLine, kColTime}));
    for (const Cell& c : row.cells)
        EXPECT_EQ(c.kind, DWORD(TROW_USER_NET));
}

// Byte 2 of the record selects the direction, 0 for T->N and 1 for N->T. The swap setting reverses
// it, so 0 with swap gives N->T.
TEST(TableRow, Layer1StatusDirection) {
    EXPECT_EQ(FillRow(Rec(STRACE_L1_STATUS, {0, 4, 0})).Text(kColDirection), "T->N");
    EXPECT_EQ(FillRow(Rec(STRACE_L1_STATUS, {0, 4, 1})).Text(kColDirection), "N->T");
    EXPECT_EQ(FillRow(Rec(STRACE_L1_STATUS, {0, 4, 0}), 0, 1).Text(kColDirection), "N->T");
    // The same texts for V5.
    const Row v5 = FillRow(Rec(STRACE_L1_STATUS, {0, 4, 0}), 1);
    // In the V5 column set the direction is column 4, addressed by number here because the kCol
    // constants name the ISDN columns.
    EXPECT_EQ(v5.Text(4), "T->N");
    EXPECT_EQ(v5.At(4)->kind, DWORD(TROW_USER_NET));
}

TEST(TableRow, V5RowUsesItsOwnColumns) {
    // One octet: no envelope-function address.
    const Row row = FillRow(Frame({0xFF}), 1);
    // A frame that cannot be decoded any further still returns 0; the "Can't decode" text in
    // column 5 is the sole sign of it.
    EXPECT_EQ(row.result, 0u);
    EXPECT_EQ(row.Text(4), "A->L");
    // Without the envelope-function address the row ends there.
    EXPECT_EQ(row.Text(5), "Can't decode");
    for (DWORD col = 6; col <= 14; ++col)
        EXPECT_EQ(row.At(col), nullptr) << col;
    EXPECT_EQ(row.Text(3), "09:05:07:250");
    // The same leading octet recorded as STRACE_DCH_NT must show the opposite direction, so the
    // record type decides it and not the frame's content.
    EXPECT_EQ(FillRow(Frame({0xFF, 0xF1}, STRACE_DCH_NT), 1).Text(4), "L->A");
}

// A missing callback or a missing record makes FillTraceTable return 1, whereas missing settings
// are replaced by defaults and the row is filled.
TEST(TableRow, MissingCallbackOrRecord) {
    const std::vector<BYTE> bytes = Frame({0x00, 0x81, 0x7F}).Build();
    tDecodeSettings settings = {0, 0, nullptr};
    EXPECT_EQ(Lib().FillTraceTable(nullptr, reinterpret_cast<const _STRACE*>(bytes.data()), nullptr, nullptr,
                                   &settings),
              1u);
    Row row;
    // The same row object serves the next call too, so it must still be empty after this one.
    EXPECT_EQ(Lib().FillTraceTable(&row, nullptr, nullptr, CollectCell, &settings), 1u);
    EXPECT_TRUE(row.cells.empty());
    // No settings: ISDN without swap.
    EXPECT_EQ(Lib().FillTraceTable(&row, reinterpret_cast<const _STRACE*>(bytes.data()), nullptr, CollectCell,
                                   nullptr),
              0u);
    // Control octet 0x7F is SABME with the poll bit set.
    EXPECT_EQ(row.Text(kColType), "SABME");
}
