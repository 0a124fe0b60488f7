// Contents of 1TR6 information elements (codesets 0 and 6), decoded through
// the library's decode export.
#include "decoder_harness.h"

using namespace dectest;

namespace {

// A 1TR6 N1 message with call reference 5 in an I frame.
Record Message(BYTE type, const Bytes& elements, BYTE direction = STRACE_DCH_NT) {
    Bytes octets = {0x00, 0x81, 0x00, 0x02, 0x41, 0x01, 0x05, type};
    octets.insert(octets.end(), elements.begin(), elements.end());
    return Frame(octets, direction);
}

// The layer 3 and element categories without the header or hex output, so the expected lines hold
// only the decoded text.
const DWORD kText = DCAT_TEXT | DCAT_L3 | DCAT_IE;
const DWORD kDetail = kText | DCAT_IE_HEX;

// Builds a field line: four spaces, the label, six spaces, then one space and the meaning if there
// is one. Without a meaning the six spaces stay at the end of the line, so they are part of what
// is looked for.
std::string F(const std::string& label, const std::string& meaning = "") {
    return "    " + label + "      " + (meaning.empty() ? "" : " " + meaning);
}
// For lines that have text but no label. Column 33 is where the meaning starts after a label of 22
// characters, as 4 + 22 + 6 + 1 = 33; the collected digit and character strings stand there.
std::string At(int column, const std::string& text) {
    return std::string(column, ' ') + text;
}

// One message and what its output must and must not contain. The last two members have defaults,
// so a case names them only when it needs forbidden text or the other direction; to set the
// direction, it must also give the absent list, if only as {}.
struct Case {
    const char* name;
    BYTE type;
    Bytes elements;
    DWORD mask;
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};
    BYTE direction = STRACE_DCH_NT;
};

// Runs one case. The lines are looked up one by one, so their order and any further lines in the
// output are not checked. A mismatch does not end the case, and the trace names it in each
// failure.
void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    DecodeOptions o;
    o.mask = c.mask;
    const Output out = Decode(Message(c.type, c.elements, c.direction), o);
    EXPECT_EQ(out.result, 0u);
    for (const std::string& line : c.lines)
        EXPECT_TRUE(out.HasLine(line)) << "missing: [" << line << "]\n" << out.Text();
    for (const std::string& part : c.absent)
        EXPECT_FALSE(out.Contains(part)) << "present: [" << part << "]\n" << out.Text();
    // No case run through here may produce an error line. Elements that end early do produce one,
    // so they are tested separately at the end.
    EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
}

} // namespace

TEST(Ie1tr6, CodesetZeroElements) {
    // The direction matters for causes: 0xB5 sent as STRACE_DCH_TN must read "Reserved" and not
    // name a destination, while 0xBE has a meaning that way. In the channel cases, 0x89 names the
    // B1 channel directly, so no channel number may appear, whereas 0xA9 refers to the number that
    // follows. In the user-user case the octet 0x0D is listed as CR but becomes a dot in the
    // collected string, giving "A.".
    const Case cases[] = {
        {"empty cause is normal call clearing", 0x45, {0x08, 0x00}, kText, {At(27, "normal call clearing")}},
        {"cause to the user with its location",
         0x45,
         {0x08, 0x02, 0xBB, 0xC4},
         kText,
         {F("Cause number         :", "User busy"), F("Coding standard      :", "national standard"),
          F("Location             :", "public network")}},
        {"cause known only towards the user",
         0x45,
         {0x08, 0x01, 0xB5},
         kText,
         {F("Cause number         :", "Reserved")},
         {"Destination"},
         STRACE_DCH_TN},
        {"cause towards the network",
         0x45,
         {0x08, 0x01, 0xBE},
         kText,
         {F("Cause number         :", "Call rejected")},
         {},
         STRACE_DCH_TN},
        {"destination address",
         0x05,
         {0x70, 0x04, 0x81, 0x31, 0x32, 0x33},
         kText,
         {"  IE       :       Destination address", F("Type of address      :", "unknown"),
          F("Numbering plan ident.:", "ISDN numbering plan (Rec. E.164)"), F("Number digit         :", "'1'"),
          At(33, "\"123\"")}},
        {"origination address",
         0x05,
         {0x6C, 0x02, 0xA1, 0x35},
         kText,
         {F("Type of address      :", "national number"), F("Number digit         :", "'5'")}},
        {"call identity", 0x25, {0x10, 0x01, 0x05}, kText, {F("Call identity        :")}},
        {"channel on the basic interface",
         0x05,
         {0x18, 0x01, 0x89},
         kText,
         {F("not used Bitst.:"),
          F("Preferred/exclusive  :", "exclusive: only the indicated channel is acceptable"),
          F("Info channel select. :", "B1 channel")},
         {"Channel number"}},
        {"channel by number",
         0x05,
         {0x18, 0x03, 0xA9, 0x00, 0x05},
         kText,
         {F("Info channel select. :", "see channel number"), F("Channel number       :")}},
        {"display",
         0x05,
         {0x28, 0x02, 0x41, 0x42},
         kText,
         {F("Display information  :", "'A'"), At(33, "\"AB\"")}},
        {"user-user",
         0x20,
         {0x7E, 0x02, 0x41, 0x0D},
         kText,
         {F("User information     :", "'A'"), F("User information     :", "CR"), At(33, "\"A.\"")}},
    };
    for (const Case& c : cases)
        Check(c);

    // In Q.931 an empty cause shows nothing.
    DecodeOptions o;
    o.mask = kText;
    // The octets match those of the first case above except for the discriminator, 0x08 in place
    // of 0x41. The difference in output can therefore come only from the protocol.
    Bytes q931 = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x45, 0x08, 0x00};
    EXPECT_FALSE(Decode(Frame(q931), o).Contains("normal call clearing"));
}

