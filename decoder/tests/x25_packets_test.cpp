// X.25 packets in SAPI 16 frames: packet names by direction, headers,
// addresses, causes and diagnostic codes, facilities, registrations, the
// rest check, and packets cut at every length.
#include "tester_records_support.h"

using namespace dectest;

namespace {

// An I frame of SAPI 16 carrying the packet.
Record Packet(const Bytes& packet, BYTE type = STRACE_DCH_TN) {
    Bytes octets = {0x40, 0x01, 0x00, 0x00};
    octets.insert(octets.end(), packet.begin(), packet.end());
    // The type sets the direction the names depend on: STRACE_DCH_TN reads as user to network,
    // STRACE_DCH_NT as network to user.
    return Frame(octets, type);
}

// Extra bits are ORed into the mask, so a test can add a category such as DCAT_L3_BITS and keep
// the basic ones.
DecodeOptions LayeredText(DWORD extra = 0) {
    DecodeOptions o;
    o.mask = DCAT_TEXT | DCAT_L2 | DCAT_L3 | DCAT_IE | extra;
    return o;
}

// The decode text from the layer-3 title on.
std::vector<std::string> Layer3Lines(const Output& out) {
    const std::vector<std::string> lines = out.Lines();
    std::vector<std::string> l3;
    bool in = false;
    for (const std::string& line : lines) {
        in = in || line == "--- Schicht-3 (L3) ---";
        // The flag stays set once the title is met, so the title is the first line kept and the
        // rest follow to the end. Without a title the result is empty.
        if (in) l3.push_back(line);
    }
    return l3;
}

} // namespace

// Runs each packet in both directions and checks the name twice: in the decoded text and in the
// message column of the row.
TEST(X25, PacketNamesByDirection) {
    const struct {
        // The third octet is the packet type. In the flow control packets its upper three bits are
        // P(R), so the name must come from the lower five: 0x21 is RECEIVE READY with P(R) 1, 0x45
        // RECEIVE NOT READY with 2, 0xE9 REJECT with 7. Trailing octets fill the mandatory fields
        // of both directions; the clear packet, for one, needs its diagnostic code as an
        // indication.
        Bytes packet;
        const char* userToNet;
        const char* netToUser;
    } cases[] = {
        {{0x10, 0x01, 0x00}, "DATA", "DATA"},
        {{0x10, 0x01, 0x21}, "RECEIVE READY", "RECEIVE READY"},
        {{0x10, 0x01, 0x45}, "RECEIVE NOT READY", "RECEIVE NOT READY"},
        {{0x10, 0x01, 0xE9}, "REJECT", "REJECT"},
        {{0x10, 0x01, 0x0B, 0x00, 0x00}, "CALL REQUEST", "INCOMING CALL"},
        {{0x10, 0x01, 0x0F}, "CALL ACCEPTED", "CALL CONNECTED"},
        {{0x10, 0x01, 0x13, 0x00, 0x00}, "CLEAR REQUEST", "CLEAR INDICATION"},
        {{0x10, 0x01, 0x17}, "CLEAR CONFIRMATION", "CLEAR CONFIRMATION"},
        {{0x10, 0x01, 0x1B, 0x00, 0x00}, "RESET REQUEST", "RESET INDICATION"},
        {{0x10, 0x01, 0x1F}, "RESET CONFIRMATION", "RESET CONFIRMATION"},
        {{0x10, 0x01, 0x23, 0x41}, "INTERRUPT", "INTERRUPT"},
        {{0x10, 0x01, 0x27}, "INTERRUPT CONFIRMATION", "INTERRUPT CONFIRMATION"},
        {{0x10, 0x00, 0xF1, 0x00}, "DIAGNOSTIC", "DIAGNOSTIC"},
        {{0x10, 0x00, 0xF3, 0x00}, "REGISTRATION REQUEST", "REGISTRATION REQUEST"},
        {{0x10, 0x00, 0xF7, 0x7F, 0x00, 0x00}, "REGISTRATION CONFIRMATION", "REGISTRATION CONFIRMATION"},
        {{0x10, 0x00, 0xFB, 0x00, 0x00}, "RESTART REQUEST", "RESTART INDICATION"},
        {{0x10, 0x00, 0xFF}, "RESTART CONFIRMATION", "RESTART CONFIRMATION"},
        {{0x10, 0x01, 0x33}, "Reserved", "Reserved"},
    };
    for (const auto& c : cases) {
        for (const bool userToNet : {true, false}) {
            const char* name = userToNet ? c.userToNet : c.netToUser;
            SCOPED_TRACE(name);
            // The same flag picks the expected name and the record type. They must stay paired, or
            // request and indication names would be compared crosswise.
            const Record rec = Packet(c.packet, userToNet ? STRACE_DCH_TN : STRACE_DCH_NT);
            const Output out = DecodeGuarded(rec, LayeredText());
            EXPECT_EQ(out.result, 0u);
            // The colon and padding tie the match to the start of a value. A longer name would
            // still pass here, as INTERRUPT CONFIRMATION does for INTERRUPT; the comparison with
            // the message column below catches that.
            EXPECT_EQ(out.Contains(std::string(":       ") + name), true) << out.Text();
            EXPECT_EQ(FillRowGuarded(rec).Text(kColMessage), name);
            EXPECT_FALSE(out.Contains("Unerwartetes Ende")) << out.Text();
        }
    }
}

