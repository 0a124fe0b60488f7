// Layer 2 of D-channel frames, through decode and FillTraceTable of the
// loaded library.
#include "decoder_harness.h"

using namespace dectest;

namespace {

// name labels the failure trace and is also the expected Type cell of the row, so the TEI
// management frame is listed as UI, the frame type that carries it.
struct FrameCase {
    const char* name;
    Bytes octets;
    std::vector<std::string> lines; // with DCAT_L2 only
};

DecodeOptions Layer2Only() {
    DecodeOptions o;
    o.mask = DCAT_L2;
    return o;
}

} // namespace

TEST(Lapd, EveryFrameTypeIsNamedInTextAndRow) {
    const FrameCase cases[] = {
        {"I",
         {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05},
         {"  Type     :       I", "  N(S)     : 0    ", "  N(R)     : 1    ", "  P        :       not set"}},
        {"RR",
         {0x00, 0x81, 0x01, 0x05},
         {"  Type     :       RR", "  N(R)     : 2    ", "  P        :       Solicit a response"}},
        {"RNR", {0x02, 0x81, 0x05, 0x04}, {"  Type     :       RNR", "  F        :       not set"}},
        {"REJ", {0x00, 0x81, 0x09, 0x07}, {"  Type     :       REJ", "  N(R)     : 3    "}},
        {"SABME", {0x00, 0x81, 0x7F}, {"  Type     :       SABME", "  P        :       Solicit a response"}},
        {"DM",
         {0x02, 0x81, 0x1F},
         {"  Type     :       DM", "  F        :       Response to soliciting command"}},
        {"UI",
         {0x00, 0x81, 0x03, 0x08, 0x01, 0x05, 0x05},
         {"  Type     :       UI", "  P        :       not set"}},
        {"DISC", {0x00, 0x81, 0x53}, {"  Type     :       DISC", "  P        :       Solicit a response"}},
        {"UA",
         {0x02, 0x81, 0x73},
         {"  Type     :       UA", "  F        :       Response to soliciting command"}},
        {"FRMR",
         {0x02, 0x81, 0x87, 0x00, 0x04, 0x06, 0x09, 0x03},
         {"  Type     :       FRMR", "  Rejected frame control field:", "  V(S)     : 3    ",
          "  V(R)     : 4    ", "  C/R      :       Rejected frame was a response",
          "  X        :       Information field not permitted",
          "  W        :       Control field undefined or not implemented", "  Z        :       not set"}},
        {"XID",
         {0x00, 0x81, 0xAF, 0x82, 0x80, 0x00},
         {"  Type     :       XID", "  XID information:", "    82 80 00 "}},
        {"UI",
         {0xFC, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x01, 0xFF},
         {"--- Schicht-2-TEI-Management ---", "  Ri       : 4660  Reference number",
          "  Message  :       Identity request", "  Ai       : 127   Any TEI value acceptable"}},
    };
    for (const FrameCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        const Record rec = Frame(fc.octets);
        const Output out = Decode(rec, Layer2Only());
        EXPECT_EQ(out.result, 0u);
        EXPECT_TRUE(out.HasLine("--- Layer 2 Data Link ---")) << out.Text();
        for (const std::string& line : fc.lines)
            EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
        EXPECT_FALSE(out.Contains("Zuviele")) << out.Text();
        const Row row = FillRow(rec);
        EXPECT_EQ(row.result, 0u);
        EXPECT_EQ(row.Text(kColType), fc.name);
    }
}

// Offsets count from the first address octet. The first field of an octet prints offset and hex
// value; further fields of the same octet leave both blank and show their own bits, with dashes
// for bits that belong to other fields.
TEST(Lapd, RawColumnsShowOffsetHexAndBitPattern) {
    DecodeOptions o;
    o.mask = DCAT_L2 | DCAT_L2_BITS;
    const Output out = Decode(Frame({0x00, 0x81, 0x7F}), o);
    const char* lines[] = {
        "  000 00 000000--  SAPI     : 0     Call control procedures",
        "         ------0-  C/R      : 0     Command (User -> Net)",
        "         -------0  EA       : 0     Octet extended",
        "  001 81 1000000-  TEI      : 64    Automatic",
        "         -------1  EA       : 1     Final octet",
        "  002 7F 011-11--  Type     :       SABME",
        "         ---1----  P        : 1     Solicit a response",
        "         ------11  Format   : 3     Unnumbered",
    };
    for (const char* line : lines)
        EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
}