TEST(Ie1tr6, NetworkSpecificFacilities) {
    // After the element's length and a zero octet come the facility code, the service and the
    // additional information; what follows depends on the code. In the first case 0x12, 0x01 and
    // 0x02 are these three, and 0x31 and 0x32 are the two EAZ digits. With code 0x15 the next
    // octet, 0x34, is shown as the index '4' and also opens the string "45". In the last case,
    // substr(0, 26) keeps the four spaces and the 22 characters of the label and drops the six
    // spaces that F adds.
    const Case cases[] = {
        {"one-sided change of service with the terminals' numbers",
         0x60,
         {0x20, 0x06, 0x00, 0x12, 0x01, 0x02, 0x31, 0x32},
         kText,
         {F("Facility code        :", "One-sided service and/or TE alternation"),
          F("Service              :", "Phone"), F("Additional inform.   :", "analogue phone"),
          F("EAZ of the init. side :", "'1'"), F("EAZ of the con. side:", "'2'")}},
        {"closed user group",
         0x60,
         {0x20, 0x06, 0x00, 0x15, 0x00, 0x00, 0x34, 0x35},
         kText,
         {F("Facility code        :", "Closed user group"),
          F("Service              :", "\"This supplementary service is valid for all services\" or \"details "
                                      "of service is not  relevant\""),
          F("Additional inform.   :", "Not relevant with this Facility code"),
          F("CUG-Index            :", "'4'"), At(33, "\"45\"")}},
        {"closure",
         0x60,
         {0x20, 0x05, 0x00, 0x01, 0x00, 0x00, 0x03},
         kText,
         {F("Kind of closure       :", "Block against all departing long-distance call")}},
        {"call forwarding to an address",
         0x60,
         {0x20, 0x07, 0x00, 0x02, 0x01, 0x00, 0x81, 0x37, 0x38},
         kText,
         {F("Facility code        :", "Call forwarding I"), F("Type of address      :", "unknown"),
          At(33, "\"78\"")}},
        {"change of service to asynchronous data transfer",
         0x60,
         {0x20, 0x04, 0x00, 0x13, 0x07, 0xC5},
         kDetail,
         {F("Additional inform.   :").substr(0, 26),
          F("Mode of transfer  :", "Asynchronous transfer with bit rate adaptation in accordance with CCITT"),
          F("User info L1 protocol:", "V.110, X.30 (ECMA 102)"), F("Number of data bits  :", "8 bit"),
          F("Number of stop bits  :", "1 bit"), F("Parity               :", "none"),
          F("User Rate            :", "9600 bit/s")}},
    };
    for (const Case& c : cases)
        Check(c);
}

