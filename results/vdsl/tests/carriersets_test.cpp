// The carrier-set writers on a real grid window and into a file on disk.
#include "result_pages.h"

#include "carriersets.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace carriersets_test {
namespace {

using viewerhost::Bytes;
using Rows = std::vector<std::vector<std::u16string>>;

// Joins byte pairs low byte first; an odd last byte is dropped.
std::u16string Utf16(const Bytes& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(bytes[i] | bytes[i + 1] << 8);
    return text;
}

// A grid of two columns and a header row in a hidden host window, and a CSV
// file of the process's own.
class CarrierSets : public ::testing::Test {
protected:
    // The grid is a child of the host window, so the host has to exist first.
    void SetUp() override {
        ASSERT_TRUE(
            host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 380, 280), &host, 100, WS_CHILD | WS_VISIBLE));
        // The process id keeps parallel test runs from sharing a file.
        path = std::filesystem::temp_directory_path() / ("carriersets_" + std::to_string(getpid()) + ".csv");
    }
    // The child goes before its parent. A test that exports nothing has no file, and remove then
    // just returns false.
    void TearDown() override {
        grid.DestroyWindow();
        host.DestroyWindow();
        std::filesystem::remove(path);
    }
    // The text the writer leaves in a fresh file; *ok its result.
    template <class Writer>
    std::u16string Csv(Writer write, DWORD access = GENERIC_WRITE, BOOL* ok = nullptr) {
        // OPEN_EXISTING needs the file to be there, and writing it empty drops the text of an
        // earlier call.
        viewerhost::WriteFile(path, {});
        HANDLE file = CreateFileW(CString(path.u16string().c_str()), access, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        const BOOL result = write(file);
        if (ok) *ok = result;
        // The handle was opened without sharing, so it has to be closed before the file is read
        // back.
        CloseHandle(file);
        return Utf16(viewerhost::ReadFile(path));
    }
    void TwoColumns() {
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        // Cutting back to the header drops the rows of the previous case, as the loops reuse one
        // grid.
        grid.SetRowCount(1);
        grid.SetItemText(0, 0, CString(u"Parameter"));
        grid.SetItemText(0, 1, CString(u"Value"));
    }
    CWnd host;
    CSpreadSheet grid;
    std::filesystem::path path;
};

// Lists of three entries followed by a guard byte that the writers must not
// take for a fourth entry's flag.
struct ListCase {
    // Pairs of value and flag. The first clear flag ends the list: in the third case the entries
    // behind it have their flags set and still give nothing.
    Bytes list;
    // Value 2 reads V43 in the one and F43c in the other; 7 and 251 have no name and give the
    // unknown text in both.
    std::vector<std::u16string> texts, gfastTexts;
};
// ColumnsUnderTheirTitles picks the first three cases by index, so their order matters.
const ListCase kLists[] = {
    {{0, 1, 2, 1, 1, 0, 1}, {u"A43", u"V43"}, {u"A43", u"F43c"}},
    {{0, 1, 1, 1, 2, 1, 1}, {u"A43", u"B43", u"V43"}, {u"A43", u"B43", u"F43c"}},
    {{0, 0, 1, 1, 2, 1, 1}, {}, {}},
    {{7, 1, 251, 1, 0, 0, 0},
     {u"!!! Unknown value !!!", u"!!! Unknown value !!!"},
     {u"!!! Unknown value !!!", u"!!! Unknown value !!!"}},
};

TEST_F(CarrierSets, RowsAppendAtTheRunningRow) {
    for (const bool gfast : {false, true})
        for (const ListCase& c : kLists) {
            SCOPED_TRACE(testing::Message() << "gfast " << gfast << " first " << int(c.list[0]));
            TwoColumns();
            // Starts below the header; the writer moves it on with the rows it adds, so it ends
            // equal to the grid's row count, which is 1 for the empty list.
            int row = 1;
            (gfast ? AddGfastCarrierSetRows : AddCarrierSetRows)(c.list.data(), kCarrierSetEntries, &grid,
                                                                 &row);
            const auto& texts = gfast ? c.gfastTexts : c.texts;
            Rows expected{{u"Parameter", u"Value"}};
            for (size_t i = 0; i < texts.size(); ++i)
                expected.push_back({u"CarrierSet " + std::u16string(1, char16_t(u'1' + i)), texts[i]});
            EXPECT_EQ(viewerhost::GridTexts(&grid), expected);
            EXPECT_EQ(row, grid.GetRowCount());
        }
}