TEST(X25, CallRequestWithAddressesFacilitiesAndUserData) {
    // Calling 2 digits, called 3: "123" then "45" share octets, the last
    // low half is spare.
    const Record rec = Packet(
        {0x10, 0x01, 0x0B, 0x23, 0x12, 0x34, 0x50, 0x06, 0x42, 0x07, 0x07, 0x43, 0x02, 0x02, 'h', 'i'});
    // Octet 0x23 holds the calling length 2 in its high half and the called length 3 in its low
    // half, yet the called digits come first: 12 34 50 gives 1 2 3, then 4 5, then the spare 0.
    // Six facility octets follow. In 0x42 the top two bits 01 mean class B with two parameter
    // octets and the low six bits give code 2; its values 07 stand for 2^7 = 128. The remaining
    // 'h' 'i' is user data.
    const Output out = DecodeGuarded(rec, LayeredText());
    EXPECT_EQ(out.result, 0u);
    // The full list is compared, so order, labels, trailing padding and the closing empty line all
    // count. Numbers are padded to five characters, as in "2    ".
    const std::vector<std::string> expected = {
        "--- Schicht-3 (L3) ---",
        "  Delivery conf. bit   :       Not end-to-end acknowledgement",
        "  General format ID    :       Sequence numbering scheme modulo 8",
        "  Log. channel group   : 0    ",
        "  Log. channel number  : 1    ",
        "  Packet type id.      :       CALL REQUEST",
        "  Calling addr. length : 2    ",
        "  Called addr. length  : 3    ",
        "  Called DTE address   : \"123\"",
        "  Calling DTE address  : \"45\"",
        "  Facility length      : 6    ",
        "  Facility class       :       Class B (parameter length: 2)",
        "  Facility code        : 2    ",
        "  Packet size (flow control parameter negotiation)",
        "  Called to calling DTE:       2^7  =  128",
        "  Calling to called DTE:       2^7  =  128",
        "  Facility class       :       Class B (parameter length: 2)",
        "  Facility code        : 3    ",
        "  Window size (flow control parameter negotiation)",
        "  Called to calling DTE: 2     ",
        "  Calling to called DTE: 2     ",
        "  Call User Data list  :",
        "    68 69 ",
        "                               \"hi\"",
        "",
    };
    EXPECT_EQ(Layer3Lines(out), expected);

    // With the bit columns every digit and the spare half show.
    const Output bits = DecodeGuarded(rec, LayeredText(DCAT_L3_BITS));
    EXPECT_EQ(LinesWith(bits, "Called DTE digit").size(), 0u); // they follow the raw columns
    EXPECT_TRUE(bits.HasLine("         ----0000  Spare                : 0     ")) << bits.Text();
    // Three called and two calling digits use five of the six half octets in 12 34 50; the sixth
    // is the spare one checked above. Count is needed because LinesWith does not find these labels
    // behind the bit columns.
    EXPECT_EQ(bits.Count("Called DTE digit     :"), 3);
    EXPECT_EQ(bits.Count("Calling DTE digit    :"), 2);
}