// Each case opens with the shift, so the identifiers after it belong to codeset 6: 0x08 is the
// transmission attributes here, but the cause in codeset 0. In that element each octet gives a
// flag and an attribute: 0x01 is an indication of one satellite link, and 0x82, with the top bit
// set, a request with two. The active facilities also give one line per octet. An element 0x06 of
// length 0 is valid and states that no service is active.
TEST(Ie1tr6, CodesetSixElements) {
    // 0x96: locking shift to codeset 6.
    const Case cases[] = {
        {"telephony service",
         0x05,
         {0x96, 0x01, 0x02, 0x01, 0x03},
         kText,
         {"  IE       :       Service indicator", F("Service              :", "Phone"),
          F("Additional inform.   :", "ISDN-Phone 7 kHz")}},
        {"service with one additional text",
         0x05,
         {0x96, 0x01, 0x02, 0x04, 0x00},
         kText,
         {F("Service              :", "Telefax Group 4"), F("Additional inform.   :", "Telefax Group 4")}},
        {"unknown service",
         0x05,
         {0x96, 0x01, 0x02, 0x0B, 0x00},
         kText,
         {F("Service              :", "Reserved"), F("Additional inform.   :", "coding unknown")}},
        {"data transfer, allocated range",
         0x05,
         {0x96, 0x01, 0x02, 0x07, 0x40},
         kText,
         {F("Service              :", "Data transfer 64 kbit/s"),
          F("Additional inform.   :", "reserved (allocation through ZVEI)")}},
        {"data transfer, synchronous rate adaption",
         0x05,
         {0x96, 0x01, 0x02, 0x07, 0xA9},
         kText,
         {F("Mode of transfer  :", "Synchronous transfer with bit rate adaptation in accordance with CCITT"),
          F("User info L1 protocol:", "V.110, X.30 (ECMA 102)"), F("User Rate            :", "56000 bit/s")},
         {"Additional"}},
        {"charging",
         0x6D,
         {0x96, 0x02, 0x03, 0x01, 0x31, 0x32},
         kText,
         {F("Kind of charge information    :", "Number of summed up charging information"),
          F("charge digit       :", "'1'"), At(33, "\"12\"")}},
        {"date and time",
         0x07,
         {0x96, 0x03, 0x03, 0x31, 0x32, 0x2E},
         kText,
         {F("Date/Time IA5 Char.  :", "'1'"), At(27, "\"12.\"")}},
        {"facility select",
         0x64,
         {0x96, 0x05, 0x02, 0x02, 0x01},
         kText,
         {F("Facility code        :", "Call forwarding I"), F("Service              :", "Phone")}},
        {"no facility active",
         0x63,
         {0x96, 0x06, 0x00},
         kText,
         {At(27, "No supplementary service activated and/or arranged")}},
        {"facilities active",
         0x63,
         {0x96, 0x06, 0x02, 0x02, 0x17},
         kText,
         {F("Activated Supplementary Service     :", "call forwarding I activates"),
          F("Activated Supplementary Service     :",
            "Telephone number identification of malicious calls arranged")}},
        {"state of the called user",
         0x01,
         {0x96, 0x07, 0x01, 0x02},
         kText,
         {F("State                :", "user is called")}},
        {"transmission attributes",
         0x07,
         {0x96, 0x08, 0x02, 0x01, 0x82},
         kText,
         {F("Flag                 :", "indication"), F("Attributes           :", "contains a satellite link"),
          F("Flag                 :", "request"),
          F("Attributes           :", "contains two satellite links")}},
    };
    for (const Case& c : cases)
        Check(c);
}

// An element that stops before an expected octet must still show the fields read up to that point,
// followed by the error line.
TEST(Ie1tr6, ElementsThatEndEarly) {
    // A smaller table than Case, because Check rejects output containing "Fehler", which each of
    // these inputs must produce. The length octets match the content present, so it is the fields
    // inside that are incomplete: 0xA9, for example, calls for a channel number, but the element
    // ends after the 0x00.
    const struct {
        const char* name;
        Bytes elements;
        std::string decoded;
    } cases[] = {
        {"service without its additional octet",
         {0x96, 0x01, 0x01, 0x01},
         F("Service              :", "Phone")},
        {"facilities without a service",
         {0x20, 0x02, 0x00, 0x12},
         F("Facility code        :", "One-sided service and/or TE alternation")},
        {"channel number missing", {0x18, 0x02, 0xA9, 0x00}, F("not used Bitst.:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeOptions o;
        o.mask = kText;
        // The message type stays 0x05 for all the cases, including the facility element that the
        // earlier test sends in type 0x60.
        const Output out = Decode(Message(0x05, c.elements), o);
        EXPECT_TRUE(out.HasLine(c.decoded)) << out.Text();
        // The same message serves all three elements, whichever field is missing. The \xE4 is a
        // one-byte a-umlaut, as the output is not UTF-8.
        EXPECT_TRUE(out.HasLine(
            "Fehler: Inhalt des Informationselementes ist l\xE4nger als die angegebene L\xE4nge!"))
            << out.Text();
    }
}
