// The PON installation page (types 541, 545, 549, 568, 593, 603, 605): the
// job block layouts and forms, the not-present rule from type 549 on, the
// splitter list, the fiber list and its PON ID readings, and the CSV.
#include "optical_host.h"

namespace opticaltest {
namespace installation_test {

using viewerhost::PutLittleD;

const Rows kHeaderOnly = {{u"Parameter", u"Value"}};

// Takes its rows by value, so the caller's list stays free of the title row and can be reused for
// the CSV, which has none.
Rows WithHeader(Rows rows) {
    rows.insert(rows.begin(), {u"Parameter", u"Value"});
    return rows;
}

// A 17-byte fiber entry.
Bytes Fiber(BYTE splitter, BYTE number, const Bytes& id, WORD att, BYTE rating) {
    // Splitter, fiber number, 12 ID bytes, little-endian attenuation and rating: 1 + 1 + 12 + 2 +
    // 1 = 17.
    Bytes f(17, 0);
    f[0] = splitter;
    f[1] = number;
    // A longer ID is cut to 12 bytes so that it can't run into the attenuation; a shorter one
    // stays padded with zeros.
    PutBytes(f, 2, Bytes(id.begin(), id.begin() + long(std::min<size_t>(id.size(), 12))));
    PutLittleW(f, 14, att);
    f[16] = rating;
    return f;
}

// The fiber list: the count byte (the entries' number unless given), then
// the entries.
Bytes Fibers(const std::vector<Bytes>& entries, int count = -1) {
    // A count given by the caller may disagree with the entries, which lets a test claim more
    // fibers than it stores.
    Bytes list = {BYTE(count < 0 ? entries.size() : size_t(count))};
    for (const Bytes& e : entries)
        list.insert(list.end(), e.begin(), e.end());
    return list;
}

// A 20-byte splitter table with the given ports used.
Bytes Splitter(const std::vector<BYTE>& used) {
    // Ten pairs of port index and used flag. Ports count from 0 here but from 1 on the page: {0,
    // 4, 9} shows as "1, 5, 10".
    Bytes t(20, 0);
    for (BYTE i = 0; i < 10; ++i)
        t[i * 2] = i;
    for (BYTE port : used)
        t[port * 2 + 1] = 1;
    return t;
}

// Job block layout 1 (46 bytes).
Bytes Layout1(BYTE access) {
    Bytes j(46, 0);
    // Above the signed 32-bit maximum, so a signed reading of the job number would come out
    // negative.
    PutLittleD(j, 0, 4000000001u);
    j[4] = access;
    PutLittleD(j, 5, 6221);
    PutLittleW(j, 9, 12);
    PutLittleW(j, 11, 0xFFFB); // an ordinary value in layout 1
    PutLittleD(j, 13, 77);
    j[17] = 3;
    // Like the 0xFFFB above, 251 is shown as a plain number in this layout; from type 549 on both
    // would drop their rows.
    j[18] = 251;
    PutBytes(j, 19, Splitter({}));
    j[39] = 2;
    PutLittleD(j, 40, 1500);
    // Tenths of a dB: 215 reads as 21.5 dB.
    PutLittleW(j, 44, 215);
    return j;
}

class Installation : public OpticalPages {
protected:
    // One protocol per record: about ten pages share the group's tab row.
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return ShowLineResult(type);
    }
    // Opens the record and compares both grids and the CSV. The fiber rows for the CSV are passed
    // separately, so a caller can give others than the grid's. A failed ASSERT leaves just this
    // helper, and the calling test goes on with its next record.
    void Expect(WORD type, const Bytes& body, const Rows& config, const Rows& fibers, const Rows& csvFibers) {
        CMDlgView* page = OpenOne(type, body);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ConfigRows(page), WithHeader(config));
        EXPECT_EQ(ResultRows(page), WithHeader(fibers));
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(config) + CsvOf(csvFibers));
    }
};