TEST(X25, HeaderChecks) {
    // A DATA packet of modulo 128 shows its header and stops.
    const Output mod128 = DecodeGuarded(Packet({0x20, 0x01, 0x00, 0x41}), LayeredText());
    // The bits 10 in the high half of 0x20 select modulo 128. An unsupported format is reported in
    // the text only: the result stays 0, and no P(R) line follows.
    EXPECT_EQ(mod128.result, 0u);
    EXPECT_EQ(After(mod128, "General format ID    :"), "Sequence numbering scheme modulo 128");
    // The umlaut is a single byte, not UTF-8. A hex escape swallows all hex digits after it, so
    // this literal works only because 't' is not one; a following letter from a to f would need a
    // split string.
    EXPECT_TRUE(mod128.HasLine("  X.25 Format wird nicht unterst\xFCtzt!"));
    EXPECT_TRUE(LinesWith(mod128, "P(R)").empty());

    // The channel of a restart packet must be 0.
    const Output restart = DecodeGuarded(Packet({0x10, 0x05, 0xFB, 0x07, 0x00}, STRACE_DCH_NT), LayeredText());
    // A forbidden value is marked but does not stop the decoding, so the cause after it still
    // appears. The reset packet below has the same channel 5 and must show it without a mark.
    EXPECT_EQ(After(restart, "Log. channel number  :"), "5     <- Wert nicht erlaubt!");
    EXPECT_EQ(After(restart, "Restarting cause     :"), "Network Operational");
    const Output reset = DecodeGuarded(Packet({0x10, 0x05, 0x1B, 0x07, 0x00}, STRACE_DCH_NT), LayeredText());
    EXPECT_EQ(After(reset, "Log. channel number  :"), "5");

    // A DATA packet: P(R), M, P(S) and the type bit.
    const Output data = DecodeGuarded(Packet({0xD0, 0x01, 0xB4}), LayeredText());
    // 0xD0 is 1101 0000: Q = 1, D = 1, modulo 8, channel group 0. 0xB4 is 101 1 010 0: P(R) = 5, M
    // = 1, P(S) = 2, and the low bit 0 makes it DATA.
    EXPECT_EQ(After(data, "Qualifier bit        :"), "1");
    EXPECT_EQ(After(data, "Delivery conf. bit   :"), "End-to-end acknowledgement");
    EXPECT_EQ(After(data, "P(R)                 :"), "5");
    EXPECT_EQ(After(data, "More Data bit        :"), "More Data");
    EXPECT_EQ(After(data, "P(S)                 :"), "2");
    EXPECT_TRUE(data.HasLine("  User Data list: (leer)"));

    // Two octets hold no packet type, so the text gets a message and the row has no message entry
    // at all: At returns nullptr, not an empty string.
    const Output tooShort = DecodeGuarded(Packet({0x10, 0x01}), LayeredText());
    EXPECT_TRUE(tooShort.HasLine("  X.25 Frame zu kurz!"));
    EXPECT_EQ(FillRowGuarded(Packet({0x10, 0x01})).At(kColMessage), nullptr);
}

