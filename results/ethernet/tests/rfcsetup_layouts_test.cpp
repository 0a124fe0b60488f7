// The set-up page's offset tables, layout by layout: fields written at the
// offsets each layout gives show in the grid and the CSV at their rows.
#include "eth_records.h"
#include "lacp_data.h"
#include "lldp_data.h"
#include "rfcconfig_data.h"
#include "rfcsummary_data.h"
#include "trafficgen_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace rfcsetup_layouts_test {

using namespace ethtest;

// One record layout. Each offset from `list` to `mask` counts from the configuration block, so a
// field's place in the body is `config` plus the offset. For type 361 the profile lies at 2 + 208
// = 210.
struct Layout {
    WORD type;
    size_t config;             // body offset of the configuration block
    // A `list` of 0 stands for a layout without a frame-size row. `entry` is the byte distance
    // between table entries, not a count.
    size_t list, table, entry; // frame-size list and table (entry 0: fixed sizes)
    size_t profile, ipMode, ownUdp, dstUdp, mask;
    const char16_t* dhcpLabel; // first DHCPv6 row, or none
};

// A row with `config` 0 has no two head bytes, and for those types the test expects the result
// grid to be reported hidden. In each row the destination port lies two bytes before the own port.
const Layout kLayouts[] = {
    {334, 0, 30, 0, 0, 52, 72, 23, 21, 73, nullptr},
    {356, 0, 42, 0, 0, 64, 84, 23, 21, 85, nullptr},
    {350, 2, 42, 0, 0, 64, 84, 23, 21, 85, nullptr},
    {361, 2, 42, 58, 18, 208, 228, 23, 21, 229, nullptr},
    {373, 2, 42, 58, 18, 208, 248, 23, 21, 249, nullptr},
    {401, 2, 36, 52, 22, 234, 274, 17, 15, 275, nullptr},
    {524, 2, 36, 52, 22, 234, 274, 17, 15, 275, nullptr},
    {446, 2, 1, 17, 22, 278, 226, 276, 274, 251, u"DHCPv6 Pen:"},
    {461, 2, 1, 17, 22, 279, 226, 277, 275, 251, u"DHCPv6 Pen:"},
    {475, 2, 1, 17, 22, 312, 226, 310, 308, 251, u"DHCPv6 Pen:"},
    {503, 2, 0, 0, 0, 120, 34, 118, 116, 59, u"DHCPv6 Pen:"},
    {623, 2, 0, 0, 0, 235, 34, 233, 231, 59, u"DHCPv6 Pen:"},
};

// Returns the second cell of the first row with this label. The marker text for an absent row lets
// a test expect absence by comparison, as the layouts without a size list do.
std::u16string Value(const std::vector<std::vector<std::u16string>>& rows, const std::u16string& label) {
    for (const auto& row : rows)
        if (row[0] == label) return row[1];
    return u"<no row>";
}

TEST(RfcSetupLayouts, FieldsAtTheirLayoutsOffsets) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.type);
        Bytes b = ZeroBody(l.type);
        // The head's first byte is the direction. With the second left at 0, a type 350 record can
        // show its test error instead of the configuration.
        if (l.config == 2) b[0] = 1, b[1] = 1;
        const size_t c = l.config;
        // The list holds pairs of size code and switch. Code 3 means 512 bytes where sizes are
        // fixed; with a table it picks entry 3, for type 361 at 2 + 58 + 3 * 18 = 114, and the
        // 1000 written there must win.
        if (l.list) {
            SetBytes(b, c + l.list, {3, 1});
            if (l.entry) SetW(b, c + l.table + l.entry * 3, 1000);
        }
        SetText(b, c + l.profile, "Layout profile");
        b[c + l.ipMode] = 2;
        SetW(b, c + l.ownUdp, 1234);
        SetW(b, c + l.dstUdp, 4321);
        // Addresses are stored lowest byte first, so these four bytes read 255.255.252.0.
        SetBytes(b, c + l.mask, {0, 252, 255, 255});
        if (l.dhcpLabel) {
            // The DHCPv6 block moved forward with type 503. Type 524 also passes this comparison
            // but has no label, so it never gets here.
            const size_t dhcp = l.type >= 503 ? 69 : 261;
            b[c + dhcp] = 4; // PEN only
            SetD(b, c + dhcp + 3, 77);
        }
        const Bytes record = RecordBytes(6, l.type, b);
        TestGrid config({u"Parameter", u"Value"}), result({u"Parameter", u"Value"});
        bool hide = false;
        FillRfcCommonCfg(AsRecord(record), 6, config.grid, result.grid, &hide);
        const auto rows = config.Texts();
        // The profile name has to be the last row, so a row added after it fails here.
        EXPECT_EQ(rows.back(), (std::vector<std::u16string>{u"Profile name:", u"Layout profile"}));
        EXPECT_EQ(Value(rows, u"L3 - IP mode:"), u"DHCP server");
        EXPECT_EQ(Value(rows, u"L4 - Own UDP port:"), u"1234");
        EXPECT_EQ(Value(rows, u"L4 - Destination UDP port:"), u"4321");
        EXPECT_EQ(Value(rows, u"L3 - Net mask:"), u"255.255.252.0");
        EXPECT_EQ(Value(rows, u"Frame sizes:"),
                  l.list ? (l.entry ? u"1000 Byte" : u"512 Byte") : u"<no row>");
        if (l.dhcpLabel) {
            EXPECT_EQ(Value(rows, l.dhcpLabel), u"77");
        }
        EXPECT_EQ(hide, l.config == 0);
        const std::u16string csv =
            CsvOf([&](HANDLE file) { return ExportRfcCommonCfgCsv(file, AsRecord(record), 6); });
        EXPECT_NE(csv.find(u";Profile name:;Layout profile;\n"), std::u16string::npos);
        // Own port first, then destination, the reverse of their order in the record.
        EXPECT_NE(csv.find(u";L4 - Own UDP port:;1234;\n;L4 - Destination UDP port:;4321;\n"),
                  std::u16string::npos);
    }
}

// Every exporter of the family reports a write that fails.
TEST(EthCsvExporters, AFailedWriteIsReported) {
    // The file has to exist before the read-only open, because OPEN_EXISTING creates nothing.
    const std::string path = (std::filesystem::temp_directory_path() / "eth_csv_readonly.csv").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // A handle without write access: every write fails.
    HANDLE file = CreateFileW(CString(path.c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Pairs each exporter with a record type it writes; the shared signature lets one loop drive
    // them all.
    const struct {
        WORD type;
        BOOL (*write)(HANDLE, const tagMpRecord*, BYTE);
    } exporters[] = {{524, ExportRfcCommonCfgCsv},
                     {360, ExportRfcSummaryCsv},
                     {441, ExportTrafficGenCsv},
                     {447, ExportLacpCsv},
                     {448, ExportLldpCsv}};
    for (const auto& e : exporters) {
        const Bytes record = RecordBytes(5, e.type, ZeroBody(e.type));
        EXPECT_FALSE(e.write(file, AsRecord(record), 5)) << e.type;
    }
    // The handle was opened without sharing, so it is closed before the file is removed.
    CloseHandle(file);
    // A size of 0 shows that no exporter got a byte through.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::remove(path.c_str());
}

} // namespace rfcsetup_layouts_test