// Every row of the job block appears, even with no splitter port in use. An access value of 2 has
// no text of its own and gives the unknown message, as does rating 9.
TEST_P(Installation, Layout1AlwaysShowsEveryRowAndReadsPonIdsAsText) {
    const Rows config = {{u"Job number:", u"4000000001"},
                         {u"Access/Inhouse:", u"!!! Unknown value !!!"},
                         {u"Area code:", u"6221"},
                         {u"Cabinet:", u"12"},
                         {u"Branch:", u"65531"},
                         {u"ONT:", u"77"},
                         {u"ONT type:", u"ONT type 1 from 2022"},
                         {u"Apartments:", u"251"},
                         {u"Splitter:", u""},
                         {u"Length of fiber:", u"to 9 km"},
                         {u"Branch fiber length:", u"1500 m"},
                         {u"Target attenuation:", u"21.5 dB"}};
    Bytes body = Layout1(2);
    // The first ID has two control bytes, which must come through unchanged as text. The second
    // has 13 characters and is cut to 12.
    const Bytes fibers =
        Fibers({Fiber(3, 1, {0x01, 0x02, 'A', 'B'}, 187, 1), Fiber(1, 2, Ascii("PON-ID-TWELVE"), 0, 9)});
    body.insert(body.end(), fibers.begin(), fibers.end());
    const Rows rows = {{u"Splitter:", u"3"},
                       {u"Fiber:", u"1"},
                       {u"PON ID:", u"\x01\x02"
                                    u"AB"},
                       {u"Attenuation:", u"18.7 dB"},
                       {u"Rating:", u"Ok"},
                       {u"Splitter:", u"1"},
                       {u"Fiber:", u"2"},
                       {u"PON ID:", u"PON-ID-TWELV"},
                       {u"Attenuation:", u"0.0 dB"},
                       {u"Rating:", u"!!! Unknown value !!!"}};
    Expect(541, body, config, rows, rows);
    // Type 545 is the body of 541 behind one extra byte, whose value has no effect on the expected
    // rows.
    Bytes body545 = {0xEE};
    body545.insert(body545.end(), body.begin(), body.end());
    Expect(545, body545, config, rows, rows);
}

// The first record sets the fields to their not-present values: 251 for a byte, 0xFFFB for a word,
// 0xFFFFFFFB for a double word. Besides the job number, only the ONT and the target attenuation
// then remain, shown as plain numbers. The second record fills some fields to bring their rows
// back.
TEST_P(Installation, Layout2LeavesNotPresentFieldsOut) {
    Bytes job(59, 0);
    PutLittleD(job, 0, 17);
    job[4] = 251;
    PutLittleD(job, 5, 0xFFFFFFFB);
    PutLittleW(job, 9, 0xFFFB);
    PutLittleW(job, 11, 0xFFFB);
    PutLittleD(job, 13, 0xFFFFFFFB);
    PutLittleW(job, 17, 0xFFFB);
    PutLittleW(job, 19, 0xFFFB);
    PutLittleD(job, 21, 0xFFFFFFFB); // always shown
    job[25] = job[26] = 251;
    PutLittleW(job, 27, 0xFFFB);
    job[29] = job[30] = 251;
    PutBytes(job, 31, Splitter({}));
    job[51] = 251;
    PutLittleD(job, 52, 0xFFFFFFFB);
    job[56] = 251;
    PutLittleW(job, 57, 0xFFFB); // always shown
    // Two bytes precede the job block in type 549, and the single zero after it is the count of an
    // empty fiber list.
    Bytes sparse = {0, 0};
    sparse.insert(sparse.end(), job.begin(), job.end());
    sparse.push_back(0);
    Expect(549, sparse,
           {{u"Job number:", u"17"}, {u"ONT:", u"4294967291"}, {u"Target attenuation:", u"6553.1 dB"}}, {},
           {});

    job[4] = 0;
    // One above the not-present value, so it has to appear as the ordinary number 65532.
    PutLittleW(job, 9, 0xFFFC);
    PutLittleD(job, 13, 33);
    job[26] = 1;
    // Power is in tenths of a mW: 25 reads as 2.5 mW.
    PutLittleW(job, 27, 25);
    PutBytes(job, 31, Splitter({0, 4, 9}));
    job[56] = 0;
    Bytes full = {0, 0};
    full.insert(full.end(), job.begin(), job.end());
    // In hex form 7 of the ID bytes are shown, so the eighth, 0xFF, must not appear. The
    // attenuation of a fiber has no not-present value in this type: 0xFFFB reads as 6553.1 dB.
    const Bytes fibers = Fibers({Fiber(2, 5, {0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 1, 0xFF}, 0xFFFB, 3)});
    full.insert(full.end(), fibers.begin(), fibers.end());
    const Rows config = {{u"Job number:", u"17"},         {u"Access/Inhouse:", u"Level 3"},
                         {u"Cabinet:", u"65532"},         {u"Area code:", u"33"},
                         {u"ONT:", u"4294967291"},        {u"Transmit power type:", u"Manual"},
                         {u"Transmit power:", u"2.5 mW"}, {u"Splitter:", u"1, 5, 10"},
                         {u"PON ID Format:", u"HEX"},     {u"Target attenuation:", u"6553.1 dB"}};
    const Rows rows = {{u"Splitter:", u"2"},
                       {u"Fiber:", u"5"},
                       {u"PON ID:", u"DE AD BE EF 00 00 01 "},
                       {u"Attenuation:", u"6553.1 dB"},
                       {u"Rating:", u"Deactivated"}};
    CMDlgView* page = OpenOne(549, full);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), WithHeader(config));
    EXPECT_EQ(ResultRows(page), WithHeader(rows));
    // The CSV puts the transmit power's unit in a column of its own.
    Rows csvConfig = config;
    // Index 6 is the power row of config, counted from the job number at 0; a row added before it
    // moves the index.
    csvConfig[6] = {u"Transmit power:", u"2.5", u"mW"};
    EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(csvConfig) + CsvOf(rows));
}

