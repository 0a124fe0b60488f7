// The BER component decoder inside Facility elements: lengths and tags in
// all their forms, the three layouts, encoding faults, strings, object
// identifiers and the nesting limit.
#include "rose_fixture.h"

using namespace rosetest;

namespace {

// Nested SEQUENCEs around an INTEGER 9, `levels` deep.
Bytes Nested(int levels) {
    // The innermost value is tag 02, length 1, content 9. The depth test looks for its decoded
    // line to see whether the decoder got all the way in.
    Bytes b = {0x02, 0x01, 0x09};
    // Wrapping goes from the inside out, so Nested(2) is 30 05 30 03 02 01 09. Every level has a
    // definite length, which lets a decoder step over content it does not enter.
    for (int i = 0; i < levels; ++i)
        b = Tlv(0x30, b);
    return b;
}

// Shared by both nesting tests: one reaches the limit through plain SEQUENCEs, the other through
// elements embedded in components.
const char* const kTooDeep = "Komponenten zu tief verschachtelt (mehr als 20 Ebenen), Rest nicht dekodiert!";

} // namespace

// Length octet 80 gives no count, so the content runs until a 00 00 pair at the same level. The
// test covers one level, two levels that each need their own pair, and a missing pair.
TEST(AsnBer, IndefiniteLengthsEndWithEndOfContents) {
    // An invoke of Begin3PTY of indefinite length.
    const auto invoke = Trimmed(FacilityFrame({0xA1, 0x80, 0x02, 0x01, 0x01, 0x02, 0x01, 0x04, 0x00, 0x00}));
    EXPECT_TRUE(HasRun(invoke, {"InvokeID: 1   (0x1)", "Operation-value CHOICE", "-> LocalValue: Begin3PTY",
                                "End-of-contents"}))
        << Joined(invoke);

    // Indefinite inside indefinite, generically decoded.
    const auto nested =
        Trimmed(FacilityFrame({0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00}, kOther));
    // The whole output is compared, so both end marks must appear, one per SEQUENCE and after the
    // INTEGER they enclose.
    EXPECT_EQ(nested, (std::vector<std::string>{"Unknown Component", "Unknown Component",
                                                "Unknown Component: 5   (0x5)", "End-of-contents",
                                                "End-of-contents"}));

    // Without the end-of-contents octets the element ends first.
    const auto open = Trimmed(FacilityFrame({0xA1, 0x80, 0x02, 0x01, 0x01}));
    // The expected texts are single-byte strings, with E4 as the umlaut, so they are written with
    // hex escapes and not as UTF-8.
    EXPECT_TRUE(HasLine(open, "Komponentenl\xE4ngen-Fehler!")) << Joined(open);
}

