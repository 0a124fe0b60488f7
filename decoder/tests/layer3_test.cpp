// Layer 3 of D-channel frames: discriminators, call references, message
// types and the element walk of Q.931, 1TR6 and CorNet-T.
#include "decoder_harness.h"

using namespace dectest;

namespace {

// An I frame (SAPI 0, TEI 64) carrying the given layer-3 octets.
Record IFrame(const Bytes& l3, BYTE sapi = 0) {
    // The SAPI fills the upper six bits, so SAPI 16 gives 0x40, with C/R and EA left at 0. Layer 3
    // follows the two control octets at offset 004. The expected raw lines therefore have the
    // length of the call reference at 005 and the reference itself from 006.
    Bytes octets = {static_cast<BYTE>(sapi << 2), 0x81, 0x00, 0x02};
    octets.insert(octets.end(), l3.begin(), l3.end());
    return Frame(octets);
}

// Tests that expect a notice about a frame end or a bad length add DCAT_TEXT to these masks.
const DWORD kL3Text = DCAT_L3 | DCAT_IE;
const DWORD kL3Bits = DCAT_L3 | DCAT_IE | DCAT_IE_HEX | DCAT_L3_BITS;

} // namespace

TEST(Layer3, MessagesOfEachProtocolInTextAndRow) {
    // pd is the short name for the row cell, pdLine the long one in the text. An entry in elements
    // is the name plus the raw octets, type and length included. A shift is not listed: in the N1
    // SETUP, 9E selects codeset 6 for the next element, which makes 01 a Service indicator, and 18
    // is read in codeset 0 again. Discriminator 0x0B counts as CorNet-T, but message 05 and
    // element 04 have no name under it.
    const struct {
        const char* name;
        Bytes l3;
        const char* pd;
        const char* pdLine;
        const char* message;
        const char* elements;
    } cases[] = {
        {"Q.931 SETUP",
         {0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81,
          0x31, 0x32, 0x33},
         "Q.931",
         "Q.931 user-network call control messages",
         "SETUP",
         "Sending complete: A1\nBearer capability: 04 03 80 90 A3\nChannel identification: 18 01 89\n"
         "Called party number: 70 04 81 31 32 33"},
        {"Q.931 CONNECT",
         {0x08, 0x01, 0x85, 0x07, 0x18, 0x01, 0x89},
         "Q.931",
         "Q.931 user-network call control messages",
         "CONNECT",
         "Channel identification: 18 01 89"},
        {"Q.931 DISCONNECT",
         {0x08, 0x01, 0x05, 0x45, 0x08, 0x02, 0x80, 0x90, 0x1E, 0x02, 0x81, 0x88},
         "Q.931",
         "Q.931 user-network call control messages",
         "DISCONNECT",
         "Cause: 08 02 80 90\nProgress indicator: 1E 02 81 88"},
        {"Q.931 RELEASE",
         {0x08, 0x01, 0x85, 0x4D, 0x08, 0x02, 0x80, 0x90},
         "Q.931",
         "Q.931 user-network call control messages",
         "RELEASE",
         "Cause: 08 02 80 90"},
        {"Q.931 RELEASE COMPLETE",
         {0x08, 0x01, 0x05, 0x5A},
         "Q.931",
         "Q.931 user-network call control messages",
         "RELEASE COMPLETE",
         ""},
        {"1TR6 N1 SETUP",
         {0x41, 0x01, 0x05, 0x05, 0x9E, 0x01, 0x02, 0x01, 0x00, 0x18, 0x01, 0x83},
         "1TR6",
         "National 1TR6 N1 messages",
         "SETUP",
         "Service indicator: 01 02 01 00\nChannel identification: 18 01 83"},
        {"1TR6 N0 OPEN", {0x40, 0x01, 0x05, 0x69}, "1TR6", "National 1TR6 N0 messages", "OPEN", ""},
        {"CorNet-T FACILITY",
         {0x0C, 0x01, 0x05, 0x62, 0x9F, 0x28, 0x03, 0x41, 0x42, 0x43, 0x1C, 0x02, 0x91, 0xA1},
         "CorNet-T",
         "CorNet-T messages",
         "FACILITY",
         "Display: 28 03 41 42 43\nFacility: 1C 02 91 A1"},
        {"discriminator 0x0B",
         {0x0B, 0x01, 0x05, 0x05, 0x04, 0x01, 0x80},
         "CorNet-T",
         "CorNet-T messages",
         "coding unknown",
         "coding unknown: 04 01 80"},
        {"unknown discriminator",
         {0x2A, 0x01, 0x05, 0x05},
         "coding unknown",
         "coding unknown",
         "coding unknown",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Record rec = IFrame(c.l3);
        const Output out = Decode(rec, Mask(kL3Text));
        EXPECT_EQ(out.result, 0u);
        EXPECT_TRUE(out.HasLine(std::string("  PD       :       ") + c.pdLine)) << out.Text();
        EXPECT_TRUE(out.HasLine(std::string("  Message  :       ") + c.message)) << out.Text();
        EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
        const Row row = FillRow(rec);
        EXPECT_EQ(row.result, 0u);
        EXPECT_EQ(row.Text(kColPd), c.pd);
        EXPECT_EQ(row.Text(kColMessage), c.message);
        EXPECT_EQ(row.Text(kColElements), c.elements);
    }
}

TEST(Layer3, ElementNamesFollowTheActiveCodeset) {
    // Locking shift to codeset 6: both Service indicator elements are found
    // there. Non-locking: only the first one; the second is back in codeset 0.
    const Bytes locking = {0x41, 0x01, 0x05, 0x05, 0x96, 0x01, 0x01, 0x07, 0x01, 0x01, 0x07};
    // The two shifts differ in bit 3: 0x96 is 10010110, locking, and 0x9E is 10011110,
    // non-locking. The low three bits give codeset 6 in both.
    const Bytes nonLocking = {0x41, 0x01, 0x05, 0x05, 0x9E, 0x01, 0x01, 0x07, 0x01, 0x01, 0x07};
    EXPECT_EQ(FillRow(IFrame(locking)).Text(kColElements),
              "Service indicator: 01 01 07\nService indicator: 01 01 07");
    EXPECT_EQ(FillRow(IFrame(nonLocking)).Text(kColElements),
              "Service indicator: 01 01 07\ncoding unknown: 01 01 07");

    const Output out = Decode(IFrame(locking), Mask(kL3Text));
    EXPECT_TRUE(out.HasLine("  IE       :       Shift")) << out.Text();
    EXPECT_TRUE(out.HasLine("  Procedure:       Locking shift")) << out.Text();
    EXPECT_TRUE(out.HasLine("  Codeset  :       specific to the local network (either public or private)"))
        << out.Text();
    EXPECT_EQ(out.Count("IE       :       Service indicator"), 2);

    // 0x90 is a locking shift to codeset 0 and gets the note; 0x98 is the non-locking shift to the
    // same codeset and does not.
    const Output zero = Decode(IFrame({0x08, 0x01, 0x05, 0x05, 0x90}), Mask(kL3Text));
    EXPECT_TRUE(zero.HasLine("  Codeset  :       Q.931 information elements (not applicable)"))
        << zero.Text();
    const Output nonLockingZero = Decode(IFrame({0x08, 0x01, 0x05, 0x05, 0x98}), Mask(kL3Text));
    EXPECT_FALSE(nonLockingZero.Contains("(not applicable)")) << nonLockingZero.Text();
}

TEST(Layer3, CallReferenceForms) {
    // The low four bits of the length octet count the reference octets. The top bit of the first
    // reference octet is the flag and stays out of the value: 80 00 is flag 1 with value 0, the
    // global reference, and 01 23 is flag 0 with 0x123 = 291. One or two octets give a value;
    // three or four can't be decoded. Length octet 0x11 is flagged for its reserved bits, yet its
    // low half still gives length 1.
    const struct {
        const char* name;
        Bytes l3;
        std::vector<std::string> lines; // with DCAT_L3 and the bit columns
        // The value is right-aligned to five places, followed by Abs. for flag 0 or Ziel for flag
        // 1.
        const char* cell;
    } cases[] = {
        {"dummy",
         {0x08, 0x00, 0x05},
         {"  005 00 0000----  Reserved         ", "         ----0000  CR length: 0     Dummy CR"},
         "Dummy CR"},
        {"one octet",
         {0x08, 0x01, 0x05, 0x05},
         {"  006 05 0-------  CR flag  : 0     Origination", "         -0000101  CR       : 5    "},
         "    5 Abs. "},
        {"global",
         {0x08, 0x02, 0x80, 0x00, 0x05},
         {"  006 80 1-------  CR flag  : 1     Destination", "  007 00 00000000  CR       : 0     Global CR"},
         "    0 Ziel"},
        {"two octets",
         {0x08, 0x02, 0x01, 0x23, 0x05},
         {"  007 23 00100011  CR       : 291  "},
         "  291 Abs. "},
        {"three octets",
         {0x08, 0x03, 0x01, 0x02, 0x03, 0x05},
         {"  CR kann nicht dekodiert werden!"},
         "CR kann nicht dekodiert werden!"},
        {"reserved bits set",
         {0x08, 0x11, 0x05, 0x05},
         {"  005 11 0001----  Reserved         <- Wert nicht erlaubt!"},
         "    5 Abs. "},
        {"length above 3",
         {0x08, 0x04, 0x01, 0x02, 0x03, 0x04, 0x05},
         {"         ----0100  CR length: 4     <- Wert nicht erlaubt!"},
         "CR kann nicht dekodiert werden!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Record rec = IFrame(c.l3);
        const Output out = Decode(rec, Mask(kL3Bits));
        for (const std::string& line : c.lines)
            EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
        // Finding SETUP shows that the decoder steps over the reference by its stated length even
        // where it can't read the value. With length 4 the octets 01 02 03 04 are skipped and 05
        // is the message type.
        EXPECT_TRUE(out.Contains("Message  : 5     SETUP")) << out.Text();
        const Row row = FillRow(rec);
        EXPECT_EQ(row.Text(kColCr), c.cell);
        EXPECT_EQ(row.Text(kColMessage), "SETUP");
    }
    // Without the bit columns the dummy reference is a line of its own.
    const Output dummy = Decode(IFrame({0x08, 0x00, 0x05}), Mask(kL3Text));
    EXPECT_TRUE(dummy.HasLine("  CR       :       Dummy CR")) << dummy.Text();
    const Output value = Decode(IFrame({0x08, 0x01, 0x05, 0x05}), Mask(kL3Text));
    EXPECT_TRUE(value.HasLine("  CR       : 5    ")) << value.Text();
}

TEST(Layer3, EscapeCarriesTheNationalMessageType) {
    // Message type 0 means that the next octet holds the national type: 0x64 = 100 is REGISTER.
    // The row keeps both names, one per line.
    const Record rec = IFrame({0x08, 0x01, 0x05, 0x00, 0x64});
    const Output out = Decode(rec, Mask(kL3Bits));
    EXPECT_TRUE(out.HasLine("         -0000000  Message  : 0     ESCAPE")) << out.Text();
    EXPECT_TRUE(out.HasLine("  008 64 01100100  Nat. Msg.: 100   REGISTER")) << out.Text();
    EXPECT_EQ(FillRow(rec).Text(kColMessage), "ESCAPE\nREGISTER");
    // 1TR6 has no national message names; an escape without its second octet
    // cannot name one.
    EXPECT_EQ(FillRow(IFrame({0x41, 0x01, 0x05, 0x00, 0x64})).Text(kColMessage), "ESCAPE\ncoding unknown");
    const Record cut = IFrame({0x08, 0x01, 0x05, 0x00});
    EXPECT_EQ(FillRow(cut).Text(kColMessage), "ESCAPE\nCan't decode");
    EXPECT_TRUE(Decode(cut, Mask(DCAT_TEXT | kL3Text)).HasLine("Unerwartetes Ende des Rahmens!"));
}

TEST(Layer3, ElementLongerThanTheFrameIsCut) {
    // The element states 0x0A = 10 content octets and the frame holds four. The walk takes what is
    // there, and the cell shows the stated length 0A followed by those four octets.
    const Record rec = IFrame({0x08, 0x01, 0x05, 0x62, 0x32, 0x0A, 0x91, 0xA1, 0x02, 0x03});
    const Output out = Decode(rec, Mask(DCAT_TEXT | kL3Bits));
    // The output uses a single-byte character set in which E4 is an a umlaut. The hex escape ends
    // before n because n is not a hex digit; a letter from a to f in that place would need a split
    // literal.
    EXPECT_TRUE(out.HasLine("Fehler: Angegebene L\xE4nge des Informationselementes ist zu lang!"))
        << out.Text();
    EXPECT_TRUE(out.HasLine("                     91 A1 02 03 ")) << out.Text();
    EXPECT_EQ(FillRow(rec).Text(kColElements), "Information request: 32 0A 91 A1 02 03");
}

TEST(Layer3, UnknownElementShowsRawLinesHexAndQuotedText) {
    // 0x2F is 47 with the top bit clear, so a length octet follows. The content starts at offset
    // 010 and is shown octet by octet, then as a hex dump, then as quoted text, where the
    // unprintable 07 is replaced by the character 0x81.
    const Record rec = IFrame({0x08, 0x01, 0x05, 0x05, 0x2F, 0x03, 0x41, 0x42, 0x07});
    const Output out = Decode(rec, Mask(kL3Bits));
    const char* lines[] = {
        "  008 2F 0-------  Type     : 0     Variable Length",
        "         -0101111  IE       : 47    coding unknown",
        "  009 03 00000011  Length   : 3    ",
        "  010 41 01000001",
        "  011 42 01000010",
        "  012 07 00000111",
        "                   Inhalt des unbekannten Informationselementes:",
        "                     41 42 07 ",
        "                                                \"AB\x81\"",
        "------------------------------------",
    };
    for (const char* line : lines)
        EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
    // Without DCAT_IE_HEX the content is not shown at all.
    const Output names = Decode(rec, Mask(kL3Text));
    EXPECT_TRUE(names.HasLine("  IE       :       coding unknown")) << names.Text();
    EXPECT_FALSE(names.Contains("Inhalt")) << names.Text();
}

TEST(Layer3, ExtendedFacilityLengthForms) {
    // Long form: two length octets holding 3.
    const Record rec = IFrame({0x08, 0x01, 0x05, 0x62, 0x0D, 0x82, 0x00, 0x03, 0xAA, 0xBB, 0xCC, 0xA1});
    // 0x82 has the top bit set for the long form and 2 in the low bits for the number of length
    // octets. These are 00 03 at offsets 010 and 011, so the length 3 is printed on the line of
    // the last one.
    const Output out = Decode(rec, Mask(DCAT_TEXT | kL3Bits));
    EXPECT_TRUE(out.HasLine("  009 82 1-------  Len. form: 1     long")) << out.Text();
    EXPECT_TRUE(out.HasLine("         -0000010  Len. len.: 2  ")) << out.Text();
    EXPECT_TRUE(out.HasLine("  011 03 00000011  Length   : 3   ")) << out.Text();
    // The three content octets go to the element's decoder.
    EXPECT_TRUE(out.HasLine("         ---01010    Service discriminator: 10    <- Wert nicht erlaubt!"))
        << out.Text();
    // The 10 flagged above comes from the low five bits of AA. It is a value that is not allowed,
    // not an error in the frame's structure, so no Fehler line may appear.
    EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
    EXPECT_EQ(FillRow(rec).Text(kColElements), "Extended facility: 0D 82 00 03 AA\nSending complete: A1");
    // Short form.
    EXPECT_EQ(FillRow(IFrame({0x08, 0x01, 0x05, 0x62, 0x0D, 0x01, 0xAA})).Text(kColElements),
              "Extended facility: 0D 01 AA");
    // Length octets that reach the frame end.
    const Output cut = Decode(IFrame({0x08, 0x01, 0x05, 0x62, 0x0D, 0x82, 0x00}), Mask(DCAT_TEXT | kL3Text));
    EXPECT_TRUE(cut.HasLine("Unerwartetes Ende des Rahmens!")) << cut.Text();
}

TEST(Layer3, SingleOctetElements) {
    // An octet with the top bit set is an element by itself, without a length. For the congestion
    // level the low half is the value: F is not ready, 0 is ready. The unknown C3 gets a line in
    // the text but no entry in the row cell.
    const Record rec = IFrame({0x08, 0x01, 0x05, 0x05, 0xA1, 0xA0, 0xBF, 0xB0, 0xD2, 0xC3});
    const Output out = Decode(rec, Mask(kL3Text));
    const char* lines[] = {
        "  IE       :       Sending complete",   "  IE       :       More Data",
        "  Cong.lev.:       receiver not ready", "  Cong.lev.:       receiver ready",
        "  IE       :       Repeat indicator",   "  Rep. ind.:       national standard",
        "  IE       :       coding unknown",
    };
    for (const char* line : lines)
        EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
    EXPECT_EQ(FillRow(rec).Text(kColElements),
              "Sending complete: A1\nMore Data: A0\nCongestion level: BF\nCongestion level: B0\n"
              "Repeat indicator: D2");
}

TEST(Layer3, RowListsElevenElementsThenMore) {
    Bytes l3 = {0x08, 0x01, 0x05, 0x05};
    // The content octet counts up from 0x80, so a skipped, repeated or reordered element would
    // show in the cell.
    for (int i = 0; i < 12; ++i)
        l3.insert(l3.end(), {0x18, 0x01, static_cast<BYTE>(0x80 + i)});
    const Row row = FillRow(IFrame(l3));
    std::string expected;
    for (int i = 0; i < 11; ++i) {
        char line[64];
        std::snprintf(line, sizeof(line), "Channel identification: 18 01 %02X\n", 0x80 + i);
        expected += line;
    }
    expected += "...";
    EXPECT_EQ(row.Text(kColElements), expected);
    // The decode text shows all twelve.
    EXPECT_EQ(Decode(IFrame(l3), Mask(kL3Text)).Count("Channel identification"), 12);
}

TEST(Layer3, ElementCellStaysWithinItsBuffer) {
    // Eleven elements of 255 octets each would need far more than a cell holds.
    Bytes l3 = {0x08, 0x01, 0x05, 0x05};
    // Eight elements stay below the eleven a cell may list, so the dots at the end must come from
    // the size limit. One element has 257 octets at about three characters each, some 780 with its
    // name; a second in full would go past 1023.
    for (int i = 0; i < 8; ++i) {
        l3.push_back(0x7E);
        l3.push_back(0xFF);
        l3.insert(l3.end(), 255, static_cast<BYTE>(i));
    }
    const Row row = FillRow(IFrame(l3));
    const std::string cell = row.Text(kColElements);
    EXPECT_LE(cell.size(), 1023u);
    EXPECT_EQ(cell.rfind("User-User: 7E FF 00 00", 0), 0u);
    EXPECT_EQ(cell.substr(cell.size() - 3), "...");
}

TEST(Layer3, NotesForOtherSapis) {
    const Output sapi1 = Decode(IFrame({0x08, 0x01, 0x05, 0x05}, 1), Mask(kL3Text));
    EXPECT_TRUE(sapi1.HasLine("  Analyse eines I- oder UI-Rahmens mit reservierter SAPI f\xFCr Paket-Modus-"))
        << sapi1.Text();
    EXPECT_TRUE(sapi1.HasLine(
        "  Kommunikation mit Q.931-Prozeduren zur Verbindungssteuerung wird nicht unterst\xFCtzt!"));
    // The note replaces the analysis: no discriminator line is printed although the octets would
    // read as a Q.931 SETUP under SAPI 0.
    EXPECT_FALSE(sapi1.Contains("PD       :"));
    const Output sapi63 = Decode(IFrame({0x08, 0x01, 0x05, 0x05}, 63), Mask(kL3Text));
    EXPECT_TRUE(sapi63.HasLine("  I-Rahmen mit SAPI f\xFCr TEI-Management-Prozeduren sind nicht erlaubt!"))
        << sapi63.Text();
    const Row row = FillRow(IFrame({0x08, 0x01, 0x05, 0x05}, 1));
    EXPECT_EQ(row.Text(kColSapi), "Pack. mode");
    EXPECT_EQ(row.Text(kColDescription), "Schicht-3-Protokoll-Analyse wird nicht unterst\xFCtzt");
    EXPECT_EQ(row.At(kColPd), nullptr);
    // SAPI 16 goes to the packet layer; no message name yet, and no note.
    const Row x25 = FillRow(IFrame({0x10, 0x01, 0x05, 0x05}, 16));
    EXPECT_EQ(x25.Text(kColSapi), "X.25");
    EXPECT_EQ(x25.At(kColDescription), nullptr);
}

TEST(Layer3, FieldsCutShortAreCantDecodeInTheRow) {
    const struct {
        Bytes l3;
        // This is the column where decoding stops. In 08 02 01 the reference claims two octets and
        // has one, so the discriminator is readable and the reference is not.
        DWORD firstMissing;
    } cases[] = {
        {{}, kColPd},
        {{0x08}, kColCr},
        {{0x08, 0x01}, kColCr},
        {{0x08, 0x01, 0x05}, kColCr}, // the reference is complete only with its message type
        {{0x08, 0x02, 0x01}, kColCr},
    };
    for (const auto& c : cases) {
        const Record rec = IFrame(c.l3);
        const Row row = FillRow(rec);
        EXPECT_EQ(row.Text(c.firstMissing), "Can't decode") << c.l3.size();
        // The loop relies on the column numbers running on from kColPd to kColElements. Columns
        // behind the first unreadable one have no cell at all, so the failure is reported once.
        for (DWORD col = c.firstMissing + 1; col <= kColElements; ++col)
            EXPECT_EQ(row.At(col), nullptr) << col;
        EXPECT_TRUE(Decode(rec, Mask(DCAT_TEXT | kL3Text)).HasLine("Unerwartetes Ende des Rahmens!"));
    }
}