// Job block of layouts 3 and 4: 70 or 96 bytes with the PON ID settings
// behind, form by the body's first byte.
Bytes JobBody(WORD type, BYTE selector, const Bytes& job, BYTE format, WORD target, const Bytes& fibers) {
    // The block is padded or cut to this size, since the settings behind it are found by fixed
    // offsets. With 96 bytes the format byte lands at 2 + 96 = 98 and the target at 99.
    const size_t jobSize = type == 568 ? 70 : 96;
    Bytes b = {selector, 0xAA};
    Bytes block = job;
    block.resize(jobSize, 0);
    b.insert(b.end(), block.begin(), block.end());
    b.push_back(format);
    b.push_back(BYTE(target & 0xFF));
    b.push_back(BYTE(target >> 8));
    // Type 605 has one more byte here, at offset 101, which selects the PON ID length; the fiber
    // list test overwrites it.
    if (type == 605) b.push_back(0);
    b.insert(b.end(), fibers.begin(), fibers.end());
    return b;
}

// The selector byte picks the form of the job block: 0 the short form, 1 the level form, and 7
// none, which leaves just the settings rows. Within the level form the access byte decides between
// the level 3 and level 4 fields.
TEST_P(Installation, Layouts3And4FormsAndLevelBlocks) {
    Bytes form0(20, 0);
    PutLittleD(form0, 0, 9);
    PutLittleD(form0, 4, 10);
    form0[8] = 4;
    // Not present, so no row is expected for it, nor for the double word at 16.
    PutLittleW(form0, 9, 0xFFFB);
    form0[11] = 0;
    PutLittleW(form0, 12, 123);
    PutLittleW(form0, 14, 3);
    PutLittleD(form0, 16, 0xFFFFFFFB);
    Bytes level4(70, 0);
    PutLittleD(level4, 0, 9);
    level4[4] = 1;
    level4[5] = 0;
    PutLittleD(level4, 6, 555);
    // Nine characters go into an 8-byte field. The next write replaces the ninth, so the field has
    // no terminating zero and the reader must stop at its size: "HOME-123".
    PutBytes(level4, 10, Ascii("HOME-1234"));
    PutBytes(level4, 18, Ascii("Hall"));
    PutBytes(level4, 44, Ascii("Other"));
    Bytes level3(96, 0);
    PutLittleD(level3, 0, 9);
    level3[4] = 0;
    level3[5] = 251;
    PutLittleD(level3, 6, 4711);
    PutLittleW(level3, 10, 0xFFFB);
    PutLittleW(level3, 12, 8);
    PutLittleD(level3, 14, 0xFFFFFFFB);
    PutLittleD(level3, 18, 556);
    level3[22] = 0;
    level3[23] = 251;
    PutBytes(level3, 24, Splitter({}));
    // Exactly 26 characters, filling the field up to offset 70 with no terminator; reading on
    // would run into "Others".
    PutBytes(level3, 44, Ascii("Description text of 26 ch!"));
    PutBytes(level3, 70, Ascii("Others"));
    Bytes noBlock = level4;
    // Without a level the access row and the fields from the ONT on go, while the job number and
    // fiber length in front of them stay.
    noBlock[4] = 251;
    // The target is in hundredths of a dB in these layouts: 1875 reads as 18.75 dB, where the
    // earlier ones count in tenths.
    const Rows settings = {{u"PON ID Format:", u"Netcologne"}, {u"Target attenuation:", u"18.75 dB"}};
    const struct {
        WORD type;
        BYTE selector;
        Bytes job;
        Rows rows;
    } cases[] = {
        {568,
         0,
         form0,
         {{u"Job number:", u"9"},
          {u"ONT:", u"10"},
          {u"Number of fibers:", u"4"},
          {u"Transmit power type:", u"Automatic"},
          {u"Transmit power:", u"12.3 mW"},
          {u"Cabinet:", u"3"}}},
        {568,
         1,
         level4,
         {{u"Job number:", u"9"},
          {u"Access/Inhouse:", u"Level 4"},
          {u"Length of fiber:", u"to 3 km"},
          {u"ONT:", u"555"},
          {u"Home ID:", u"HOME-123"},
          {u"Description:", u"Hall"},
          {u"Others:", u"Other"}}},
        {568, 1, noBlock, {{u"Job number:", u"9"}, {u"Length of fiber:", u"to 3 km"}}},
        {568, 7, level4, {}},
        {593,
         1,
         level3,
         {{u"Job number:", u"9"},
          {u"Access/Inhouse:", u"Level 3"},
          {u"Area code:", u"4711"},
          {u"Branch:", u"8"},
          {u"ONT:", u"556"},
          {u"ONT type:", u"ONT type 1"},
          {u"Description:", u"Description text of 26 ch!"},
          {u"Others:", u"Others"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " selector " << int(c.selector));
        Rows config = c.rows;
        config.insert(config.end(), settings.begin(), settings.end());
        Rows csvConfig = config;
        // The CSV gives the unit its own column, so the two-cell grid row becomes three cells.
        for (auto& row : csvConfig)
            if (row[0] == u"Transmit power:") row = {row[0], u"12.3", u"mW"};
        CMDlgView* page = OpenOne(c.type, JobBody(c.type, c.selector, c.job, 5, 1875, Fibers({})));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ConfigRows(page), WithHeader(config));
        EXPECT_EQ(ResultRows(page), kHeaderOnly);
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(csvConfig));
    }
}