// Each case puts one badly encoded component into a facility element. The fault has to show up as
// text only: the decode still succeeds and the next element is still read.
TEST(AsnBer, EncodingFaultsAreReportedAndTheElementWalkGoesOn) {
    // The faults lie in the octets. A1 82 10 00 claims 0x1000 = 4096 octets, A1 84 00 00 promises
    // four length octets but has two, 22 is INTEGER with the constructed bit set, and 30 03
    // encloses a component that needs four octets. In 06 02 2A 86 the last octet has its
    // continuation bit set with nothing after it. Some literals are split after an escape because
    // a following letter such as "e" or "b" would be read as another hex digit.
    const struct {
        const char* name;
        Bytes components;
        // Selects the path: kRose components are read as operations, while kOther ones are decoded
        // generically and labelled "Unknown Component".
        BYTE discriminator;
        // The text for the five-octet INTEGER includes the label, because that message stands in
        // place of the value and not on a line of its own.
        const char* error;
    } cases[] = {
        {"length of 4096",
         {0xA1, 0x82, 0x10, 0x00, 0x02, 0x01, 0x01},
         kRose,
         "Angegebene Komponentenl\xE4nge ist zu lang!"},
        {"length past the element",
         {0xA1, 0x20, 0x02, 0x01, 0x01},
         kRose,
         "Angegebene Komponentenl\xE4nge ist zu lang!"},
        {"length octets past the element",
         {0xA1, 0x84, 0x00, 0x00},
         kRose,
         "Angegebene L\xE4nge der Komponente ist zu lang!"},
        {"identifier without length", {0x30}, kOther, "Unerwartetes Ende der Komponente!"},
        {"primitive of indefinite length",
         {0x02, 0x80, 0x01, 0x00, 0x00},
         kOther,
         "Primitive Komponenten m\xFCssen definierte L\xE4nge haben!"},
        {"constructed universal INTEGER",
         {0x22, 0x03, 0x02, 0x01, 0x01},
         kOther,
         "\"Universal Class\"-Komponente mit falsch kodiertem Formparameter!"},
        {"primitive explicit tag",
         Tlv(0xA1, Join({{0x02, 0x01, 0x01, 0x02, 0x01, 15},
                         Tlv(0x30, {0x02, 0x01, 0x01, 0x0A, 0x01, 0x01, 0x81, 0x01, 0x00})})),
         kRose, "Explizit \"tagged\" Komponente muss \"konstruiert\" sein!"},
        {"content longer than its container",
         {0x30, 0x03, 0x02, 0x02, 0x01, 0x01},
         kOther,
         "Komponentenl\xE4ngen-Fehler!"},
        {"NULL with content", {0x05, 0x01, 0x07}, kOther, "NULL-Komponentenl\xE4nge ist nicht 0!"},
        {"empty INTEGER", {0x02, 0x00}, kOther, "INTEGER-Komponentenl\xE4nge ist 0!"},
        {"empty ENUMERATED", {0x0A, 0x00}, kOther, "ENUMERATED-Komponentenl\xE4nge ist 0!"},
        {"empty OBJECT IDENTIFIER", {0x06, 0x00}, kOther, "OBJECT IDENTIFIER-Komponentenl\xE4nge ist 0!"},
        {"INTEGER of five octets",
         {0x02, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05},
         kOther,
         "Unknown Component: Au\xDF"
         "erhalb des dekodierbaren Wertebereiches (\xDC"
         "berlauffehler)!"},
        {"sub-identifier cut off", {0x06, 0x02, 0x2A, 0x86}, kOther, "Unerwartetes Ende der Komponente!"},
    };
    for (const auto& tc : cases) {
        // All cases share the same assertions, so the name is what identifies the failing row.
        SCOPED_TRACE(tc.name);
        const Output out = DecodeWith(FacilityFrame(tc.components, tc.discriminator), kValueMask);
        // A component fault does not change the return code. A caller can learn of it only from
        // the decoded text.
        EXPECT_EQ(out.result, DWORD(DECODE_OK));
        const auto lines = Trimmed(out);
        EXPECT_TRUE(HasLine(lines, tc.error)) << Joined(lines);
        // The element after the facility is still found and decoded.
        EXPECT_TRUE(out.Contains("Display")) << out.Text();
    }
}

// The content is FF 07. The first octet alone decides the value TRUE, then the wrong length is
// reported, and the leftover 07 is listed as undecoded instead of being dropped.
TEST(AsnBer, BooleanOfTwoOctetsShowsTheSecondUndecoded) {
    // DivertingLegInformation3 with a BOOLEAN of two octets.
    const auto lines =
        Trimmed(FacilityFrame(Tlv(0xA1, {0x02, 0x01, 0x01, 0x02, 0x01, 19, 0x01, 0x02, 0xFF, 0x07})));
    EXPECT_TRUE(
        HasRun(lines, {"PresentationAllowedIndicator: TRUE", "BOOLEAN-Komponentenl\xE4nge ist nicht 1!",
                       "Value: ? (Dekodierung unbekannt)", "07"}))
        << Joined(lines);
}

// One octet can fill several lines, one for each bit field. The identifier 02 is 00 0 00010 in
// binary, giving class 0, form 0 and tag 2, and only the first of these lines carries the offset
// and the hex value. Offsets 011 and 012 hold A1 and its length, so the InvokeID starts at 013.
TEST(AsnBer, OctetColumnsShowEveryHeaderField) {
    // InvokeID 1 with the octet columns, values at the nesting indent.
    const Output out =
        DecodeWith(FacilityFrame(Tlv(0xA1, {0x02, 0x01, 0x01, 0x02, 0x01, 0x04})), kOctetsMask);
    const auto lines = ComponentLines(out);
    // These lines are compared with their leading blanks, since the position of the columns is
    // part of what is tested.
    EXPECT_TRUE(HasRun(lines,
                       {
                           "  013 02               InvokeID",
                           "  013 02 00------      Component class: 0     UNIVERSAL",
                           "         --0-----      |         form : 0     PRIMITIVE",
                           "         ---00010      |         tag  : 2     INTEGER",
                           "  014 01 0-------      Length form    : 0     Definite short",
                           "         -0000001      Length         : 1   ",
                           "  015 01 00000001      Value        : 1   (0x1)",
                       }))
        << Joined(lines);
    // The context-specific tag of the invoke names its implied type.
    EXPECT_TRUE(HasLine(Trimmed(out), "---00001    |         tag  : [1] IMPLICIT SEQUENCE (OF)"))
        << out.Text();

    // With the header layout the header fields start at the base indent.
    const auto header = ComponentLines(DecodeWith(
        FacilityFrame(Tlv(0xA1, {0x02, 0x01, 0x01, 0x02, 0x01, 0x04})), kOctetsMask | DCAT_IE_HEX));
    // Same octets and same pattern as above, but two blanks instead of six stand before "Component
    // class".
    EXPECT_TRUE(HasLine(header, "  013 02 00------  Component class: 0     UNIVERSAL")) << Joined(header);
}