// The text for a diagnostic code depends on the cause before it and on the direction, so the table
// varies all three. Code 0xA1 after cause 0x80 from the DTE is DTE-specific; after 0x85 from the
// network it gets the private network wording.
TEST(X25, CausesAndDiagnosticCodes) {
    const struct {
        const char* name;
        // Cause comes at index 3, diagnostic code at index 4. Bit 0x80 of a network cause marks a
        // private network: 0x05 is congestion in a public one, 0x85 in a private one. From the
        // DTE, 0x00 and 0x80 both read as DTE Originated.
        Bytes packet;
        BYTE frameType;
        // Clear, reset and restart packets each have their own label, so a match also shows which
        // cause table was used. The padding before the colon is part of it.
        const char* causeLabel;
        const char* cause;
        const char* diagnostic;
    } cases[] = {
        {"DTE clearing",
         {0x10, 0x01, 0x13, 0x00, 0x43},
         STRACE_DCH_TN,
         "Clearing cause       :",
         "DTE Originated",
         "Call setup, call clearing, or registration problem: invalid called DTE address"},
        {"DTE clearing with DTE code",
         {0x10, 0x01, 0x13, 0x80, 0xA1},
         STRACE_DCH_TN,
         "Clearing cause       :",
         "DTE Originated",
         "DTE-specific diagnostics"},
        {"network clearing",
         {0x10, 0x01, 0x13, 0x05, 0x47},
         STRACE_DCH_NT,
         "Clearing cause       :",
         "Network Congestion (public data network)",
         "Call setup, call clearing, or registration problem: no logical channel available"},
        {"network code from 128",
         {0x10, 0x01, 0x13, 0x05, 0x90},
         STRACE_DCH_NT,
         "Clearing cause       :",
         "Network Congestion (public data network)",
         "Reserved for network-specific diagnostics"},
        {"private network",
         {0x10, 0x01, 0x13, 0x85, 0xA1},
         STRACE_DCH_NT,
         "Clearing cause       :",
         "Network Congestion (private data network)",
         "DTE-Specific Signals: DTE operational (or may be a private network-specific diagnostics)"},
        {"private network, high code",
         {0x10, 0x01, 0x13, 0xC1, 0xFA},
         STRACE_DCH_NT,
         "Clearing cause       :",
         "Gateway-detected Procedure Error",
         "Higher Level Initiated: reset - user resynchonization"},
        {"unassigned code",
         {0x10, 0x01, 0x13, 0x00, 0x60},
         STRACE_DCH_TN,
         "Clearing cause       :",
         "DTE Originated",
         "Not assigned"},
        {"DTE range",
         {0x10, 0x01, 0x13, 0x00, 0x85},
         STRACE_DCH_TN,
         "Clearing cause       :",
         "DTE Originated",
         "Reserved for DTE-defined diagnostic information"},
        {"resetting",
         {0x10, 0x01, 0x1B, 0x9D, 0x11},
         STRACE_DCH_NT,
         "Resetting cause      :",
         "Network Out Of Order (private data network)",
         "Packet type invalid for state r1"},
        {"gateway operational",
         {0x10, 0x01, 0x1B, 0xC7, 0x00},
         STRACE_DCH_NT,
         "Resetting cause      :",
         "Gateway Operational",
         "No Additional Information"},
        {"restarting",
         {0x10, 0x00, 0xFB, 0x7F, 0x21},
         STRACE_DCH_NT,
         "Restarting cause     :",
         "Registration/Cancellation Confirmed",
         "Packet not allowed: unidentifiable packet"},
        {"unknown cause",
         {0x10, 0x01, 0x13, 0x02, 0x00},
         STRACE_DCH_NT,
         "Clearing cause       :",
         "Reserved",
         "No Additional Information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = DecodeGuarded(Packet(c.packet, c.frameType), LayeredText());
        EXPECT_EQ(After(out, c.causeLabel), c.cause);
        EXPECT_EQ(After(out, "Diagnostic Code      :"), c.diagnostic);
    }

    // A clear indication must carry a diagnostic code; a clear request need not.
    const Output indication = DecodeGuarded(Packet({0x10, 0x01, 0x13, 0x05}, STRACE_DCH_NT), LayeredText());
    // Both packets end after the cause octet. Only the direction differs in what is required, so
    // the same length is an error for the indication and complete for the request.
    EXPECT_TRUE(indication.HasLine("Unerwartetes Ende des Rahmens!"));
    const Output request = DecodeGuarded(Packet({0x10, 0x01, 0x13, 0x00}), LayeredText());
    EXPECT_FALSE(request.Contains("Unerwartetes Ende"));
    EXPECT_TRUE(LinesWith(request, "Diagnostic").empty());
}

TEST(X25, DiagnosticPacketExplanations) {
    // Code 49: the two octets are an erroneous packet header.
    const Output header = DecodeGuarded(Packet({0x10, 0x00, 0xF1, 0x31, 0x50, 0x07}), LayeredText());
    // 0x31 is 49. The explanation 50 07 is read as a header with the D bit set, channel group 0
    // and channel 7.
    EXPECT_EQ(After(header, "Diagnostic Code      :"), "Timer Expired: for incoming call");
    EXPECT_TRUE(header.HasLine("  Diagnostic explanation ..."));
    const std::vector<std::string> channels = LinesWith(header, "Log. channel number  :");
    // The first channel line belongs to the diagnostic packet itself, the second to the
    // explanation. ASSERT is used because the index 1 below would be out of range with fewer
    // lines.
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1], "  Log. channel number  : 7    "); // not checked for 0 here
    // The D bit is shown once, for the explanation only. Its value proves the source: 0x50 has the
    // bit set, the packet's own 0x10 does not.
    EXPECT_EQ(LinesWith(header, "Delivery conf. bit").size(), 1u);
    EXPECT_EQ(After(header, "Delivery conf. bit   :"), "End-to-end acknowledgement");

    // Code 50: the logical channel identifier must be 0; further octets
    // are listed.
    const Output channel = DecodeGuarded(Packet({0x10, 0x00, 0xF1, 0x32, 0x10, 0x01, 0xAA}), LayeredText());
    // 0x32 is 50. The explanation 10 01 names channel 1, which gets the mark, and the extra octet
    // 0xAA goes to the list.
    EXPECT_TRUE(channel.HasLine("                       :       <- Wert nicht erlaubt!")) << channel.Text();
    EXPECT_TRUE(channel.HasLine("  Diagnost.Explan.list :"));

    // Any other code: the octets of the erroneous packet.
    const Output other = DecodeGuarded(Packet({0x10, 0x00, 0xF1, 0x21, 0x10, 0x01, 0x0B}), LayeredText());
    EXPECT_EQ(After(other, "Diagnostic Code      :"), "Packet not allowed: unidentifiable packet");
    // 10 01 0B would be the header of a call packet, but it is listed as raw octets and not
    // decoded again.
    EXPECT_TRUE(other.HasLine("  Erroneous packet data:"));
    EXPECT_TRUE(other.HasLine("    10 01 0B "));
}