// The fiber list of variants 2 and 3: PON IDs by format, the 605 length
// selector, signed attenuations, a splitter-0 fiber written without its
// "Splitter:" line, counts above 64 and a list cut by the record's end.
TEST_P(Installation, FiberListsByVariantAndFormat) {
    const Bytes raw = {0x01, 0x02, 0x03};
    const std::u16string nr = u"Not received (n/r)";
    // In the 603 cases with format 2, IDs containing a dash are shown as text in the grid and the
    // others as seven hex bytes, while the CSV has text for both. Attenuation is signed hundredths
    // here: -150 reads as -1.50 dB, 0x8000 as not received and 0x8001 as not available. For 605,
    // length selector 1 shows 4 ID bytes and 0 shows 7.
    const struct {
        WORD type;
        BYTE format, lengthSelector;
        Bytes fiber;
        Rows rows;
        std::u16string csvPonId = {}; // where the CSV's PON ID differs from the grid's
    } cases[] = {
        {593,
         2,
         0,
         Fiber(1, 1, raw, 1234, 0),
         {{u"Splitter:", u"1"},
          {u"Fiber:", u"1"},
          {u"PON ID:", u"\x01\x02\x03"},
          {u"Attenuation:", u"12.34 dB"},
          {u"Rating:", u"Not tested"}}},
        {603,
         2,
         0,
         Fiber(1, 1, raw, WORD(-150), 2),
         {{u"Splitter:", u"1"},
          {u"Fiber:", u"1"},
          {u"PON ID:", u"01 02 03 00 00 00 00 "},
          {u"Attenuation:", u"-1.50  dB"},
          {u"Rating:", u"Not Ok"}},
         u"\x01\x02\x03"},
        {603,
         2,
         0,
         Fiber(5, 3, Ascii("AB/CD"), 0, 1),
         {{u"Splitter:", u"5"},
          {u"Fiber:", u"3"},
          {u"PON ID:", u"41 42 2F 43 44 00 00 "},
          {u"Attenuation:", u"0.00  dB"},
          {u"Rating:", u"Ok"}},
         u"AB/CD"},
        {603,
         2,
         0,
         Fiber(0, 4, Ascii("1/23-4"), 0x8001, 1),
         {{u"Fiber:", u"4"},
          {u"PON ID:", u"1/23-4"},
          {u"Attenuation:", u"Not available (n/a)"},
          {u"Rating:", u"Ok"}}},
        {603,
         2,
         0,
         Fiber(9, 4, Ascii("AB-1-CD"), 0x8000, 1),
         {{u"Splitter:", u"9"},
          {u"Fiber:", u"4"},
          {u"PON ID:", u"AB-1-CD"},
          {u"Attenuation:", nr},
          {u"Rating:", u"Ok"}}},
        {605,
         0,
         1,
         Fiber(2, 2, {0xA, 0xB, 0xC, 0xD, 0xE}, 0, 1),
         {{u"Splitter:", u"2"},
          {u"Fiber:", u"2"},
          {u"PON ID:", u"0A 0B 0C 0D "},
          {u"Attenuation:", u"0.00  dB"},
          {u"Rating:", u"Ok"}}},
        {605,
         3,
         0,
         Fiber(2, 2, {0xA, 0xB, 0xC, 0xD, 0xE}, 0, 1),
         {{u"Splitter:", u"2"},
          {u"Fiber:", u"2"},
          {u"PON ID:", u"0A 0B 0C 0D 0E 00 00 "},
          {u"Attenuation:", u"0.00  dB"},
          {u"Rating:", u"Ok"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " format " << int(c.format) << " fiber " << int(c.fiber[1]));
        // Selector 7 yields no job rows, which leaves the format and the target as the whole
        // configuration.
        Bytes body = JobBody(c.type, 7, {}, c.format, 100, Fibers({c.fiber}));
        // Offset 101 is 2 leading bytes, 96 of job block, the format and the 2 target bytes.
        if (c.type == 605) body[101] = c.lengthSelector;
        CMDlgView* page = OpenOne(c.type, body);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ResultRows(page), WithHeader(c.rows));
        const Rows config = {{u"PON ID Format:", c.format == 0   ? u"HEX"
                                                 : c.format == 2 ? u"Telekom"
                                                                 : u"KPN"},
                             {u"Target attenuation:", u"1.00 dB"}};
        Rows csvRows = c.rows;
        for (auto& row : csvRows)
            if (row[0] == u"PON ID:" && !c.csvPonId.empty()) row[1] = c.csvPonId;
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(config) + CsvOf(csvRows));
    }

    // 200 counted, 64 read; then a list that the record cuts in its third
    // entry.
    std::vector<Bytes> many;
    // 70 entries are stored, more than the 64 read, so it is the limit and not the end of the data
    // that stops the list.
    for (int i = 0; i < 70; ++i)
        many.push_back(Fiber(1, BYTE(i + 1), Ascii("ID"), 10, 1));
    CMDlgView* page = OpenOne(568, JobBody(568, 7, {}, 1, 100, Fibers(many, 200)));
    ASSERT_NE(page, nullptr);
    Rows rows = ResultRows(page);
    ASSERT_EQ(rows.size(), 1u + 64 * 5);
    EXPECT_EQ(rows.back(), (std::vector<std::u16string>{u"Rating:", u"Ok"}));
    // Five rows per fiber after the title row: fiber 64 starts at 63 * 5 + 1 = 316 with its
    // splitter, and its number is at 317.
    EXPECT_EQ(rows[64 * 5 - 3], (std::vector<std::u16string>{u"Fiber:", u"64"}));
    Bytes cut = JobBody(568, 7, {}, 1, 100, Fibers({many[0], many[1], many[2]}));
    // Leaves 12 of the third entry's 17 bytes. A partial entry is dropped whole, so two fibers of
    // five rows remain.
    cut.resize(cut.size() - 5);
    page = OpenOne(568, cut);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ResultRows(page).size(), 1u + 2 * 5);
    // One heading, two settings lines and the ten fiber lines.
    EXPECT_EQ(CsvLines(Csv(u"GPON")).size(), 1u + 2 + 2 * 5);
}

TEST_P(Installation, FlaggedRecordKeepsHeadersAndWritesItsHeadingAlone) {
    // The body is otherwise complete, with a fiber and settings, so the missing rows come from the
    // flag alone.
    CMDlgView* page =
        OpenOne(WORD(603 | kFlagged), JobBody(603, 0, {1, 2, 3}, 0, 100, Fibers({Fiber(1, 1, {1}, 1, 1)})));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), kHeaderOnly);
    EXPECT_EQ(ResultRows(page), kHeaderOnly);
    EXPECT_EQ(Csv(u"GPON"), u"GPON;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, Installation, ::testing::Values(5, 6));

} // namespace installation_test
} // namespace opticaltest