// The C/R bit is 0 throughout, so its meaning depends on the sender: from the user it is a
// command, from the network a response. Swap 1 turns the recorded direction round, so a TN record
// then reads as Net -> User, a response with an F bit.
TEST(Lapd, CommandOrResponseFollowsDirectionAndSwap) {
    struct Case {
        BYTE type;
        DWORD swap;
        const char* cr;
        const char* poll;
    } cases[] = {
        {STRACE_DCH_TN, 0, "Command (User -> Net)", "  P        :       Solicit a response"},
        {STRACE_DCH_NT, 0, "Response (Net -> User)", "  F        :       Response to soliciting command"},
        {STRACE_DCH_TN, 1, "Response (Net -> User)", "  F        :       Response to soliciting command"},
        {STRACE_DCH_NT, 1, "Command (User -> Net)", "  P        :       Solicit a response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cr);
        DecodeOptions o = Layer2Only();
        o.swap = c.swap;
        o.mask |= DCAT_HEADER;
        const Output out = Decode(Frame({0x00, 0x81, 0x7F}, c.type), o);
        EXPECT_TRUE(out.HasLine(std::string("  C/R      :       ") + c.cr)) << out.Text();
        EXPECT_TRUE(out.HasLine(c.poll)) << out.Text();
        // "Response (Net -> User)" contains User as well, so the arrow is part of the search and
        // picks out the sending side.
        const bool userToNet = std::string(c.cr).find("User ->") != std::string::npos;
        EXPECT_TRUE(out.Contains(userToNet ? "Richtung: Tln  -> Netz " : "Richtung: Netz -> Tln "))
            << out.Text();
        const Row row = FillRow(Frame({0x00, 0x81, 0x7F}, c.type), 0, c.swap);
        EXPECT_EQ(row.Text(kColDirection), userToNet ? "T->N" : "N->T");
        EXPECT_EQ(row.At(kColDirection)->kind, userToNet ? DWORD(TROW_USER_NET) : DWORD(TROW_NET_USER));
    }
}

// The TEI is the octet shifted right by one, and the cases sit on the borders of the ranges: 0x7F
// gives 63, still non-automatic, 0x81 gives 64, the first automatic value, and 0xFF gives the
// broadcast value 127.
TEST(Lapd, TeiRangesAndAddressExtension) {
    const struct {
        BYTE tei;
        const char* meaning;
    } cases[] = {{0x01, "  TEI      : 0     Non-automatic"},
                 {0x7F, "  TEI      : 63    Non-automatic"},
                 {0x81, "  TEI      : 64    Automatic"},
                 {0xFD, "  TEI      : 126   Automatic"},
                 {0xFF, "  TEI      : 127   Broadcast"}};
    for (const auto& c : cases) {
        const Output out = Decode(Frame({0x00, c.tei, 0x7F}), Layer2Only());
        EXPECT_TRUE(out.HasLine(c.meaning)) << out.Text();
    }
    DecodeOptions o;
    o.mask = DCAT_L2 | DCAT_L2_BITS;
    // A TEI octet without its final-octet bit is flagged.
    const Output out = Decode(Frame({0x00, 0x80, 0x7F}), o);
    // 0x80 still carries TEI 64, but its low bit is 0. The same 0 is accepted in the first address
    // octet, so the check depends on the octet's position.
    EXPECT_TRUE(out.HasLine("         -------0  EA       : 0     <- Wert nicht erlaubt!")) << out.Text();
}

TEST(Lapd, TeiManagementMessagesAndAiMeanings) {
    // What Ai means depends on the message type and on whether the value is 127. An identity
    // request accepts 127 and flags 64, while an identity verify flags 127 and accepts 70.
    const struct {
        BYTE type;
        BYTE ai;
        const char* message;
        const char* meaning;
    } cases[] = {
        {1, 127, "Identity request", "Any TEI value acceptable"},
        {1, 64, "Identity request", "<- Wert nicht erlaubt!"},
        {2, 70, "Identity assigned", "Assigned TEI value"},
        {3, 127, "Identity denied", "No TEI value available"},
        {3, 70, "Identity denied", "Denied TEI value"},
        {4, 127, "Identity check request", "Check all TEI values"},
        {4, 5, "Identity check request", "TEI value to be checked"},
        {5, 70, "Identity check response", "TEI value in use"},
        {6, 127, "Identity remove", "Request for removal of all"},
        {6, 70, "Identity remove", "TEI value to be removed"},
        {7, 127, "Identity verify", "<- Wert nicht erlaubt!"},
        {7, 70, "Identity verify", "TEI value to be checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Ai sits above an end bit: 70 becomes 70 << 1 | 1 = 0x8D, where the 1 marks the last Ai
        // octet. The cast is required because the shift yields an int, which a braced list refuses
        // to narrow.
        const Record rec =
            Frame({0xFC, 0xFF, 0x03, 0x0F, 0x00, 0x07, c.type, static_cast<BYTE>(c.ai << 1 | 1)});
        const Output out = Decode(rec, Layer2Only());
        EXPECT_TRUE(out.HasLine(std::string("  Message  :       ") + c.message)) << out.Text();
        char ai[64];
        // The text pads Ai on the right and the row cell pads it on the left, so a value of 5
        // needs two different formats.
        std::snprintf(ai, sizeof(ai), "  Ai       : %-3u   %s", c.ai, c.meaning);
        EXPECT_TRUE(out.HasLine(ai)) << ai << "\n" << out.Text();
        const Row row = FillRow(rec);
        char cell[128];
        std::snprintf(cell, sizeof(cell), "%s\n%3u : %s", c.message, c.ai, c.meaning);
        EXPECT_EQ(row.Text(kColDescription), cell);
        EXPECT_EQ(row.Text(kColSapi), "L2 manag.");
        EXPECT_EQ(row.Text(kColTei), "127");
    }
    // An unknown message type names no Ai meaning; several Ai octets are all shown.
    const Record rec = Frame({0xFC, 0xFF, 0x03, 0x0F, 0x00, 0x07, 0x09, 0x80, 0x83});
    // 0x80 is Ai 64 with the end bit clear, so another Ai octet follows; 0x83 is 65 with the bit
    // set and ends the list.
    const Output out = Decode(rec, Layer2Only());
    EXPECT_TRUE(out.HasLine("  Message  :       coding unknown")) << out.Text();
    EXPECT_TRUE(out.HasLine("  Ai       : 64   ")) << out.Text();
    EXPECT_TRUE(out.HasLine("  Ai       : 65   ")) << out.Text();
    EXPECT_EQ(FillRow(rec).Text(kColDescription), "coding unknown\n 64 : \n 65 : ");
}

// A rejected U frame has a one-octet control field, so a reserved octet takes the place of the
// second and V(S) stays at offset 005. Reading on directly after 7F would take the reserved 00 for
// V(S).
TEST(Lapd, FrmrWithRejectedUFrameReadsPastTheReservedOctet) {
    DecodeOptions o;
    o.mask = DCAT_L2 | DCAT_L2_BITS;
    // Rejected SABME (U), reserved octet, V(S) 5, V(R) 6 command, Z and Y set.
    const Output out = Decode(Frame({0x02, 0x81, 0x87, 0x7F, 0x00, 0x0A, 0x0C, 0x0C}), o);
    EXPECT_TRUE(out.HasLine("  002 87 100-01--  Type     :       FRMR")) << out.Text();
    EXPECT_TRUE(out.HasLine("  003 7F 011-11--  Type     :       SABME")) << out.Text();
    EXPECT_TRUE(out.HasLine("  004 00 00000000  Reserved         ")) << out.Text();
    EXPECT_TRUE(out.HasLine("  005 0A 0000101-  V(S)     : 5    ")) << out.Text();
    EXPECT_TRUE(out.HasLine("         -------0  C/R      : 0     Rejected frame was a command"))
        << out.Text();
    EXPECT_TRUE(out.HasLine("         ----1---  Z        : 1     Invalid N(R)")) << out.Text();
    EXPECT_TRUE(out.HasLine("         -----1--  Y        : 1     Information field exceeded max. length"))
        << out.Text();
    EXPECT_FALSE(out.Contains("Zuviele")) << out.Text();
    EXPECT_EQ(FillRow(Frame({0x02, 0x81, 0x87, 0x7F, 0x00, 0x0A, 0x0C, 0x0C})).Text(kColType), "FRMR");
}

TEST(Lapd, SurplusOctetsAfterSupervisoryFrame) {
    DecodeOptions o;
    o.mask = DCAT_L2 | DCAT_L2_BITS;
    // RR is complete after four octets, so AB at offset 004 is surplus. It appears as a raw line
    // and again in the hex dump under the notice.
    const Output out = Decode(Frame({0x00, 0x81, 0x01, 0x05, 0xAB}), o);
    EXPECT_TRUE(out.HasLine("  004 AB 10101011                 coding unknown")) << out.Text();
    EXPECT_TRUE(out.HasLine("                   Fehler! Zuviele Schicht-2-Daten:")) << out.Text();
    EXPECT_TRUE(out.HasLine("                     AB ")) << out.Text();
    EXPECT_EQ(out.Count("coding unknown"), 1);
}

TEST(Lapd, FrameEndingInsideTheAddressHasNoLayer3) {
    DecodeOptions o;
    o.mask = kAll();
    const Output out = Decode(Frame({0x00, 0x81}), o);
    EXPECT_EQ(out.result, 0u);
    EXPECT_TRUE(out.HasLine("Unerwartetes Ende des Rahmens!")) << out.Text();
    EXPECT_FALSE(out.Contains("Schicht-3")) << out.Text();
    const Row row = FillRow(Frame({0x00, 0x81}));
    // The address is complete and the control octet is missing, so SAPI and TEI are filled, Type
    // reports the failure, and the protocol cell after it does not exist.
    EXPECT_EQ(row.Text(kColSapi), "Call ctrl.");
    EXPECT_EQ(row.Text(kColTei), " 64");
    EXPECT_EQ(row.Text(kColType), "Can't decode");
    EXPECT_EQ(row.At(kColPd), nullptr);
}