TEST(X25, Facilities) {
    // Facilities are decoded in sequence, and a marker (code 0x00) changes how the later codes are
    // named: 0B 01 is expedited data after marker 0x0F, but unknown after 0xFF.
    const struct {
        const char* name;
        // The first octet counts the octets after it. Codes from 0xC0 up carry their own length:
        // C3 04 01 03 12 30 is a redirection of 4 octets with cause 1, 3 digits, and "123" plus a
        // spare half. The two "too long" cases claim 9 where only 2 octets are left; what is there
        // is still shown.
        Bytes facilities; // the facility field with its length octet
        // Label and value pairs, compared exactly. An empty list checks no fields.
        std::vector<std::pair<std::string, std::string>> fields;
        // Whole lines that must occur, in any order. When a length is wrong, what cannot be
        // decoded goes to a list: the RPOA case reads 12 34 as one code and leaves 56 over.
        std::vector<std::string> lines;
    } cases[] = {
        {"fast select and throughput",
         {0x04, 0x01, 0xC1, 0x02, 0xAB},
         {{"Fast select          :", "requested with no restriction on response"},
          {"Reverse charging     :", "requested"},
          {"Called to calling DTE:", "9600 bit/s"},
          {"Calling to called DTE:", "19200 bit/s"}},
         {"  Fast select / Reverse charging", "  Throughput class negotiation"}},
        {"closed user group", {0x02, 0x03, 0x42}, {{"Index                :", "\"42\""}}, {}},
        {"marker switches to DTE names",
         {0x04, 0x00, 0x0F, 0x0B, 0x01},
         {{"Parameter            :", "15    CCITT-specified DTE facilities"},
          {"Expedited data       :", "used"}},
         {"  Expedited data negotiation"}},
        {"other marker: no names", {0x04, 0x00, 0xFF, 0x0B, 0x01}, {}, {"  coding unknown"}},
        {"transit delay", {0x03, 0x49, 0xFF, 0xFF}, {{"Transit delay        :", "65535 not specified"}}, {}},
        {"call duration",
         {0x06, 0xC1, 0x04, 0x01, 0x02, 0x03, 0x04},
         {{"Duration(dd:hh:mm:ss):", "\"1:02:03:04\""}},
         {"  Tariff period 1"}},
        {"call duration length false",
         {0x05, 0xC1, 0x03, 0x01, 0x02, 0x03},
         {},
         {"Indicated call duration length is false!", "  Unknown param. list  :"}},
        {"segment count",
         {0x0A, 0xC2, 0x08, 0x00, 0x00, 0x01, 0x23, 0x00, 0x00, 0x04, 0x56},
         {{"Segment count to  DTE:", "\"00000123\""}, {"Segment count fr. DTE:", "\"00000456\""}},
         {}},
        {"rpoa odd length",
         {0x05, 0xC4, 0x03, 0x12, 0x34, 0x56},
         {{"Transit netw.ID code :", "\"1234\""}},
         {"Indicated RPOA length is false!", "  Unknown param. list  :"}},
        {"redirection",
         {0x06, 0xC3, 0x04, 0x01, 0x03, 0x12, 0x30},
         {{"Cause                :", "Call redirection due to originally called DTE busy"},
          {"Orig.called address  :", "\"123\""}},
         {}},
        {"redirection length false",
         {0x06, 0xC3, 0x04, 0xC5, 0x07, 0x12, 0x30},
         {{"Cause                :", "Call deflection by the originally called DTE"},
          {"Pattern              :", "5"},
          {"Orig.called address  :", "\"1230\""}},
         {"Indicated address length is false!"}},
        {"unknown code", {0x03, 0xC7, 0x01, 0x41}, {}, {"  coding unknown", "  Parameter list       :"}},
        {"parameter too long",
         {0x04, 0xC6, 0x09, 0x41, 0x42},
         {},
         {"Fehler: Angezeigte L\xE4nge der Facilitiy Parameter ist zu lang!", "  Parameter list       :"}},
        {"field too long",
         {0x09, 0x01, 0x01},
         {{"Reverse charging     :", "requested"}},
         {"Error: Indicated length of facilities too long!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A CALL ACCEPTED packet whose address length octet is 0, so the facility length octet
        // follows directly.
        Bytes packet = {0x10, 0x01, 0x0F, 0x00};
        packet.insert(packet.end(), c.facilities.begin(), c.facilities.end());
        const Output out = DecodeGuarded(Packet(packet), LayeredText());
        EXPECT_EQ(out.result, 0u);
        for (const auto& [label, text] : c.fields)
            EXPECT_EQ(After(out, label), text) << label << "\n" << out.Text();
        for (const std::string& line : c.lines)
            EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
    }
}

TEST(X25, QualityOfServiceFacilities) {
    // After a marker of 15: priority, protection and the address extensions.
    const Bytes facilities = {0x18, 0x00, 0x0F, 0xD2, 0x04, 0x01, 0xFF, 0x03, 0x02, 0xD3, 0x05, 0x40, 0x01,
                              0xAA, 0x01, 0xBB, 0xC9, 0x03, 0x04, 0x12, 0x34, 0xCB, 0x02, 0x81, 0x90};
    // The facility field is 24 octets (0x18) and ends the packet, so no user data may be shown. In
    // the address extensions the first parameter octet holds type and digit count: 04 12 34 gives
    // four digits "1234", while 81 90 gives the other type and one digit, "9", with a spare half.
    Bytes packet = {0x10, 0x01, 0x0B, 0x00};
    packet.insert(packet.end(), facilities.begin(), facilities.end());
    Record rec = Packet(packet);
    Output out = DecodeGuarded(rec, LayeredText());
    EXPECT_TRUE(out.HasLine("  Target priority ..."));
    EXPECT_TRUE(out.HasLine("  Lowest acceptable priority ..."));
    EXPECT_EQ(After(out, "to gain connection   :"), "255   Unspecified");
    EXPECT_EQ(After(out, "Protection format    :"), "Destination address specific");
    EXPECT_TRUE(out.HasLine("  Actual protection level"));
    EXPECT_TRUE(out.HasLine("  Lowest acceptable protection level"));
    // One value belongs to the actual level and one to the lowest acceptable level; each has its
    // own length octet, 01 AA and 01 BB.
    EXPECT_EQ(LinesWith(out, "Protection level val.:").size(), 2u);
    EXPECT_EQ(After(out, "Called addr.ext.type :"), "Rec. X.213/ISO 8348 AD2");
    EXPECT_EQ(After(out, "Calling addr.ext.type:"), "Other (not Rec. X.213/ISO 8348 AD2)");
    EXPECT_EQ(After(out, "Called address ext.  :"), "\"1234\"");
    EXPECT_EQ(After(out, "Calling address ext. :"), "\"9\"");
    // These checks cover the wordings of the length errors, so a wrongly counted parameter shows
    // up even if the fields above still match.
    EXPECT_FALSE(out.Contains("false")) << out.Text();
    EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
    EXPECT_FALSE(out.Contains("Error")) << out.Text();
    EXPECT_FALSE(out.Contains("Call User Data")) << out.Text();

    // In an incoming call the priority is the available one; elsewhere the
    // selected one.
    rec.type = STRACE_DCH_NT;
    // Only the record type has changed; the octets are the same call packet.
    EXPECT_TRUE(DecodeGuarded(rec, LayeredText()).HasLine("  Available priority ..."));
    // Index 2 is the packet type. The record holds its own copy of the octets, so it has to be
    // built again from the changed packet.
    packet[2] = 0x0F;
    EXPECT_TRUE(DecodeGuarded(Packet(packet), LayeredText()).HasLine("  Selected priority ..."));
}

TEST(X25, RegistrationPackets) {
    // DTE address "12", DCE address "3", logical channel ranges and the
    // availability of facilities.
    const Bytes request = {0x10, 0x00, 0xF3, 0x21, 0x31, 0x20, 0x14, 0xC8, 0x0E, 0x00, 0x01, 0x00, 0x10,
                           0x10, 0x02, 0x00, 0x20, 0x00, 0x03, 0x00, 0x30, 0x0F, 0xFF, 0x46, 0xA5, 0x1F};
    // 0x21 gives two DTE digits and one DCE digit, but the DCE address comes first: 31 20 is "3",
    // then "12", then a spare half.
    const Output out = DecodeGuarded(Packet(request), LayeredText());
    EXPECT_EQ(out.result, 0u);
    EXPECT_EQ(After(out, "DCE address          :"), "\"3\"");
    EXPECT_EQ(After(out, "DTE address          :"), "\"12\"");
    EXPECT_TRUE(out.HasLine("  LIC (lowest incoming channel)"));
    EXPECT_TRUE(out.HasLine("  HOC (highest outgoing channel)"));
    EXPECT_EQ(After(out, "Tot.numb.of log.ch.  :"), "4095");
    // One line comes from the packet header and six from the ranges, a lowest and a highest
    // channel for each of three groups. The total 0F FF, 4095, has its own label.
    EXPECT_EQ(LinesWith(out, "Log. channel number  :").size(), 7u);
    EXPECT_FALSE(out.Contains("<- Wert nicht erlaubt!")) << out.Text();
    EXPECT_EQ(After(out, "Reverse charging     :"), "Available");
    EXPECT_EQ(After(out, "Reverse charging ac. :"), "Not negotiable");
    EXPECT_EQ(After(out, "Charg.info per call  :"), "Available");
    EXPECT_EQ(After(out, "RPOA selection       :"), "Available");
    EXPECT_EQ(After(out, "Throughp.class reg.  :"), "Negotiable");

    // The confirmation: cause, diagnostic, then the field; negotiated
    // facilities read "Invoked" towards the DTE.
    const Bytes confirmation = {0x10, 0x00, 0xF7, 0x7F, 0x00, 0x00, 0x02, 0x05, 0x03};
    const Output conf = DecodeGuarded(Packet(confirmation, STRACE_DCH_NT), LayeredText());
    EXPECT_EQ(After(conf, "Cause                :"), "Registration/Cancellation Confirmed");
    EXPECT_EQ(After(conf, "D bit modification   :"), "Revoked");
    EXPECT_EQ(After(conf, "Packet retransmiss.  :"), "Invoked");
    // The same octets sent towards the network read "Invoke", so the wording follows the direction
    // and not the packet type.
    EXPECT_EQ(After(DecodeGuarded(Packet(confirmation), LayeredText()), "Packet retransmiss.  :"), "Invoke");
}

TEST(X25, RestCheck) {
    // These packets are complete before the last octet, so 0xAB is left over. RECEIVE READY and
    // INTERRUPT CONFIRMATION end at the type octet, the reset after cause and diagnostic code. For
    // the unknown type 0x33 nothing can be decoded, hence the other title.
    const struct {
        Bytes packet;
        const char* title;
    } cases[] = {
        {{0x10, 0x01, 0x21, 0xAB}, "Fehler! Restliche X.25-Daten k\xF6nnen nicht dekodiert werden:"},
        {{0x10, 0x01, 0x27, 0xAB}, "Fehler! Restliche X.25-Daten k\xF6nnen nicht dekodiert werden:"},
        {{0x10, 0x01, 0x1B, 0x01, 0x02, 0xAB},
         "Fehler! Restliche X.25-Daten k\xF6nnen nicht dekodiert werden:"},
        {{0x10, 0x01, 0x33, 0xAB}, "Inhalt des unbekannten X.25-Pakets kann nicht dekodiert werden!"},
    };
    for (const auto& c : cases) {
        const Output out = DecodeGuarded(Packet(c.packet), LayeredText());
        EXPECT_TRUE(out.HasLine(std::string("  ") + c.title)) << out.Text();
        // The leftover must be listed alone: octets already decoded, such as the reset's 01 02,
        // may not appear on this line again.
        EXPECT_TRUE(out.HasLine("    AB ")) << out.Text();
    }
}

TEST(X25, EveryCutOfAPacketStaysInside) {
    // The packets nest lengths inside lengths (addresses, facilities, parameters), so that cuts
    // fall between a length octet and the data it announces.
    const Bytes packets[] = {
        {0x10, 0x01, 0x0B, 0x23, 0x12, 0x34, 0x50, 0x0C, 0x42, 0x07, 0x07, 0xC3,
         0x04, 0x01, 0x03, 0x12, 0x30, 0x00, 0x0F, 0xD2, 0x01, 0x01, 'x'},
        {0x10, 0x00, 0xF3, 0x21, 0x31, 0x20, 0x14, 0xC8, 0x0E, 0x00, 0x01, 0x00, 0x10,
         0x10, 0x02, 0x00, 0x20, 0x00, 0x03, 0x00, 0x30, 0x0F, 0xFF, 0x46, 0xA5, 0x1F},
        {0x10, 0x00, 0xF1, 0x32, 0x10, 0x01, 0xAA},
        {0x10, 0x01, 0x13, 0x85, 0xA1, 0x11, 0x12, 0x00, 0x02, 0x01, 0x01, 'c'},
    };
    for (const Bytes& packet : packets) {
        const Record full = Packet(packet);
        // Both ends are included: n = 0 is an empty record and n = size the uncut one. Small
        // values cut the layer-2 header, before the packet begins.
        for (size_t n = 0; n <= full.data.size(); ++n) {
            SCOPED_TRACE(std::to_string(n) + " of " + std::to_string(full.data.size()) + " bytes");
            const Output out = AllExportsGuarded(Cut(full, n));
            // A cut may be accepted or refused, so results 0 and 1 both pass; the overflow count
            // must be 0 in either case.
            EXPECT_LE(out.result, 1u);
            EXPECT_EQ(out.overflow, 0u);
        }
    }
}
