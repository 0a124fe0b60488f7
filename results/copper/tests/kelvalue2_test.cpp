// The value formatters of the later Kelvane auto tests and the item texts
// of their result tables, on value fields built byte by byte.
#include "copper_host.h"

#include "kelvalue2.h"

namespace coppertest {
namespace kelvalue2_test {

// Checks how value fields become text in successive record generations: first the bare formatters
// on nine-byte fields, then the result formatters, which add unit, marker and frequency. Field and
// ItemOf lay out the bytes, the formatters take a pointer without a length, and Text copies the
// result for comparison with a literal. In the first case one field goes through four formatters,
// so a row of its table shows where the generations part.
std::u16string Text(const CString& s) {
    return std::u16string(s.GetString());
}

// A value field with the byte after it (the marker V217 reads).
Bytes Field(BYTE unit, LONG value, BYTE decimals, BYTE prefix, BYTE qualifier, BYTE marker = 0) {
    // TagValue gives eight bytes, so the marker lands at index 8, directly behind the value.
    Bytes b = TagValue(unit, value, decimals, prefix, qualifier);
    b.push_back(marker);
    return b;
}

// 12345 with two decimals reads 123.45, but with four it stays 12345. Qualifier 13 reads Out of
// range from V206 on; 5 and 16 have texts of their own in V217 only, replacing number and prefix.
// Marker 2 shows in V217 alone. An invalid field reads as dashes, with V217 keeping the < of
// qualifier 0, while the termination codes of tag 8 are listed even then.
TEST(KelValue2, FormattersOfTheFourGenerations) {
    struct Case {
        Bytes field;
        // withPrefix appends a space and the prefix letter; a blank or control character as prefix
        // leaves just the space.
        BOOL valid, withPrefix;
        const char16_t* v204;
        const char16_t* v206;
        const char16_t* v212;
        const char16_t* v217;
    };
    const Case cases[] = {
        {Field(3, 12345, 2, 'k', 1), TRUE, TRUE, u"123.45 k", u"123.45 k", u"123.45 k", u"123.45 k"},
        {Field(3, 12345, 2, ' ', 1), TRUE, TRUE, u"123.45 ", u"123.45 ", u"123.45 ", u"123.45 "},
        {Field(3, 12345, 2, 'k', 0), TRUE, FALSE, u"<123.45", u"<123.45", u"<123.45", u"<123.45"},
        {Field(3, 12345, 4, 'k', 1), TRUE, FALSE, u"12345", u"12345", u"12345", u"12345"},
        {Field(3, -125, 1, 'k', 1), TRUE, FALSE, u"-12.5", u"-12.5", u"-12.5", u"-12.5"},
        {Field(3, 5, 0, 0x01, 1), TRUE, TRUE, u"5 ", u"5 ", u"5 ", u"5 "},
        {Field(3, 5, 0, 'k', 0, 2), FALSE, TRUE, u"--- k", u"--- k", u"--- k", u"(U!)  <--- k"},
        {Field(3, 5, 0, 'k', 3, 2), TRUE, TRUE, u"--- k", u"--- k", u"--- k", u"(U!)  --- k"},
        {Field(3, 5, 0, 'k', 5), TRUE, TRUE, u"> k", u"> k", u"> k", u"Loop?"},
        {Field(3, 5, 0, 'k', 13), FALSE, TRUE, u"--- k", u"Out of range", u"Out of range", u"Out of range"},
        {Field(3, 5, 0, 'k', 16), TRUE, TRUE, u"5 k", u"5 k", u"5 k", u"No resistive fault against earth"},
        {Field(1, 2305, 1, ' ', 1, 2), TRUE, TRUE, u"230.5 ", u"230.5 ", u"230.5 ", u"(U!)  230.5 "},
        {Field(7, 3, 0, ' ', 1), TRUE, TRUE, u"!!! Unknown value !!!", u"!!! Unknown value !!!",
         u"No acknowledge", u"No acknowledge"},
        {Bytes{8, 2, 1, 2, 0, 0, 0, 0, 0}, FALSE, TRUE, u"PPA detected; Inv. PPA detected",
         u"PPA detected; Inv. PPA detected", u"PPA detected; Inv. PPA detected",
         u"PPA detected; Inv. PPA detected"},
        {Bytes{8, 1, 7, 0, 0, 0, 0, 0, 0}, TRUE, TRUE, u"!!! Unknown value !!!", u"Isolation fault?",
         u"Isolation fault?", u"Isolation fault?"},
        {Bytes{8, 0, 0, 0, 0, 0, 0, 0, 0}, TRUE, TRUE, u"No termination detected", u"No termination detected",
         u"No termination detected", u"No termination detected"},
        // A count past the six codes the field holds reads six.
        {Bytes{8, 200, 1, 1, 1, 1, 1, 1, 9}, TRUE, TRUE,
         u"PPA detected; PPA detected; PPA detected; PPA detected; PPA detected; PPA detected",
         u"PPA detected; PPA detected; PPA detected; PPA detected; PPA detected; PPA detected",
         u"PPA detected; PPA detected; PPA detected; PPA detected; PPA detected; PPA detected",
         u"PPA detected; PPA detected; PPA detected; PPA detected; PPA detected; PPA detected"},
    };
    for (const Case& c : cases) {
        const BYTE* f = c.field.data();
        EXPECT_EQ(Text(FormatKelValue204(f, c.valid, c.withPrefix)), c.v204);
        EXPECT_EQ(Text(FormatKelValue206(f, c.valid, c.withPrefix)), c.v206);
        EXPECT_EQ(Text(FormatKelValue212(f, c.valid, c.withPrefix)), c.v212);
        EXPECT_EQ(Text(FormatKelValue217(f, c.valid, c.withPrefix)), c.v217);
    }
}

// A result item of the given size: present, pair, value at valueAt, marker
// and frequency behind it.
Bytes ItemOf(size_t size, size_t valueAt, const Bytes& value, BYTE marker, size_t frequencyAt, WORD frequency,
             BYTE flag) {
    // Bytes not set below stay zero, the pair code among them. The size must reach at least
    // frequencyAt + 3, as nothing here checks it: 11 + 3 = 14 fits into 15.
    Bytes b(size, 0);
    b[0] = 1;
    std::copy(value.begin(), value.end(), b.begin() + long(valueAt));
    b[valueAt + 8] = marker;
    PutLittleW(b, frequencyAt, frequency);
    b[frequencyAt + 2] = flag;
    return b;
}

// The frequency is in tenths of a hertz and shown only if its flag is set: 500 gives 50.0 Hz, and
// flag 2 adds a >, as in >6553.5 Hz for 65535. The marker follows the value in the 208 text and
// precedes it in the 217 one.
TEST(KelValue2, ResultItemTextsAddUnitMarkerAndAcFrequency) {
    const Bytes volts = TagValue(1, 2305, 1, ' ', 1), ac = TagValue(12, 2300, 1, ' ', 1);
    const Bytes loop = TagValue(3, 7, 0, 'k', 5), fourth = TagValue(3, 7, 0, 'k', 4);
    // The item is a temporary that lives to the end of the full expression, so its pointer is
    // valid until Text has made its copy.
    EXPECT_EQ(Text(FormatKelResult208(ItemOf(15, 2, volts, 2, 11, 0, 0).data())), u"230.5 V (U!)");
    EXPECT_EQ(Text(FormatKelResult212(ItemOf(15, 2, ac, 0, 11, 500, 1).data())), u"230.0 V (50.0 Hz)");
    EXPECT_EQ(Text(FormatKelResult213(ItemOf(18, 4, ac, 0, 14, 65535, 2).data())), u"230.0 V (>6553.5 Hz)");
    EXPECT_EQ(Text(FormatKelResult213(ItemOf(18, 4, ac, 0, 14, 500, 0).data())), u"230.0 V");
    EXPECT_EQ(Text(FormatKelResult208(ItemOf(15, 2, loop, 0, 11, 0, 0).data())), u"> kOhm");
    EXPECT_EQ(Text(FormatKelResult217(ItemOf(20, 4, volts, 2, 14, 0, 0).data())), u"(U!)  230.5 V");
    EXPECT_EQ(Text(FormatKelResult217(ItemOf(20, 4, loop, 0, 14, 0, 0).data())), u"Loop?");
    EXPECT_EQ(Text(FormatKelResult222(ItemOf(24, 4, fourth, 0, 18, 0, 0).data())), u"7 kOhm");
    EXPECT_EQ(Text(FormatKelResult222(ItemOf(24, 4, ac, 0, 18, 500, 2).data())), u"230.0 V (>50.0 Hz)");
}

} // namespace kelvalue2_test
} // namespace coppertest
