// V5 frames: envelope-function and data-link addresses, the layer-3
// address of each protocol, message names, information element contents,
// table rows, and frames cut at every length.
#include "tester_records_support.h"

using namespace dectest;

namespace {

constexpr BYTE kUi = 0x03;

// Splits the address over two octets: the upper bits go in the first above two low bits left at
// zero, the lower seven in the second above a set bit 0. For 8176 this gives 63 << 2 = 0xFC and
// (0x70 << 1) | 1 = 0xE1. The first octet has room for six bits, so the largest address is 8191.
Bytes Address(WORD ef) {
    return {static_cast<BYTE>((ef >> 7) << 2), static_cast<BYTE>(((ef & 0x7F) << 1) | 1)};
}

// A V5 frame: envelope-function address, data-link address, UI control
// field, then the layer-3 octets.
Record V5(WORD ef, const Bytes& l3, WORD dl = 0, BYTE type = STRACE_DCH_TN) {
    // The data-link address repeats the envelope address unless `dl` is given. Zero means "the
    // same", so this function cannot build a data-link address of 0 beside a different envelope
    // address.
    Bytes octets = Address(ef);
    const Bytes dlOctets = Address(dl ? dl : ef);
    octets.insert(octets.end(), dlOctets.begin(), dlOctets.end());
    octets.push_back(kUi);
    octets.insert(octets.end(), l3.begin(), l3.end());
    return Frame(octets, type);
}

// Protocol 1 selects the V5 decoding; the tests pass the same 1 to FillRowGuarded for the table
// rows. `extra` adds categories, such as hex or bit output, to the plain text ones.
DecodeOptions V5Text(DWORD extra = 0) {
    DecodeOptions o;
    o.mask = DCAT_TEXT | DCAT_L2 | DCAT_L3 | DCAT_IE | extra;
    o.protocol = 1;
    return o;
}

// V5 table columns.
enum : DWORD {
    // Column numbers of the V5 table layout. Column 10 is not used by these tests, which is why
    // the values jump from 9 to 11.
    kV5Ef = 5,
    kV5Protocol = 6,
    kV5Sapi = 7,
    kV5Tei = 8,
    kV5Type = 9,
    kV5Pd = 11,
    kV5Address = 12
};
enum : DWORD { kV5Message = 13, kV5Elements = 14 };

} // namespace