// DF is 11 0 11111: class 3, primitive, and tag 31, which means that the tag number follows. 81 01
// gives 1 * 128 + 1 = 129, ending at the octet whose top bit is clear. The length 81 02 then says
// that one length octet follows and that it holds 2.
TEST(AsnBer, LongFormTagsAndLengths) {
    // [PRIVATE 129] with a length in long form, generically decoded.
    const Bytes component = {0xDF, 0x81, 0x01, 0x81, 0x02, 0x07, 0x08};
    const auto octets = Trimmed(FacilityFrame(component, kOther), kOctetsMask);
    // Each line is looked up separately, so the list may leave out lines in between, such as the
    // one for octet 012.
    for (const char* line : {"011 DF 11------    Component class: 3     PRIVATE",
                             "---11111    |         tag  : 31", "013 01 00000001    |   tag number : [129]",
                             "014 81 1-------    Length form    : 1     Definite long",
                             "-0000001    Length length  : 1", "015 02 00000010    Length         : 2",
                             "017 08 00001000    Value        : ? (Dekodierung unbekannt)"})
        EXPECT_TRUE(HasLine(octets, line)) << line << "\n" << Joined(octets);

    // Without the octet columns only the outcome remains: a private tag has no known meaning, so
    // its two content octets are listed in hex.
    const auto values = Trimmed(FacilityFrame(component, kOther));
    EXPECT_EQ(values, (std::vector<std::string>{"Unknown Component: ? (Dekodierung unbekannt)", "07 08"}));
}

// In the value layout the number follows its label, as in "InvokeID: 1". Here label and value are
// on separate lines, and this also holds for the operation name after LocalValue.
TEST(AsnBer, HeaderLayoutPutsValuesOnLinesOfTheirOwn) {
    const auto lines = Trimmed(FacilityFrame(Tlv(0xA1, {0x02, 0x01, 0x01, 0x02, 0x01, 0x04})), kHeaderMask);
    EXPECT_TRUE(HasRun(lines, {"InvokeID", "Value: 1   (0x1)", "Operation-value CHOICE", "-> LocalValue",
                               "Value: Begin3PTY"}))
        << Joined(lines);
}