// The count caps the entries although all three flags are set, and a null list counts as empty.
TEST_F(CarrierSets, CountLimitsTheEntries) {
    const Bytes list = {1, 1, 0, 1, 2, 1};
    EXPECT_EQ(CarrierSetCount(list.data(), 1), 1);
    EXPECT_EQ(CarrierSetCount(list.data(), 0), 0);
    EXPECT_EQ(CarrierSetCount(nullptr, 3), 0);
    TwoColumns();
    int row = 1;
    AddCarrierSetRows(list.data(), 2, &grid, &row);
    EXPECT_EQ(viewerhost::GridTexts(&grid),
              (Rows{{u"Parameter", u"Value"}, {u"CarrierSet 1", u"B43"}, {u"CarrierSet 2", u"A43"}}));
}

TEST_F(CarrierSets, CsvLineWrittenAlsoWithoutValidEntry) {
    for (const bool gfast : {false, true})
        for (const ListCase& c : kLists) {
            std::u16string expected = u";Carrier sets:;";
            for (const std::u16string& t : gfast ? c.gfastTexts : c.texts)
                expected += t + u";";
            // For the empty list this leaves the label and the line end alone.
            expected += u"\n";
            // Starts FALSE, so TRUE has to come from the writer.
            BOOL ok = FALSE;
            EXPECT_EQ(Csv(
                          [&](HANDLE file) {
                              return (gfast ? ExportGfastCarrierSets
                                            : ExportCarrierSets)(c.list.data(), kCarrierSetEntries, file);
                          },
                          GENERIC_WRITE, &ok),
                      expected);
            EXPECT_TRUE(ok);
        }
}

TEST_F(CarrierSets, CsvFailedWriteIsReported) {
    const Bytes list = {0, 1, 1, 1, 2, 1};
    BOOL ok = TRUE;
    // A handle opened for reading makes the write fail. ok starts TRUE, so the FALSE below comes
    // from the writer, and the file stays empty.
    EXPECT_EQ(Csv([&](HANDLE file) { return ExportCarrierSets(list.data(), 3, file); }, GENERIC_READ, &ok),
              u"");
    EXPECT_FALSE(ok);
}

// The columns form: a header row of titles over one row of texts per call;
// a list without a valid entry still adds its (empty) row.
TEST_F(CarrierSets, ColumnsUnderTheirTitles) {
    grid.SetFixedRowCount(1);
    grid.SetRowCount(1);
    AddCarrierSetColumns(&grid, kLists[0].list.data(), kCarrierSetEntries);
    EXPECT_EQ(viewerhost::GridTexts(&grid), (Rows{{u"CarrierSet 1", u"CarrierSet 2"}, {u"A43", u"V43"}}));
    // The clear first flag gives a row of blanks and no new column.
    AddCarrierSetColumns(&grid, kLists[2].list.data(), kCarrierSetEntries);
    // The third entry adds a column, and the rows above get an empty cell there.
    AddCarrierSetColumns(&grid, kLists[1].list.data(), kCarrierSetEntries);
    EXPECT_EQ(viewerhost::GridTexts(&grid), (Rows{{u"CarrierSet 1", u"CarrierSet 2", u"CarrierSet 3"},
                                                  {u"A43", u"V43", u""},
                                                  {u"", u"", u""},
                                                  {u"A43", u"B43", u"V43"}}));

    CSpreadSheet empty;
    ASSERT_TRUE(empty.Create(CRect(0, 0, 100, 50), &host, 101, WS_CHILD));
    empty.SetFixedRowCount(1);
    empty.SetRowCount(1);
    // On a grid without columns the row is added all the same: two rows, zero columns.
    AddCarrierSetColumns(&empty, kLists[2].list.data(), kCarrierSetEntries);
    EXPECT_EQ(empty.GetRowCount(), 2);
    EXPECT_EQ(empty.GetColumnCount(), 0);
    // TearDown destroys only the fixture's own grid, so this one has to go here, before its host.
    empty.DestroyWindow();
}

} // namespace
} // namespace carriersets_test