TEST(V5, EnvelopeFunctionSelectsTheProtocol) {
    // The same two octets behind the discriminator 0x48 are read differently under each envelope
    // address. 8179 takes 0x01 0x02 as one number, 258; 8178 takes 0x80 0x07 as reference 7 with
    // the top bit naming the AN as creator; 8177 takes 0x00 0x0D as port 6, with the bits placed
    // as in Address().
    const struct {
        WORD ef;
        Bytes l3;
        const char* efText;
        const char* shortName;
        const char* address; // address line meaning
        const char* cell;    // layer-3 address cell
        const char* message;
    } cases[] = {
        {8176, {0x48, 0x01, 0x05, 0x02}, "PSTN signalling", "PSTN", "PSTN user port", "Port:    5", "SIGNAL"},
        {8177,
         {0x48, 0xFC, 0xE3, 0x12},
         "Control protocol",
         "Control",
         "Common control function address",
         "Port: 8177",
         "COMMON CONTROL"},
        {8177,
         {0x48, 0x00, 0x0D, 0x10},
         "Control protocol",
         "Control",
         "ISDN user port",
         "Port:    6",
         "PORT CONTROL"},
        {8178,
         {0x48, 0x80, 0x07, 0x20},
         "BCC protocol",
         "BCC",
         "Reference number of BCC process",
         "RefNo:    7 AN created process",
         "ALLOCATION"},
        {8179,
         {0x48, 0x01, 0x02, 0x19},
         "Protection protocol",
         "Protection",
         "Logical C-channel identification",
         "LogChId:  258",
         "SWITCH-OVER COM"},
        {8180,
         {0x48, 0x00, 0x07, 0x31},
         "Link control protocol",
         "Link control",
         "Link identifier",
         "Link:    7",
         "LINK CONTROL ACK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.efText);
        const Record rec = V5(c.ef, c.l3);
        const Output out = DecodeGuarded(rec, V5Text());
        EXPECT_EQ(out.result, 0u);
        EXPECT_TRUE(out.HasLine("--- Layer 2 Envelope Function ---"));
        EXPECT_EQ(After(out, "EFaddress:"), std::to_string(c.ef) + "  " + c.efText);
        // Both addresses are equal here, so the data-link line repeats the envelope line and no
        // error about different addresses is due.
        EXPECT_EQ(After(out, "DLaddress:"), std::to_string(c.ef) + "  " + c.efText);
        EXPECT_EQ(After(out, "PD       :"), "V5 messages");
        // Searched for instead of compared, because this line holds more than the meaning, for
        // instance the number itself.
        EXPECT_NE(After(out, "Address  :").find(c.address), std::string::npos) << out.Text();
        EXPECT_EQ(After(out, "Message  :"), c.message);

        const Row row = FillRowGuarded(rec, 1);
        EXPECT_EQ(row.result, 0u);
        // The cell is five characters wide with the number at the right, so four-digit addresses
        // get one blank in front.
        EXPECT_EQ(row.Text(kV5Ef), (c.ef < 10000 ? " " : "") + std::to_string(c.ef));
        EXPECT_EQ(row.Text(kV5Protocol), c.shortName);
        // These protocols have no SAPI and no TEI, and the row must have no cell in those columns
        // at all, not an empty one.
        EXPECT_EQ(row.At(kV5Sapi), nullptr);
        EXPECT_EQ(row.At(kV5Tei), nullptr);
        EXPECT_EQ(row.Text(kV5Type), "UI");
        EXPECT_EQ(row.Text(kV5Pd), "V5");
        EXPECT_EQ(row.Text(kV5Address), c.cell);
        EXPECT_EQ(row.Text(kV5Message), c.message);
    }
}

TEST(V5, DataLinkAddressDifferentFromEnvelope) {
    // The envelope address is 8178 and the data-link address 8179. The octets 0x00 0x07 would be
    // channel 7 for the protection protocol, so the "Source ID" line below shows which address was
    // followed.
    const Output out = DecodeGuarded(V5(8178, {0x48, 0x00, 0x07, 0x20}, 8179, STRACE_DCH_NT), V5Text());
    EXPECT_EQ(After(out, "EFaddress:"), "8178  BCC protocol");
    EXPECT_EQ(After(out, "DLaddress:"), "8179  Protection protocol");
    EXPECT_TRUE(out.HasLine("  Error: Different DL and EF Address!"));
    EXPECT_TRUE(out.HasLine("  EF Address is used for further decoding!"));
    // The BCC address of the envelope-function address is decoded.
    EXPECT_EQ(After(out, "Source ID:"), "LE created process");
    // Address() leaves the C/R bit clear, and on a record of the network side that means a
    // response.
    EXPECT_EQ(After(out, "C/R      :"), "Response (Net -> User)");
}

TEST(V5, IsdnUserPortCarriesLapdAndQ931) {
    // An envelope address in the user port range is followed by an ordinary LAPD frame, not by a
    // second V5 address. The octets are therefore put together here and not by V5(): SAPI and TEI
    // 0, an I-frame control field, then a Q.931 SETUP.
    Bytes octets = Address(100);
    const Bytes lapd = {0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05};
    octets.insert(octets.end(), lapd.begin(), lapd.end());
    const Record rec = Frame(octets);
    const Output out = DecodeGuarded(rec, V5Text());
    EXPECT_EQ(out.result, 0u);
    EXPECT_EQ(After(out, "EFaddress:"), "100   ISDN user port");
    EXPECT_EQ(After(out, "SAPI     :"), "Call control procedures");
    EXPECT_EQ(After(out, "Message  :"), "SETUP");
    const Row row = FillRowGuarded(rec, 1);
    EXPECT_EQ(row.Text(kV5Ef), "  100");
    EXPECT_EQ(row.Text(kV5Protocol), "ISDN");
    EXPECT_EQ(row.Text(kV5Sapi), "Call ctrl.");
    EXPECT_EQ(row.Text(kV5Pd), "Q.931");
    // The blank after "Abs." belongs to the cell text.
    EXPECT_EQ(row.Text(kV5Address), "CR:    5 Abs. ");
    EXPECT_EQ(row.Text(kV5Message), "SETUP");
}

TEST(V5, ReservedAddressAndUnknownDiscriminator) {
    // The address 8185 has no protocol, so the two address octets cannot be interpreted. 0x41 and
    // 0x42 were chosen as printable characters, and the text "AB" is looked for below.
    const Record reserved = V5(8185, {0x48, 0x41, 0x42, 0x02});
    DecodeOptions o = V5Text(DCAT_IE_HEX | DCAT_L3_BITS);
    const Output out = DecodeGuarded(reserved, o);
    EXPECT_EQ(out.result, 0u);
    EXPECT_EQ(After(out, "EFaddress:"), "8185  Reserved");
    EXPECT_TRUE(out.Contains("Content of unknown V5 layer 3 address field:"));
    EXPECT_TRUE(out.Contains("\"AB\""));
    // Without a known protocol the message type 0x02 has no meaning, so no message line may
    // appear. With an unknown discriminator, as in the last case, the line does appear but says
    // "coding unknown".
    EXPECT_TRUE(LinesWith(out, "Message").empty());
    const Row row = FillRowGuarded(reserved, 1);
    EXPECT_EQ(row.Text(kV5Protocol), "reserved");
    EXPECT_EQ(row.Text(kV5Address), "Can't decode");

    const Output other = DecodeGuarded(V5(8176, {0x49, 0x01, 0x05, 0x02}), V5Text());
    EXPECT_EQ(After(other, "PD       :"), "coding unknown");
    EXPECT_EQ(After(other, "Message  :"), "coding unknown");
}

namespace {

struct IeCase {
    const char* name;
    WORD ef;
    BYTE message;
    Bytes ies;
    std::vector<std::pair<std::string, std::string>> fields; // label, text after it
};

// Puts a message together: discriminator, two address octets in the form the envelope address asks
// for, message type, then the elements. BCC gets reference 7 created by the AN, protection gets
// channel 1, and the rest get 0x01 0x05, which is port 5 for PSTN.
Bytes L3(WORD ef, BYTE message, const Bytes& ies) {
    Bytes l3 = {0x48};
    if (ef == 8178)
        l3.insert(l3.end(), {0x80, 0x07});
    else if (ef == 8179)
        l3.insert(l3.end(), {0x00, 0x01});
    else
        l3.insert(l3.end(), {0x01, 0x05});
    // The message type must come after the address, so the elements start at the fifth layer-3
    // octet.
    l3.push_back(message);
    l3.insert(l3.end(), ies.begin(), ies.end());
    return l3;
}

} // namespace

TEST(V5, InformationElementContents) {
    // Some values span octets. The metering count 37 is 1 * 32 from the first octet plus 5 from
    // the low bits of 0x45. Interface ID 01 02 03 is read lowest octet first: 0x030201 = 197121.
    // Port octets 0x00 0x07 give ISDN port 3, while a set low bit in 0x03 0x59 marks PSTN port 256
    // + 89 = 345. Slot octet 0x25 is slot 5 with the override bit 0x20.
    const IeCase cases[] = {
        {"pulse notification", 8176, 0x02, {0xC0}, {{"IE       :", "Pulse-notification"}}},
        {"state", 8176, 0x02, {0x91}, {{"IE       :", "State"}, {"FSM state:", "AN1"}}},
        {"line information", 8176, 0x02, {0x83}, {{"Parameter:", "Anomalous loop impedance"}}},
        {"steady signal",
         8176,
         0x02,
         {0x03, 0x01, 0x85},
         {{"Extension            :", "Final octet"}, {"Steady signal type   :", "On hook (loop open)"}}},
        {"pulsed signal",
         8176,
         0x02,
         {0x02, 0x03, 0xF7, 0x45, 0x81},
         {{"Pulse type           :", "50 Hz pulse"},
          {"Suppression indicator:", "Suppression allowed by pre-defined line signal from TE"},
          {"Pulse duration type  :", "5"},
          {"Acknowl.req.indicator:", "No acknowledgement requested"},
          {"Number of pulses     :", "1"}}},
        {"digit signal",
         8176,
         0x02,
         {0x04, 0x01, 0xC5},
         {{"Digit ack. req. ind. :", "Ending acknowledgement requested when digit transmission is finished"},
          {"Digit information    :", "5"}}},
        {"recognition time",
         8176,
         0x0E,
         {0x10, 0x02, 0xF9, 0x85},
         {{"Signal               :", "Initial ring"}, {"Duration type        :", "5"}}},
        {"enable autonomous ack",
         8176,
         0x0E,
         {0x11, 0x03, 0x80, 0x77, 0x85},
         {{"Signal               :", "Normal polarity"},
          {"Response             :", "50 Hz pulse"},
          {"Pulse duration type  :", "5"}}},
        {"enable metering",
         8176,
         0x02,
         {0x22, 0x05, 0x78, 0x01, 0x00, 0xE5, 0x85},
         {{"Pulse type           :", "Meter pulse"},
          {"Rate type            :", "Defined by national administrations"},
          {"Reporting pulse count:", "5"},
          {"Repetition indicator :",
           "Continue to apply pulses at the same rate until the call is disconnected or receipt of new "
           "instruction from LE"},
          {"Pulse duration type  :", "5"}}},
        {"metering report",
         8176,
         0x02,
         {0x23, 0x03, 0x01, 0x45, 0x81},
         {{"Pulse count          :", "37"},
          {"Report type          :", "Positive acknowledgement of new automatic metering instructions"},
          {"Failure reason       :", "Port blocked (FE203/204)"}}},
        {"resource unavailable",
         8176,
         0x0D,
         {0x14, 0x03, 0x03, 0x01, 0x85},
         {{"Copy of information element with failed request:", ""},
          {"Steady signal type   :", "On hook (loop open)"}}},
        {"control function element",
         8177,
         0x10,
         {0x20, 0x01, 0x91},
         {{"Ctrl.function element:", "FE201/202 (unblock)"}}},
        {"control function id",
         8177,
         0x12,
         {0x21, 0x01, 0x92, 0x22, 0x01, 0x83, 0x23, 0x03, 0x01, 0x02, 0x03},
         {{"Control function ID  :", "UNBLOCK ALL RELEVANT PSTN AND ISDN PORTS REQUEST"},
          {"Variant              :", "3"},
          {"Interface ID         :", "197121"}}},
        {"grading and rejection",
         8177,
         0x10,
         {0xE1, 0xF2},
         {{"P. grade :", "degrade"}, {"Rej.cause:", "re-provisioning in progress (re-pro)"}}},
        {"user ports",
         8178,
         0x20,
         {0x40, 0x02, 0x00, 0x07, 0x40, 0x02, 0x03, 0x59},
         {{"ISDN port            :", "3"}, {"PSTN port            :", "345"}}},
        {"isdn channel and time slot",
         8178,
         0x20,
         {0x41, 0x01, 0x82, 0x42, 0x02, 0x05, 0x25},
         {{"ISDN user port TS no.:", "2     (PRA[1..31], BRA[1..2])"},
          {"V5 link identifier   :", "5"},
          {"Override             :", "requested"},
          {"V5 Time Slot number  :", "5"}}},
        {"bcc causes",
         8178,
         0x22,
         {0x44, 0x01, 0x8D, 0x46, 0x01, 0x83},
         {{"Reject cause type    :", "Invalid V5 2 048 kbit/s link identification"},
          {"Reason               :", "Invalid V5 time slot identification"}}},
        {"bcc protocol error",
         8178,
         0x2A,
         {0x45, 0x01, 0x8F},
         {{"Protocol error cause :", "BCC Reference Number coding error"}}},
        {"protection",
         8179,
         0x1C,
         {0x50, 0x01, 0x85, 0x51, 0x02, 0x01, 0x10, 0x52, 0x01, 0x84, 0x53, 0x01, 0x8B},
         {{"Sequence number      :", "5"},
          {"V5 Time Slot number  :", "16"},
          {"Reject cause type    :", "Protection group mismatch"},
          {"Protocol error cause :", "Message not compatible with protection protocol state"}}},
        {"link control",
         8180,
         0x30,
         {0x30, 0x01, 0x85},
         {{"Link control function:", "FE303/304 (link block)"}}},
        {"not of this protocol", 8180, 0x30, {0x13, 0x01, 0x85}, {{"IE       :", "coding unknown"}}},
    };
    for (const IeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = DecodeGuarded(V5(c.ef, L3(c.ef, c.message, c.ies)), V5Text());
        EXPECT_EQ(out.result, 0u);
        for (const auto& [label, text] : c.fields)
            EXPECT_EQ(After(out, label), text) << label << "\n" << out.Text();
        // The German error texts must not appear, which also proves that every element's length
        // matches its content.
        EXPECT_FALSE(out.Contains("Fehler")) << out.Text();
        EXPECT_FALSE(out.Contains("Unerwartetes Ende")) << out.Text();
    }
}

TEST(V5, DiagnosticOfCauseAndMeteringReportLength) {
    // Cause with the faulty message's type and one element identifier,
    // shown only with DCAT_IE_HEX.
    const Record cause = V5(8176, L3(8176, 0x0D, {0x13, 0x03, 0x80, 0x02, 0x91}));
    const Output hex = DecodeGuarded(cause, V5Text(DCAT_IE_HEX));
    EXPECT_EQ(After(hex, "Cause type           :"), "Response to STATUS ENQUIRY");
    EXPECT_EQ(LinesWith(hex, "Diagnostic           :").size(), 1u);
    EXPECT_EQ(After(hex, "Message  :"), "STATUS"); // the message's own type, first
    // The second line is the message type from the diagnostic. After() returned STATUS above, so
    // it takes the first line with the label, and the count is needed to see the other.
    EXPECT_EQ(LinesWith(hex, "Message  :").size(), 2u);
    EXPECT_EQ(After(hex, "FSM state:"), "AN1");
    const Output plain = DecodeGuarded(cause, V5Text());
    EXPECT_TRUE(LinesWith(plain, "Diagnostic").empty());
    // Leaving out the diagnostic must not be mistaken for content that does not fit the element's
    // length, so no error may be shown for the two skipped octets.
    EXPECT_FALSE(plain.Contains("Fehler")) << plain.Text();

    // Here the diagnostic names an element of variable length, 0x04, by its identifier alone. No
    // length and no content follow, so the decoder has to print the name without trying to read
    // the element.
    const Output variable =
        DecodeGuarded(V5(8176, L3(8176, 0x0D, {0x13, 0x03, 0x80, 0x02, 0x04})), V5Text(DCAT_IE_HEX));
    EXPECT_EQ(After(variable, "IE       :"), "Cause");
    EXPECT_TRUE(variable.HasLine("    IE       : 4    ")) << variable.Text();
    EXPECT_TRUE(variable.HasLine("                        Digit-Signal")) << variable.Text();

    // A metering report of two octets has no failure reason.
    const Output report = DecodeGuarded(V5(8176, L3(8176, 0x02, {0x23, 0x02, 0x01, 0x45})), V5Text());
    EXPECT_EQ(After(report, "Pulse count          :"), "37");
    // The failure reason is the third octet and is optional: with length 2 the line is left out
    // and the count is still 1 * 32 + 5 = 37.
    EXPECT_TRUE(LinesWith(report, "Failure reason").empty());
}

TEST(V5, MultiSlotMapAndElementsLongerThanTheirLength) {
    // After the link octet 0x01 come two maps of 32 bits, highest octet first. 0x80000002 sets V5
    // slots 31 and 1, and 0x00000003 sets user port slots 1 and 0.
    Bytes map = {0x43, 0x09, 0x01, 0x80, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03};
    const Output full = DecodeGuarded(V5(8178, L3(8178, 0x20, map)), V5Text());
    EXPECT_EQ(After(full, "V5 TS 31             :"), "1");
    EXPECT_EQ(After(full, "V5 TS  1             :"), "1");
    EXPECT_EQ(After(full, "V5 TS  2             :"), "0");
    EXPECT_EQ(After(full, "UP TS  1             :"), "1");
    // Slot 0 gets no line, so 32 bits give 31 lines, although bit 0 is set in this map.
    EXPECT_EQ(LinesWith(full, "UP TS").size(), 31u);
    EXPECT_FALSE(full.Contains("Fehler"));

    // A map of 4 octets ends inside the first map.
    const Output cut =
        DecodeGuarded(V5(8178, L3(8178, 0x20, {0x43, 0x04, 0x01, 0x00, 0x00, 0x00})), V5Text());
    EXPECT_TRUE(
        cut.Contains("Fehler: Inhalt des Informationselementes ist l\xE4nger als die angegebene L\xE4nge!"));
    EXPECT_TRUE(LinesWith(cut, "UP TS").empty());
    // Length 4 leaves three map octets after the link octet, so 24 slots, 31 down to 8, are
    // printed before the error stops the element. Nothing of the second map may follow.
    EXPECT_EQ(LinesWith(cut, "V5 TS").size(), 24u);
}

TEST(V5, EveryCutOfAFrameStaysInside) {
    // The frames contain elements inside other elements, such as the diagnostic of a cause and the
    // copied element of a resource unavailable, so that cuts fall within nested content as well.
    // Each protocol here has its own elements.
    const Record frames[] = {
        V5(8176, L3(8176, 0x02, {0xC0, 0x91, 0x02, 0x03, 0xF7, 0x45, 0x81, 0x13, 0x03, 0x80, 0x02, 0x91,
                                 0x14, 0x03, 0x03, 0x01, 0x85, 0x22, 0x05, 0x78, 0x01, 0x00, 0xE5, 0x85})),
        V5(8178, L3(8178, 0x20, {0x40, 0x02, 0x00, 0x07, 0x43, 0x09, 0x01, 0x80, 0x00, 0x00, 0x02,
                                 0x00, 0x00, 0x00, 0x03, 0x44, 0x04, 0x83, 0x13, 0x01, 0x80})),
        V5(8177, L3(8177, 0x12, {0x23, 0x03, 0x01, 0x02, 0x03, 0xE1})),
        V5(8179, L3(8179, 0x1D, {0x53, 0x03, 0x8B, 0x19, 0x52})),
    };
    for (const Record& full : frames) {
        for (size_t n = 0; n <= full.data.size(); ++n) {
            SCOPED_TRACE(std::to_string(n) + " of " + std::to_string(full.data.size()) + " bytes");
            const Output out = AllExportsGuarded(Cut(full, n), 1);
            // A frame that ends early is still decoded with result 0, unlike the fixed-size tester
            // records, where a cut gives 1; the message in the text tells of it.
            EXPECT_EQ(out.result, 0u) << out.Text();
            EXPECT_EQ(out.overflow, 0u);
            // An envelope-function address, data-link address and control
            // field take five octets: a shorter frame ends early.
            if (n >= 2 && n < 7) {
                // n counts the line byte too. With n = 6 the five octets of addresses and control
                // field are complete, but layer 3 is missing, and this is still reported. At n = 0
                // and 1 there is no octet to decode.
                EXPECT_TRUE(out.Contains("Unerwartetes Ende des Rahmens!")) << out.Text();
            }
        }
    }
}

TEST(V5, FullBufferStopsTheDecoding) {
    Bytes map = {0x43, 0x09, 0x01, 0x80, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03};
    DecodeOptions o = V5Text(DCAT_L3_BITS | DCAT_L2_BITS);
    // Bit output of layers 2 and 3 makes the text of this frame longer than 2000 bytes. If the
    // output ever became shorter, the capacity would have to shrink as well for the test to reach
    // the limit.
    o.capacity = 2000;
    const Output out = DecodeGuarded(V5(8178, L3(8178, 0x20, map)), o);
    // Result 4 together with the overflow flag marks a full buffer, as opposed to the 1 of faulty
    // records. The text already written remains, at least 2000 - 512 = 1488 bytes of it.
    EXPECT_EQ(out.result, 4u);
    EXPECT_EQ(out.overflow, 1u);
    // Written until 512 bytes or fewer were left.
    EXPECT_GE(out.size, 2000u - 512u);
    EXPECT_LE(out.size, 2000u);
    o.capacity = 1 << 16;
    // The same frame with room for 65536 bytes decodes without overflow and gives more text, so
    // the capacity was the reason for the stop, and the overflow state does not carry over to the
    // next call.
    const Output again = DecodeGuarded(V5(8178, L3(8178, 0x20, map)), o);
    EXPECT_EQ(again.result, 0u);
    EXPECT_EQ(again.overflow, 0u);
    EXPECT_GT(again.size, out.size);
}

TEST(V5, RowOfAFrameThatEndsAfterItsEnvelopeAddress) {
    // The frame consists of two octets, the envelope address. The row is still valid: address and
    // protocol are filled, the frame type reads "Can't decode", and columns that depend on later
    // octets, such as the discriminator, get no cell.
    const Row row = FillRowGuarded(Frame(Address(8176)), 1);
    EXPECT_EQ(row.result, 0u);
    EXPECT_EQ(row.Text(kV5Ef), " 8176");
    EXPECT_EQ(row.Text(kV5Protocol), "PSTN");
    EXPECT_EQ(row.Text(kV5Type), "Can't decode");
    EXPECT_EQ(row.At(kV5Pd), nullptr);
}
