// Contents of Q.931 and CorNet-T information elements: each element built
// octet by octet inside a message and decoded through the library's
// decode export; the lines of the decode text are compared as the decode
// pane joins them.
#include "decoder_harness.h"

using namespace dectest;

namespace ie_q931_test {

namespace {

// An I frame (SAPI 0, TEI 64) with a message of the discriminator, call
// reference 5 and the message type, followed by the element octets.
Record Message(BYTE type, const Bytes& elements, BYTE pd = 0x08, BYTE direction = STRACE_DCH_TN) {
    Bytes octets = {0x00, 0x81, 0x00, 0x02, pd, 0x01, 0x05, type};
    octets.insert(octets.end(), elements.begin(), elements.end());
    return Frame(octets, direction);
}

// Sets the category mask and leaves the other decode options at their defaults. A test that needs
// the swap option has to fill in DecodeOptions itself, as the call state test does.
Output DecodeWith(const Record& rec, DWORD mask) {
    DecodeOptions o;
    o.mask = mask;
    return Decode(rec, o);
}

// The masks build on each other. With kText the Extension and Spare lines and the cause
// diagnostics stay hidden, which some rows assert through their absent list.
const DWORD kText = DCAT_TEXT | DCAT_L3 | DCAT_IE;
// Brings out the Extension and Spare lines and the diagnostics of a cause. Rows that expect any of
// these must use this mask or a wider one.
const DWORD kDetail = kText | DCAT_IE_HEX;
// Puts offset, hex and bit columns in front of the field lines. F and N build lines without these
// columns, so a test with this mask writes its expected lines out in full.
const DWORD kBits = kDetail | DCAT_L3_BITS;

// A field line of an element decoded at the top level, without bit columns.
std::string F(const std::string& label, const std::string& meaning = "") {
    // Labels are padded to 22 characters including the colon, so a meaning starts at column 4 + 22
    // + 6 + 1 = 33. That is why character strings are expected with At(33, ...) under such a
    // field. With no meaning the six blanks stay at the end of the line, and an expected line has
    // to carry them as well.
    return "    " + label + "      " + (meaning.empty() ? "" : " " + meaning);
}
// The same for a nested element (two more blanks).
std::string N(const std::string& label, const std::string& meaning = "") {
    // A meaning after a full-width label lands at column 35 here, which is where the digit string
    // of a nested number is expected.
    return "  " + F(label, meaning);
}
// A text at `column` blanks.
std::string At(int column, const std::string& text) {
    // Used for lines that carry text but no label of the usual kind. The columns follow from F: 27
    // is one blank after a 22 character label that starts at column 4, 33 is the meaning column,
    // 35 the meaning column of a nested element, and 21 the label column once the bit columns are
    // switched on.
    return std::string(column, ' ') + text;
}

// Expected when a decoder needs an octet beyond the length its element declares. The umlauts are
// written as single Latin-1 octets, so the comparison does not depend on the encoding of the
// source file. A hex escape swallows the hex digits that follow it; the next letter here is n,
// which is not one, so the literal needs no splitting.
const char* const kLonger =
    "Fehler: Inhalt des Informationselementes ist l\xE4nger als die angegebene L\xE4nge!";
// The opposite case: the decoder has finished and octets of the element are left over. The tests
// pair it with the heading "Nicht dekodierte Bytes:" and a dump of those octets.
const char* const kShorter =
    "Fehler: Inhalt des Informationselementes ist k\xFCrzer als die angegebene L\xE4nge!";

// One row of a table: the message type and element octets to decode, the mask, and what the output
// must and must not hold. The elements include their identifier and length octets, and a row may
// string several elements together.
struct Case {
    const char* name;
    BYTE type;
    Bytes elements;
    DWORD mask;
    // Looked up one by one with HasLine, so their order in the output and further lines between
    // them are not checked.
    std::vector<std::string> lines;
    // Searched as parts of the whole text, not as lines, so a short word is enough but must not
    // turn up in an unrelated line. The default lets a row leave the list out.
    std::vector<std::string> absent = {};
};

// Decodes one row and checks the return value, the wanted lines and the unwanted parts. The
// failure messages print the full decode text, and the trace adds the name of the row, since the
// rows of a table share one call site.
void Check(const Case& c, BYTE pd = 0x08, BYTE direction = STRACE_DCH_TN) {
    SCOPED_TRACE(c.name);
    const Output out = DecodeWith(Message(c.type, c.elements, pd, direction), c.mask);
    EXPECT_EQ(out.result, 0u);
    for (const std::string& line : c.lines)
        EXPECT_TRUE(out.HasLine(line)) << "missing: [" << line << "]\n" << out.Text();
    for (const std::string& part : c.absent)
        EXPECT_FALSE(out.Contains(part)) << "present: [" << part << "]\n" << out.Text();
    // Holds for each row without being listed: no length error may appear, so the decoder must
    // consume exactly the declared octets. Elements that are meant to be too short, too long or
    // cut therefore cannot go through Check and are decoded separately.
    EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
}

} // namespace

// Bit 8 of an octet ends its group when set; when clear, a further octet of the same group follows
// (5, 5a, 5b and so on). The V.110 row runs through the whole chain: 0x21, 0x48, 0x32 and 0x3B
// have the bit clear and 0xD1 has it set, so 0xC2 is read as the start of layer 2.
TEST(IeQ931, BearerCapabilityAndLowLayerCompatibility) {
    // Worked values: 0x48 is 0 1 0 01000, asynchronous, no in-band negotiation, rate code 8 for
    // 9.6 kbit/s. In 0x32 bits 7-6 are 01 for 8 kbit/s; 0x72 has 11 there for 32 kbit/s. 0x3B is 0
    // 01 11 011: one stop bit, eight data bits, no parity. In the TR 9577 row the low halves of
    // 0x0C and 0x8C join to 0xCC, and the name of the joined value stands on the second line. With
    // a foreign coding standard the octets after octet 3 are only dumped.
    const Case cases[] = {
        {"speech, A-law",
         0x05,
         {0x04, 0x03, 0x80, 0x90, 0xA3},
         kText,
         {F("Coding standard      :", "CCITT standardized coding"), F("Info transf. capabil.:", "speech"),
          F("Transfer mode        :", "circuit Mode"), F("Info transf. rate    :", "64 kbit/s"),
          F("Layer identifier     :", "Layer 1 identifier"), F("User info L1 protocol:", "Rec. G.711 A-law")},
         {"Extension"}},
        {"V.110 with octets 5a to 5d, then layer 2",
         0x05,
         {0x04, 0x08, 0x88, 0x90, 0x21, 0x48, 0x32, 0x3B, 0xD1, 0xC2},
         kDetail,
         {F("Info transf. capabil.:", "unrestricted digital information"),
          F("User info L1 protocol:", "CCITT standardized rate adaption V.110/X.30"),
          F("Extension            :", "Octet extended"), F("Synch./Asynch.       :", "asynchronous"),
          F("Negotiation          :", "in-band negotiation not possible"),
          F("User Rate            :", "9.6 kbit/s Rec. V.6 and X.1"), F("Intermediate rate    :", "8 kbit/s"),
          F("NIC on Tx            :", "required to send data with network independent clock"),
          F("NIC on Rx            :", "cannot accept data with network independent clock"),
          F("Flow control on Tx   :", "not required to send data with flow control mechanism"),
          F("Flow control on Rx   :", "can accept data with flow control mechanism"),
          F("Spare                :", "Constant"), F("Number of stop bits  :", "1 bit"),
          F("Number of data bits  :", "8 bit"), F("Parity               :", "none"),
          F("Duplex mode          :", "full duplex"), F("Modem type           :", "V.21"),
          F("Layer identifier     :", "Layer 2 identifier"),
          F("User info L2 protocol:", "Rec. Q.921 (I.441)")}},
        {"V.120 octet 5b",
         0x05,
         {0x04, 0x05, 0x88, 0x90, 0x28, 0x08, 0xEA},
         kText,
         {F("Hdr/No Hdr           :", "rate adaption header included"),
          F("Multi frame support  :", "multiple frame establishment supported"),
          F("Mode                 :", "bit transparent mode of operation"),
          F("LLI negot.           :", "full protocol negotiation"),
          F("Assignor/Assignee    :", "message originator is \"default assignee\""),
          F("In/Outband negot.    :", "negotiation is done in-band using logical link zero")},
         {"Intermediate rate"}},
        {"intermediate rate 32 kbit/s, modem type reserved",
         0x05,
         {0x04, 0x07, 0x88, 0x90, 0x21, 0x48, 0x72, 0x3B, 0xC8},
         kText,
         {F("Intermediate rate    :", "32 kbit/s"), F("Modem type           :", "Reserved")}},
        {"layer 3 with the TR 9577 protocol octets",
         0x05,
         {0x04, 0x05, 0x88, 0x90, 0x6B, 0x0C, 0x8C},
         kText,
         {F("User info L3 protocol:", "ISO/IEC TR 9577 (Protocol identification in the network layer)"),
          F("Add.L3 protocol (MSB):", "see below"),
          F("Add.L3 protocol (LSB):", "InternetProtocol (RFC791) (ISO/IEC TR 9577)")}},
        {"coding standard not CCITT",
         0x05,
         {0x04, 0x03, 0xA8, 0x90, 0xA3},
         kText,
         {F("Coding standard      :", "reserved for other international standards"),
          F("Info transf. capabil.:"), "    Unknown coding standard:", "      90 A3 "},
         {"Transfer mode"}},
        {"low layer compatibility with 3a, optional layer 2 and layer 3",
         0x05,
         {0x7C, 0x06, 0x08, 0xC0, 0x90, 0x42, 0x81, 0xE6},
         kText,
         {F("Negotiation Indicator:", "out-band negotiation possible"),
          F("User info L2 protocol:", "CCITT Recommendation Q.921 (I.441)"),
          F("Opt. L2 protocol info:", "To be defined"),
          F("User info L3 protocol:", "CCITT Recommendation X.25, packet layer")}},
    };
    for (const Case& c : cases)
        Check(c);

    // Modem type 30 has a name and nothing more; 4 is national use.
    const Output v34 =
        DecodeWith(Message(0x05, {0x04, 0x07, 0x88, 0x90, 0x21, 0x48, 0x32, 0x3B, 0x5E}), kText);
    // The modem type is the low six bits of octet 5d: 0x5E is 0 1 011110, hence 30. Bit 7 is the
    // duplex mode and does not belong to the number.
    EXPECT_TRUE(v34.HasLine(F("Modem type           :", "V.34"))) << v34.Text();
    const Output national =
        DecodeWith(Message(0x05, {0x04, 0x07, 0x88, 0x90, 0x21, 0x48, 0x32, 0x3B, 0x44}), kText);
    // 0x44 is 0 1 000100, modem type 4. Compare the table row with 0xC8, type 8, which is shown as
    // Reserved: the unnamed types fall into different ranges.
    EXPECT_TRUE(national.HasLine(F("Modem type           :", "national use"))) << national.Text();
}

// What the diagnostics mean depends on the cause number, the low seven bits of octet 4. 0x96 is
// cause 22 and carries a whole called number element, 0xB9 is 57 with attributes, 0xE0 is 96 with
// element identifiers, 0xE1 is 97 with a message type, and 0xE6 is 102 with the timer digits. Each
// of these rows leads into a different branch of the decoder.
TEST(IeQ931, CauseAndItsDiagnostics) {
    // In the locking shift row 0x95 is 1001 0 101, a locking shift to codeset 5, so the 0x1A after
    // it is named as Charge Advice. The display element behind the cause must still be decoded
    // from codeset 0, which shows that a shift listed in the diagnostics does not act on the
    // message itself. The row that hides the diagnostics also passes through Check, so octets that
    // are not displayed must still count as consumed.
    const Case cases[] = {
        {"plain cause",
         0x45,
         {0x08, 0x02, 0x80, 0x90},
         kText,
         {F("Coding standard      :", "CCITT standardized coding"), F("Location             :", "user"),
          F("Cause val. class bits:", "normal event"), F("Cause value bits     :"),
          F("Cause number         :", "normal call clearing")},
         {"Diagnostics"}},
        {"recommendation octet",
         0x45,
         {0x08, 0x03, 0x00, 0x84, 0x91},
         kText,
         {F("Recommendation       :", "X.25"), F("Cause number         :", "user busy")}},
        {"national cause",
         0x45,
         {0x08, 0x02, 0xC3, 0xD9},
         kText,
         {F("Coding standard      :", "national standard"), F("Location             :", "transit network"),
          F("Cause number         :", "Called user not member of CUG")}},
        {"coding standard of the network",
         0x45,
         {0x08, 0x02, 0xE2, 0x90},
         kText,
         {F("Location             :"), "    Unknown coding standard:", "      90 "},
         {"Cause number"}},
        {"condition",
         0x45,
         {0x08, 0x03, 0x80, 0x81, 0x82},
         kDetail,
         {F("Diagnostics          :").substr(0, 26), F("Condition            :", "transient")}},
        {"a whole element: the new called number",
         0x45,
         {0x08, 0x07, 0x80, 0x96, 0x70, 0x03, 0x81, 0x34, 0x35},
         kDetail,
         {F("Cause number         :", "number changed"), F("Type     :", "Variable Length"),
          At(27, "Called party number"), N("Type of number       :", "unknown"),
          N("Number digit         :", "'4'"), At(35, "\"45\"")}},
        {"attributes",
         0x45,
         {0x08, 0x05, 0x80, 0xB9, 0x31, 0x08, 0x80},
         kDetail,
         {F("Attribute number     :", "1 - Information transfer capability"), F("Rejected attribute   :"),
          "        Info transf. capabil.:       unrestricted digital information",
          F("Available attribute  :"), "        Info transf. capabil.:       speech"}},
        {"element identifiers with a locking shift among them",
         0x45,
         {0x08, 0x06, 0x80, 0xE0, 0x04, 0x18, 0x95, 0x1A, 0x28, 0x01, 0x41},
         kDetail,
         {F("Cause number         :", "mandatory information element is missing"),
          At(27, "Bearer capability"), At(27, "Channel identification"), F("Type     :", "Single Octet"),
          F("Codeset  :", "for national use"), At(27, "Charge Advice"), F("Display information  :", "'A'")}},
        {"message type",
         0x45,
         {0x08, 0x03, 0x80, 0xE1, 0x05},
         kDetail,
         {F("Message              :", "SETUP")}},
        {"channel type",
         0x45,
         {0x08, 0x03, 0x80, 0xC2, 0x83},
         kDetail,
         {F("Channel type         :", "B-channel units")}},
        {"clearing cause",
         0x45,
         {0x08, 0x03, 0x80, 0xD6, 0x90},
         kDetail,
         {F("Clearing cause       :", "normal call clearing")}},
        {"timer",
         0x45,
         {0x08, 0x05, 0x80, 0xE6, 0x33, 0x30, 0x33},
         kDetail,
         {F("Cause number         :", "recovery on timer expiry"), F("Timer number         :", "'3'"),
          At(33, "\"303\"")}},
        {"diagnostics need the detail category",
         0x45,
         {0x08, 0x03, 0x80, 0x81, 0x82},
         kText,
         {F("Cause number         :", "unallocated (unassigned) number")},
         {"Diagnostics", "Condition"}},
        {"an empty cause shows nothing", 0x45, {0x08, 0x00}, kText, {"  IE       :       Cause"}, {"normal"}},
    };
    for (const Case& c : cases)
        Check(c);

    // The cause number stands on a line of its own, its label in the label
    // column.
    const Output bits = DecodeWith(Message(0x45, {0x08, 0x02, 0x80, 0x90}), kBits);
    // 0x90 is 1 001 0000: class 1 and value 0. The bit line shows just the low four bits, hence 0
    // here.
    EXPECT_TRUE(bits.HasLine("         ----0000    Cause value bits     : 0    ")) << bits.Text();
    // The number combines both parts, 1 * 16 + 0 = 16. No single octet line belongs to it, so the
    // offset, hex and bit columns stay blank: 9 + 8 + 4 = 21 blanks in front of the label.
    EXPECT_TRUE(bits.HasLine(At(21, "Cause number         : 16    normal call clearing"))) << bits.Text();

    // Cause 0 has no diagnostics: what follows is left over.
    const Output none = DecodeWith(Message(0x45, {0x08, 0x03, 0x80, 0x80, 0x55}), kDetail);
    // 0x80 leaves cause number 0 once bit 8 is removed, so the decoder ends after octet 4 and 0x55
    // remains unread. This raises the length error and is the reason the case stands outside the
    // table.
    EXPECT_TRUE(none.HasLine(kShorter)) << none.Text();
    EXPECT_TRUE(none.HasLine("  Nicht dekodierte Bytes:")) << none.Text();
}

// The same state octet reads differently by sender. The user side gives U states and the network
// side N states, with the direction and the swap option together deciding the side. A call
// reference of 0 turns the value into a state of the global interface instead, so 0x3D = 61
// becomes REST1.
TEST(IeQ931, CallStateByDirectionAndReference) {
    // The rows hold the message from the protocol discriminator on, because the call reference has
    // to vary and Message fixes it at 5. Value 0x16 = 22 appears for both sides: it is N22 from
    // the network but has no user counterpart, so there the line reports a value that is not
    // allowed.
    const struct {
        const char* name;
        Bytes l3;
        BYTE direction;
        DWORD swap;
        std::string line;
    } cases[] = {
        {"user state",
         {0x08, 0x01, 0x05, 0x7D, 0x14, 0x01, 0x0A},
         STRACE_DCH_TN,
         0,
         F("Call state value     :", "U10 - active")},
        {"network state",
         {0x08, 0x01, 0x05, 0x7D, 0x14, 0x01, 0x16},
         STRACE_DCH_NT,
         0,
         F("Call state value     :", "N22 - call abort")},
        {"swapped direction",
         {0x08, 0x01, 0x05, 0x7D, 0x14, 0x01, 0x0A},
         STRACE_DCH_TN,
         1,
         F("Call state value     :", "N10 - active")},
        {"user state that does not exist",
         {0x08, 0x01, 0x05, 0x7D, 0x14, 0x01, 0x16},
         STRACE_DCH_TN,
         0,
         F("Call state value     :", "<- Wert nicht erlaubt!")},
        {"global interface",
         {0x08, 0x01, 0x00, 0x7D, 0x14, 0x01, 0x3D},
         STRACE_DCH_TN,
         0,
         F("Global interface st. :", "REST1 - restart request")},
        {"global interface, undefined state",
         {0x08, 0x01, 0x00, 0x7D, 0x14, 0x01, 0x01},
         STRACE_DCH_TN,
         0,
         F("Global interface st. :", "<- Wert nicht erlaubt!")},
        {"other coding standard",
         {0x08, 0x01, 0x05, 0x7D, 0x14, 0x01, 0xC3},
         STRACE_DCH_TN,
         0,
         F("Call state value     :")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same link header as in Message; the layer 3 octets follow it directly.
        Bytes octets = {0x00, 0x81, 0x00, 0x02};
        octets.insert(octets.end(), c.l3.begin(), c.l3.end());
        DecodeOptions o;
        o.mask = kText;
        // With swap set, a frame recorded as STRACE_DCH_TN is read as coming from the other side:
        // 0x0A turns from U10 into N10.
        o.swap = c.swap;
        const Output out = Decode(Frame(octets, c.direction), o);
        EXPECT_TRUE(out.HasLine(c.line)) << out.Text();
    }
}

// Octet 3 steers what follows. 0x89 is 1 0 0 0 1 0 01: interface implied, basic access, exclusive,
// not the D-channel, B1, and the element is complete. 0xA9 differs in bit 6, primary rate, so the
// channel is given in later octets. 0xE9 also sets bit 7, and an interface identifier (0x82,
// closed by its bit 8) comes before the channel type.
TEST(IeQ931, ChannelIdentification) {
    // Bit 5 of the channel type octet chooses the form: 0x83 is 1 00 0 0011, a channel number
    // follows; 0x93 is 1 00 1 0011, a slot map follows. Each of the two rows also makes sure that
    // the other form is not shown.
    const Case cases[] = {
        {"basic interface",
         0x05,
         {0x18, 0x01, 0x89},
         kText,
         {F("Interface ident. pre.:", "interface implicitly identified"),
          F("Interface type       :", "basic interface"),
          F("Preferred/exclusive  :", "exclusive: only the indicated channel is acceptable"),
          F("D-channel indicator  :", "the channel identified is not the D-channel"),
          F("Info channel select. :", "B1 channel")}},
        {"primary rate, channel number",
         0x05,
         {0x18, 0x03, 0xA9, 0x83, 0x85},
         kText,
         {F("Info channel select. :", "as indicated in following octets"),
          F("Number / Map         :", "channel is indicated by the number in the following octet"),
          F("Channel type         :", "B-channel units"), F("Channel number       :")},
         {"Slot map"}},
        {"primary rate, slot map",
         0x05,
         {0x18, 0x06, 0xA9, 0x93, 0xFF, 0x00, 0x00, 0x01},
         kText,
         {F("Number / Map         :", "channel is indicated by the slot map (Map) in the following octet(s)"),
          F("Slot map             :")},
         {"Channel number"}},
        {"interface named explicitly",
         0x05,
         {0x18, 0x04, 0xE9, 0x82, 0x83, 0x85},
         kText,
         {F("Interface ident. pre.:",
            "interface explicitly identified in one or more octets beginning with octet 3.1"),
          F("Interface identifier :"), F("Channel type         :", "B-channel units")}},
    };
    for (const Case& c : cases)
        Check(c);
    const Output map = DecodeWith(Message(0x05, {0x18, 0x06, 0xA9, 0x93, 0xFF, 0x00, 0x00, 0x01}), kText);
    // The map 0xFF 0x00 0x00 0x01 has four octets and each gets its own line, including those that
    // are zero. HasLine would be satisfied by a single one, so the occurrences are counted here.
    EXPECT_EQ(map.Count("Slot map"), 4) << map.Text();
}

// The number elements share octet 3 but differ in what may follow it. In 0x21 bit 8 is clear, so
// the calling number goes on with 0xA3 = 1 01 000 11, restricted and provided by the network. The
// redirecting number has a further octet with the reason, 0x8F. The called number goes straight
// from octet 3 to the digits.
TEST(IeQ931, NumbersSubaddressesAndNetworks) {
    // In the network-specific facilities the first content octet is an inner length. With 0x03 it
    // covers 0xA1 0x31 0x32, shown as nested lines, and 0x05 is left as the facility. With 0x00 no
    // network is given and the next octet is already the facility. In the subaddress rows 0xA8 is
    // 1 010 1 000, user specified with an odd count; the odd/even bit has no meaning for NSAP.
    const Case cases[] = {
        {"calling number with presentation and screening",
         0x05,
         {0x6C, 0x05, 0x21, 0xA3, 0x31, 0x32, 0x33},
         kText,
         {F("Type of number       :", "national number"),
          F("Numbering plan ident.:", "ISDN/Telephony numbering plan (CCITT E.164/E.163)"),
          F("Presentation ident.  :", "presentation restricted"),
          F("Screening indicator  :", "network provided"), F("Number digit         :", "'1'"),
          At(33, "\"123\"")}},
        {"called number",
         0x05,
         {0x70, 0x04, 0xC9, 0x31, 0x32, 0x33},
         kDetail,
         {F("Extension            :", "Final octet"), F("Type of number       :", "subscriber number"),
          F("Numbering plan ident.:", "private numbering plan"), F("Spare                :", "Constant")},
         {"Presentation"}},
        {"redirecting number with the reason",
         0x05,
         {0x74, 0x05, 0x01, 0x03, 0x8F, 0x31, 0x32},
         kText,
         {F("Presentation ident.  :", "presentation allowed"),
          F("Screening indicator  :", "network provided"),
          F("Reason for diversion :", "Call forwarding unconditional"), At(33, "\"12\"")}},
        {"redirection number",
         0x05,
         {0x76, 0x03, 0x01, 0xA0, 0x35},
         kText,
         {F("Presentation ident.  :", "presentation restricted"), F("Number digit         :", "'5'")}},
        {"NSAP subaddress in IA5",
         0x05,
         {0x71, 0x04, 0x80, 0x50, 0x41, 0x42},
         kText,
         {F("Type of subaddress   :", "NSAP (X.213/ISO 8348 AD2)"),
          F("Odd/Even indicator   :", "this bit has no significance because of \"NSAP\" subaddress type"),
          F("Author. a. format id.:", "IA5 characters"), F("Subaddress           :"), At(33, "\"AB\"")}},
        {"user specified subaddress",
         0x05,
         {0x71, 0x03, 0xA8, 0x12, 0xC4},
         kText,
         {F("Type of subaddress   :", "user specified"),
          F("Odd/Even indicator   :", "odd number or address signals"), At(33, "\".\xC4\"")},
         {"Author"}},
        {"subaddress of another type",
         0x05,
         {0x71, 0x01, 0x90},
         kText,
         {F("Type of subaddress   :", "Reserved"), F("Odd/Even indicator   :", "coding unknown")}},
        {"transit network",
         0x05,
         {0x78, 0x04, 0xA1, 0x31, 0x32, 0x33},
         kText,
         {F("Type of network id.  :", "national network identification"),
          F("Network ident. plan  :", "Carrier Identification Code"), F("Netw. identification :", "'1'"),
          At(33, "\"123\"")}},
        {"network-specific facilities",
         0x05,
         {0x20, 0x05, 0x03, 0xA1, 0x31, 0x32, 0x05},
         kText,
         {F("Length of netw. id.  :"), N("Type of network id.  :", "national network identification"),
          N("Netw. identification :", "'1'"), At(35, "\"12\""), F("Netw.-spec. fac. spec:"),
          At(33, "\".\"")}},
        {"network-specific facilities without a network",
         0x05,
         {0x20, 0x02, 0x00, 0x07},
         kText,
         {F("Length of netw. id.  :"), F("Netw.-spec. fac. spec:")},
         {"Type of network"}},
    };
    for (const Case& c : cases)
        Check(c);

    // A called number whose octet 3 is extended: the fault is shown and the
    // next octet is the first digit.
    const Output called = DecodeWith(Message(0x05, {0x70, 0x03, 0x01, 0x31, 0x32}), kDetail);
    // 0x01 has bit 8 clear and so announces an octet 3a that a called number does not have.
    EXPECT_TRUE(called.HasLine(F("Extension            :", "<- Wert nicht erlaubt!"))) << called.Text();
    // Both digits must be present: had 0x31 been taken as octet 3a, the string would be just "2".
    EXPECT_TRUE(called.HasLine(At(33, "\"12\""))) << called.Text();
    // A redirection number whose octet 3 is final is flagged the same way.
    const Output redirection = DecodeWith(Message(0x05, {0x76, 0x03, 0x81, 0x80, 0x35}), kDetail);
    // 0x81 has bit 8 set although the presentation octet 0x80 comes next. The redirection row of
    // the table shows the accepted form, 0x01 followed by 0xA0.
    EXPECT_TRUE(redirection.HasLine(F("Extension            :", "<- Wert nicht erlaubt!")))
        << redirection.Text();
}

// Small elements, each sent in a message type of its own choosing. Where the coding standard is
// not the CCITT one, as in the progress row with 0xE1, the fields keep their lines but get no
// texts.
TEST(IeQ931, IndicatorsTextsAndTerminalElements) {
    // Date and time octets are plain binary, not BCD: 0x17 0x07 0x0E is year 23, month 7, day 14,
    // shown as 14.07.23. The seconds are optional and their field is left out with them. A
    // notification octet with bit 8 clear is followed by another one, and 0x83 (value 3) turns the
    // rest into a data structure. In a display text 0xE4 is expected as octet 0x81.
    const Case cases[] = {
        {"progress",
         0x03,
         {0x1E, 0x02, 0x81, 0x88},
         kText,
         {F("Location             :", "private network serving the local user"),
          F("Progress description :", "In-band information or appropriate pattern now available")}},
        {"progress of another coding standard",
         0x03,
         {0x1E, 0x02, 0xE1, 0x88},
         kText,
         {F("Location             :"), F("Progress description :")}},
        {"notification", 0x6E, {0x27, 0x01, 0xC4}, kText, {F("Notification descr.  :", "Other party added")}},
        {"notification reserved for ISO",
         0x6E,
         {0x27, 0x01, 0xA0},
         kText,
         {F("Notification descr.  :", "Reserved for ISO")}},
        {"two notification octets",
         0x6E,
         {0x27, 0x02, 0x00, 0x81},
         kText,
         {F("Notification descr.  :", "User suspended"), F("Notification descr.  :", "User resumed")}},
        {"BER notification data",
         0x6E,
         {0x27, 0x03, 0x83, 0xA1, 0x00},
         kText,
         {F("Notification descr.  :", "Discriminator for BER encoded notification extension"),
          F("Noti. data structure :")}},
        {"call identity",
         0x25,
         {0x10, 0x02, 0x41, 0x01},
         kText,
         {F("Call identity        :"), At(33, "\"A.\"")}},
        {"display",
         0x05,
         {0x28, 0x03, 0x41, 0x42, 0xE4},
         kText,
         {F("Display information  :", "'A'"), At(33, "\"AB\x81\"")}},
        {"keypad", 0x7B, {0x2C, 0x01, 0x23}, kText, {F("Keypad information   :", "'#'"), At(33, "\"#\"")}},
        {"date and time with seconds",
         0x07,
         {0x29, 0x06, 0x17, 0x07, 0x0E, 0x09, 0x05, 0x07},
         kText,
         {F("Year                 :"), F("Second               :"), At(27, "\"14.07.23, 09:05:07\"")}},
        {"date and time without seconds",
         0x07,
         {0x29, 0x05, 0x17, 0x07, 0x0E, 0x09, 0x05},
         kText,
         {F("Minute               :"), At(27, "\"14.07.23, 09:05\"")},
         {"Second"}},
        {"signal", 0x01, {0x34, 0x01, 0x41}, kText, {F("Signal value         :", "alerting on - pattern 1")}},
        {"signal not listed", 0x01, {0x34, 0x01, 0x09}, kText, {F("Signal value         :", "Reserved")}},
        {"switchhook", 0x7B, {0x36, 0x01, 0x01}, kText, {F("Switchhook value     :", "off-hook")}},
        {"feature activation in two octets",
         0x7B,
         {0x38, 0x02, 0x01, 0x82},
         kDetail,
         {F("Extension            :", "Octet extended"), F("Feature ident. number:")},
         {"Reserved"}},
        {"feature indication",
         0x7B,
         {0x39, 0x02, 0x85, 0x02},
         kText,
         {F("Feature ident. number:"),
          F("Status indicator     :", "Prompt: Feature prompt (waiting for user input)")}},
        {"restart indicator",
         0x46,
         {0x79, 0x01, 0x86},
         kText,
         {F("Class                :", "Single interface")}},
        {"escape for extension",
         0x05,
         {0x7F, 0x03, 0x81, 0xAA, 0xBB},
         kText,
         {F("IE identifier        :"), F("IE contents          :")}},
    };
    for (const Case& c : cases)
        Check(c);
}

// Octet 4 is read in the light of octet 3. 0x91 is 1 00 100 01: CCITT coding, first
// characteristics, protocol profile. 0x92 differs just in the presentation method, and the
// characteristic then gets no text. 0xD1 selects national coding, which gives 0x41 the meaning of
// Eurofile transfer.
TEST(IeQ931, HighLayerCompatibilityAndUserUser) {
    // 0x60 and 0x5E have bit 8 clear, so an extended octet follows; its names depend on which of
    // the two came before. For user-user data the discriminator decides how characters appear:
    // 0x07 comes out as octet 0x81 under IA5, but as BEL, with a dot in the string, under the
    // user's own protocol. The last row packs four elements of one octet each into one message to
    // reach four discriminator ranges.
    const Case cases[] = {
        {"telephony",
         0x05,
         {0x7D, 0x02, 0x91, 0x81},
         kText,
         {F("Interpretation       :", "First (primary only) high layer characteristics identification (in "
                                      "octet 4) to be used in the call"),
          F("Present. method      :", "high layer protocol profile (without specification of attributes)"),
          F("High layer char. id. :", "Telephony")}},
        {"videotelephony with its extended characteristics",
         0x05,
         {0x7D, 0x03, 0x91, 0x60, 0x81},
         kText,
         {F("High layer char. id. :", "Videotelephony (Recommendations F.720 and F.721)"),
          F("Ext.videoteleph.char.:", "Capability set of initial channel of H.221")}},
        {"maintenance with a basic characteristic",
         0x05,
         {0x7D, 0x03, 0x91, 0x5E, 0x84},
         kText,
         {F("High layer char. id. :", "Reserved for Maintenance"),
          F("Ext.videoteleph.char.:", "Facsimile Group 2/3 (Recommendation F.182)")}},
        {"national coding",
         0x05,
         {0x7D, 0x02, 0xD1, 0xC1},
         kText,
         {F("High layer char. id. :", "Eurofile transfer (ETS 300 383)")}},
        {"no profile: no texts",
         0x05,
         {0x7D, 0x02, 0x92, 0x81},
         kText,
         {F("Present. method      :", "Reserved"), F("High layer char. id. :")}},
        {"user-user in IA5",
         0x20,
         {0x7E, 0x04, 0x04, 0x48, 0x69, 0x07},
         kText,
         {F("Protocol discr.      :", "IA5 characters"), F("User information     :", "'H'"),
          F("User information     :", "'\x81'"), At(33, "\"Hi\x81\"")}},
        {"user-user of the user's own protocol",
         0x20,
         {0x7E, 0x03, 0x00, 0x41, 0x07},
         kText,
         {F("Protocol discr.      :", "User-specific protocol"), F("User information     :", "BEL"),
          At(33, "\"A.\"")}},
        {"user-user discriminator ranges",
         0x20,
         {0x7E, 0x01, 0x44, 0x7E, 0x01, 0x4A, 0x7E, 0x01, 0x10, 0x7E, 0x01, 0xFF},
         kText,
         {F("Protocol discr.      :", "national use"), F("Protocol discr.      :", "reserved for ETSI use"),
          F("Protocol discr.      :",
            "reserved for other network layer or layer 3 protocols, including Recommendation X.25"),
          F("Protocol discr.      :", "Reserved")}},
    };
    for (const Case& c : cases)
        Check(c);
}

// 0x9D is 1001 1 101 and 0x9E is 1001 1 110: non-locking shifts to codesets 5 and 6, after which
// 0x1A means Charge Advice. Bit 8 of the period octet tells whether a multiplier follows. 0x09 has
// it clear, so 0x8A is the multiplier 10; 0x85 has it set, so the units come next and no
// multiplier line may appear.
TEST(IeQ931, ChargeAdviceInTheNationalCodesets) {
    // Non-locking shift to codeset 5, charge on duration every second times
    // 10, then three octets of charging units, least significant first.
    const Case cases[] = {
        {"period and multiplier",
         0x7B,
         {0x9D, 0x1A, 0x06, 0x41, 0x09, 0x8A, 0x01, 0x02, 0x03},
         kText,
         {"  IE       :       Charge Advice", F("Coding standard      :", "national standard"),
          F("Type of charging     :", "Charge on duration"), F("Charging period      :", "1 s"),
          F("Charg.period multipl.:"), F("No. of charging units:")}},
        {"period in seconds, codeset 6",
         0x7B,
         {0x9E, 0x1A, 0x03, 0x44, 0x85, 0x07},
         kText,
         {F("Type of charging     :", "Total charge"), F("Charging period      :", "in s"),
          F("No. of charging units:")},
         {"multipl."}},
    };
    for (const Case& c : cases)
        Check(c);
    // A fourth unit octet is not part of the number.
    const Output out = DecodeWith(Message(0x7B, {0x9D, 0x1A, 0x07, 0x41, 0x09, 0x8A, 0x01, 0x02, 0x03, 0x04}),
                                  kBits | DCAT_TEXT);
    // Least significant octet first: 1 + 2 * 256 + 3 * 65536 = 197121. The line carries the
    // columns of the last octet used, 0x03. Its offset is 16: eight octets up to the message type,
    // the shift at 8, the element at 9, its length at 10 and the units from 14.
    EXPECT_TRUE(out.HasLine("  016 03 00000011    No. of charging units: 197121")) << out.Text();
    EXPECT_TRUE(out.HasLine(kShorter)) << out.Text();
    // The leading line feed ties the match to the start of a line. Offset 17 is the surplus 0x04,
    // which must be listed by itself rather than added to the units.
    EXPECT_TRUE(out.Contains("\n  017 04 00000100 ")) << out.Text();
}

// A missing octet must end only the decoder of its own element. The following element is then
// found through the declared length, not through the position where the decoder stopped.
TEST(IeQ931, ElementsThatEndEarlyStopTheirDecoderOnly) {
    // Each element lacks an octet that its coding requires; the element
    // after it is decoded all the same.
    const Bytes next = {0x18, 0x01, 0x89};
    // Each element declares the length it really has, but its coding calls for more. Either a
    // mandatory octet is absent or the last one has bit 8 clear, as with 0x10 in {0x80, 0x10}. The
    // decoded line comes from the last octet present, showing that nothing before the gap is lost.
    const struct {
        const char* name;
        Bytes element;
        std::string decoded;
    } cases[] = {
        {"bearer capability without octet 4", {0x04, 0x01, 0x80}, F("Info transf. capabil.:", "speech")},
        {"octet 4 extended without 4a", {0x04, 0x02, 0x80, 0x10}, F("Info transf. rate    :", "64 kbit/s")},
        {"layer 1 extended without 5a",
         {0x04, 0x03, 0x80, 0x90, 0x21},
         F("User info L1 protocol:", "CCITT standardized rate adaption V.110/X.30")},
        {"cause without octet 4", {0x08, 0x01, 0x80}, F("Location             :", "user")},
        {"progress without its description",
         {0x1E, 0x01, 0x81},
         F("Location             :", "private network serving the local user")},
        {"calling number extended without 3a",
         {0x6C, 0x01, 0x21},
         F("Type of number       :", "national number")},
        {"segmented message without its type",
         {0x00, 0x01, 0x81},
         F("First segment ind.   :", "first segment of segmented message")},
        {"high layer compatibility without octet 4",
         {0x7D, 0x01, 0x91},
         F("Present. method      :", "high layer protocol profile (without specification of attributes)")},
        {"feature indication without its status", {0x39, 0x01, 0x85}, F("Feature ident. number:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes elements = c.element;
        elements.insert(elements.end(), next.begin(), next.end());
        const Output out = DecodeWith(Message(0x05, elements), kText);
        EXPECT_TRUE(out.HasLine(c.decoded)) << out.Text();
        EXPECT_TRUE(out.HasLine(kLonger)) << out.Text();
        // Taken from the channel identification placed behind the short element: 0x89 ends in 01,
        // the B1 channel. If the decoder had read past its element, these octets would have been
        // used up.
        EXPECT_TRUE(out.HasLine(F("Info channel select. :", "B1 channel"))) << out.Text();
        // The two length errors exclude each other: an element that ended early has nothing left
        // over.
        EXPECT_FALSE(out.Contains("k\xFCrzer")) << out.Text();
    }

    // An element longer than the frame is cut; its decoder sees only what is
    // there.
    const Output cut = DecodeWith(Message(0x05, {0x04, 0x07, 0x80, 0x90}), kText);
    // The length octet says 7 but the frame ends after two, which gives an error of its own.
    EXPECT_TRUE(cut.HasLine("Fehler: Angegebene L\xE4nge des Informationselementes ist zu lang!"))
        << cut.Text();
    EXPECT_TRUE(cut.HasLine(F("Info transf. rate    :", "64 kbit/s"))) << cut.Text();
    // After the cut the length counts as 2, and 0x80 0x90 are complete octets 3 and 4. The decoder
    // therefore never asks for more, and the error for content beyond the length must not appear
    // as well.
    EXPECT_FALSE(cut.Contains("l\xE4nger")) << cut.Text();

    // Octets that no coding describes after layer 1 of a G.711 bearer are
    // left over for the walk.
    const Output rest = DecodeWith(Message(0x05, {0x04, 0x05, 0x80, 0x90, 0x23, 0x08, 0x55}), kDetail);
    EXPECT_TRUE(rest.HasLine(kShorter)) << rest.Text();
    EXPECT_TRUE(rest.HasLine("  Nicht dekodierte Bytes:")) << rest.Text();
    // Only 0x55 is left over. 0x23 has bit 8 clear, so 0x08 still belongs to its octet group and
    // is consumed, although it is no rate octet for G.711.
    EXPECT_TRUE(rest.HasLine("    55 ")) << rest.Text();
}

// The protocol discriminator 0x0C in place of the default 0x08 selects CorNet-T. The octets are
// mostly those of the Q.931 rows above, so the differences in the output come from the protocol
// alone.
TEST(IeQ931, CornetDifferences) {
    // Date/time is not decoded; signals and features have no names.
    const Output date = DecodeWith(Message(0x07, {0x29, 0x05, 0x17, 0x07, 0x0E, 0x09, 0x05}, 0x0C), kDetail);
    EXPECT_TRUE(date.HasLine("  IE       :       Date/Time")) << date.Text();
    // The element keeps its name, while its content is treated like that of an unknown one. The
    // octets are the ones that give 14.07.23, 09:05 under Q.931.
    EXPECT_TRUE(date.HasLine("  Inhalt des unbekannten Informationselementes:")) << date.Text();
    EXPECT_FALSE(date.Contains("Year")) << date.Text();

    const Output signal = DecodeWith(Message(0x01, {0x34, 0x01, 0x00}, 0x0C), kText);
    EXPECT_TRUE(signal.HasLine(F("Signal value         :", "Reserved"))) << signal.Text();
    // Signal value 0 is the dial tone in Q.931; under CorNet-T the Q.931 name must not be
    // borrowed.
    EXPECT_FALSE(signal.Contains("dial tone")) << signal.Text();

    const Output feature = DecodeWith(Message(0x7B, {0x38, 0x02, 0x01, 0x82}, 0x0C), kText);
    // The same feature octets 0x01 0x82 are expected without "Reserved" in the Q.931 table, so
    // this line marks the difference between the protocols.
    EXPECT_TRUE(feature.HasLine(At(27, "Reserved"))) << feature.Text();

    // The elements shared with Q.931 are decoded alike.
    const Output bearer = DecodeWith(Message(0x05, {0x04, 0x03, 0x80, 0x90, 0xA3}, 0x0C), kText);
    EXPECT_TRUE(bearer.HasLine(F("User info L1 protocol:", "Rec. G.711 A-law"))) << bearer.Text();
}

// The element's length, 2, covers just 0x81 and 0x05: first segment with one more to come, and the
// type of the segmented message, SETUP. What follows is a piece of that message, and it may break
// off in the middle of an element.
TEST(IeQ931, SegmentedMessageElement) {
    const Record segment = Message(0x60, {0x00, 0x02, 0x81, 0x05, 0x04, 0x03, 0x80, 0x90, 0xA3});
    const Output out = DecodeWith(segment, kText);
    // The two plain texts are wrapped in std::string so that the list has a single element type;
    // mixed with the results of F, bare literals would keep the loop from compiling.
    for (const std::string& line :
         {F("First segment ind.   :", "first segment of segmented message"), F("Num. of seg. remain  :"),
          F("Segm. message type   :", "SETUP"), std::string("  Segmented message data:"),
          std::string("    04 03 80 90 A3 ")})
        EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
    // The payload is not walked as elements.
    EXPECT_FALSE(out.Contains("Bearer capability")) << out.Text();
    EXPECT_EQ(out.segmentFlag, 1u);
    // The list row follows the same rule: the segmented message element is shown with its
    // identifier and length, and the payload behind it is left out.
    EXPECT_EQ(FillRow(segment).Text(kColElements), "Segmented message: 00 02 81 05");

    // Escape as the segmented type names its national type.
    const Output escape = DecodeWith(Message(0x60, {0x00, 0x03, 0x01, 0x00, 0x64}), kText);
    // 0x01 has bit 8 clear, so this is a later segment. Type 0x00 is the escape, and the real
    // type, 0x64, stands in the octet after it.
    EXPECT_TRUE(escape.HasLine(F("Segm. message type   :", "ESCAPE"))) << escape.Text();
    EXPECT_TRUE(escape.HasLine(F("Nat. segm. msg. type :", "REGISTER"))) << escape.Text();

    // Only a SEGMENT message is a segment.
    EXPECT_EQ(DecodeWith(Message(0x62, {0x00, 0x02, 0x81, 0x05}), kText).segmentFlag, 0u);
    EXPECT_EQ(DecodeWith(Message(0x60, {0x04, 0x01, 0x80}), kText).segmentFlag, 0u);
}

} // namespace ie_q931_test