// Strings are text or hex depending on their type, and they may come in segments, which have to be
// joined before the value can be shown.
TEST(AsnBer, StringsAsTextHexListsAndSegments) {
    // In 24 08 the two inner strings 01 02 and 03 04 become one list, without a line for each
    // segment. The value of a segmented string comes after its parts, so with an indefinite length
    // it follows "End-of-contents". An empty octet string is valid and reads "(leer)", unlike an
    // empty INTEGER, which is an error.
    const struct {
        const char* name;
        Bytes components;
        std::vector<std::string> lines;
    } cases[] = {
        {"octet string",
         {0x04, 0x03, 0x01, 0x02, 0x03},
         {"Unknown Component: (Hex-Liste folgt)", "01 02 03"}},
        {"empty octet string", {0x04, 0x00}, {"Unknown Component: (leer)"}},
        {"octet string in segments",
         {0x24, 0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x02, 0x03, 0x04},
         {"Unknown Component", "Value: (Hex-Liste folgt)", "01 02 03 04"}},
        {"IA5 string in segments of indefinite length",
         {0x36, 0x80, 0x16, 0x02, 'a', 'b', 0x16, 0x01, 'c', 0x00, 0x00},
         {"Unknown Component", "End-of-contents", "Value: \"abc\""}},
        {"numeric string", {0x12, 0x02, '4', '2'}, {"Unknown Component: \"42\""}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Comparing the complete list also catches extra lines, for example a segment shown on its
        // own.
        EXPECT_EQ(Trimmed(FacilityFrame(tc.components, kOther)), tc.lines);
    }
}

// The first sub-identifier packs two arcs as 40 * first + second: 2A is 42, hence 1.2, and 04 is
// 0.4. Later ones carry seven bits per octet, so 82 67 is 2 * 128 + 103 = 359 and 86 48 is 840.
TEST(AsnBer, ObjectIdentifierArcs) {
    const struct {
        const char* name;
        Bytes components;
        const char* line;
    } cases[] = {
        {"named module arcs",
         {0x06, 0x05, 0x04, 0x00, 0x82, 0x67, 0x01},
         "Unknown Component: 0.4.0.359.1 - operations-and-errors"},
        {"arcs the tree does not know",
         {0x06, 0x03, 0x2A, 0x86, 0x48},
         "Unknown Component: 1.2.840 - ? (Dekodierung unbekannt)"},
        {"sub-identifier of five octets",
         {0x06, 0x06, 0x2A, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
         "Unknown Component: 1.2.??? - ? (Dekodierung unbekannt)"},
        {"third arc above 39",
         {0x06, 0x02, 0x81, 0x05},
         "Unknown Component: 2.53 - ? (Dekodierung unbekannt)"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto lines = Trimmed(FacilityFrame(tc.components, kOther));
        EXPECT_TRUE(HasLine(lines, tc.line)) << Joined(lines);
    }
}

// The limit is tested from both sides, 20 levels and 21, so that a change by one in the depth
// check is noticed.
TEST(AsnBer, NestingIsBoundedByTheDepthLimit) {
    // Twenty levels are decoded completely.
    const Output inside = DecodeWith(FacilityFrame(Nested(20), kOther), kValueMask);
    const auto lines = Trimmed(inside);
    // The INTEGER inside the twentieth SEQUENCE must still be decoded; it does not count as a
    // level itself.
    EXPECT_TRUE(HasLine(lines, "Unknown Component: 9   (0x9)")) << Joined(lines);
    EXPECT_FALSE(inside.Contains(kTooDeep));

    // One more: the innermost content is reported and shown undecoded, and
    // the decoding goes on after it.
    const Output beyond = DecodeWith(FacilityFrame(Nested(21), kOther), kValueMask);
    const auto deeper = Trimmed(beyond);
    // The three octets are the whole content of the 21st SEQUENCE, listed raw right after the
    // message.
    EXPECT_TRUE(HasRun(deeper, {kTooDeep, "02 01 09"})) << Joined(deeper);
    EXPECT_FALSE(HasLine(deeper, "Unknown Component: 9   (0x9)"));
    // Reaching the limit is handled like an encoding fault: reported in the text, with a normal
    // result and the next element decoded.
    EXPECT_EQ(beyond.result, DWORD(DECODE_OK));
    EXPECT_TRUE(beyond.Contains("Display"));

    // Indefinite lengths beyond the limit: the rest of the element is shown.
    Bytes open = {0x02, 0x01, 0x09};
    // Builds 25 levels from the inside out, each adding 30 80 in front and 00 00 behind, 103
    // octets in total. Nested cannot be used because its lengths are definite and tell where the
    // skipped content ends.
    for (int i = 0; i < 25; ++i) {
        Bytes b = {0x30, 0x80};
        b.insert(b.end(), open.begin(), open.end());
        b.push_back(0);
        b.push_back(0);
        open = b;
    }
    EXPECT_TRUE(DecodeWith(FacilityFrame(open, kOther), kValueMask).Contains(kTooDeep));
}

// The depth has to be carried along when the decoder goes from a component into information
// elements and back into components. If it started again at zero for each embedded Facility, this
// message would never reach the limit.
TEST(AsnBer, NestingThroughEmbeddedElementsCountsTowardsTheLimit) {
    // A CCBS status request whose embedded elements hold a Facility element
    // holding another such request, seven times over: each level takes three
    // nesting levels (invoke, argument, element list).
    Bytes facility = FacilityIe(Tlv(0xA1, {0x02, 0x01, 0x01, 0x02, 0x01, 0x05}));
    // Each pass makes the previous facility the payload of a new one, so the request built last is
    // the outermost and is decoded first.
    for (int i = 0; i < 7; ++i) {
        // The component with tag 40 carries complete information elements as its content. This is
        // the step at which decoding leaves the component level and enters an element list.
        const Bytes argument = Tlv(0x30, Join({{0x0A, 0x01, 0x00, 0x02, 0x01, 0x01}, Tlv(0x40, facility)}));
        // The operation is given here as the object identifier 0.4.0.359.1.8 and not as a local
        // INTEGER as in the innermost invoke.
        const Bytes invoke =
            Tlv(0xA1, Join({{0x02, 0x01, 0x01}, Tlv(0x06, {0x04, 0x00, 0x82, 0x67, 0x01, 0x08}), argument}));
        facility = FacilityIe(invoke);
    }
    const Output out = DecodeWith(FacilityMessage(Join({facility, DisplayIe()})), kValueMask);
    EXPECT_EQ(out.result, DWORD(DECODE_OK));
    // Six requests use 6 * 3 = 18 levels. The seventh invoke is level 19 and its argument level
    // 20, so its element list would be level 21 and is not opened.
    EXPECT_EQ(out.Count("Decoding content of Component Q931InfoElement:"), 6) << out.Text();
    EXPECT_TRUE(out.Contains(kTooDeep));
    // The Display after the outermost facility must still be found, even though decoding stopped
    // deep inside that facility.
    EXPECT_TRUE(out.HasLine("  IE       :       Display")) << out.Text();
}
