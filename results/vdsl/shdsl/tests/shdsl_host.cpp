/*
 * Builds line-pair bodies for the tests and walks the viewer's tabs to read the resulting grids.
 * PairBody starts from zeros and places its bytes through the layout constants and the three
 * offset helpers; the page methods go from the group tab to the pair tab to the sub-page and
 * return the cell texts.
 */
#include "shdsl_host.h"

#include "../../tests/vdsl_host.h"
#include "shdslresource.h"

namespace shdsltest {

const PairLayout k111{111, 466, 5, 91, 253, 361, 373, 379, 391, 380, 458};
const PairLayout k168{168, 493, 6, 109, 271, 379, 391, 398, 410, 399, 477};
const PairLayout k288{288, 496, 6, 109, 271, 379, 391, 400, 412, 401, 479};

// Types other than 168 and 288 get the 111 layout. The result refers to the constant itself, which
// lets PairBody compare addresses.
const PairLayout& LayoutOf(WORD type) {
    return type == 168 ? k168 : type == 288 ? k288 : k111;
}

size_t LineValue(const PairLayout& l, int entry, size_t field) {
    return 2 + l.stride * size_t(entry) + field;
}

size_t Counter(const PairLayout& l, int entry, size_t field) {
    return l.counters + 9 * size_t(entry) + field;
}

size_t Alarm(const PairLayout& l, int entry, size_t field) {
    return l.alarms + 1 + 6 * size_t(entry) + field;
}

Bytes PairBody(WORD type, BYTE pair, BYTE units, BYTE stuMode) {
    const PairLayout& l = LayoutOf(type);
    Bytes b(l.size, 0);
    b[0] = pair;
    b[1] = 1;
    for (int k = 0; k < 18; ++k) {
        // The bound keeps the last entry off the counters: with stride 5, entry 17 ends at 2 + 85
        // + 3 = 90, and the counters start at 91.
        for (size_t f = 0; f + 1 < l.stride; ++f)
            b[LineValue(l, k, f)] = 0x84;
        for (size_t f = 1; f < 9; ++f)
            b[Counter(l, k, f)] = 251;
        // Has to follow the loop, which also fills bytes 3 and 4 of the entry.
        viewerhost::PutLittleW(b, Counter(l, k, 3), 0xFFFB);
        for (size_t f = 0; f < 5; ++f)
            b[Alarm(l, k, f)] = 251;
    }
    b[l.alarms] = 1;
    b[l.state + 1] = b[l.state + 2] = 251;
    viewerhost::PutLittleW(b, l.state + 4, 0xFFFB);
    b[l.unitCount] = units;
    b[l.link] = stuMode;
    if (&l == &k111) {
        viewerhost::PutLittleW(b, l.link + 5, 0xFFFB);
        b[l.link + 7] = 251;
    } else {
        // Type 288 has one more byte before the voltage: 410 + 1 = 411 for type 168, 412 + 2 = 414
        // for type 288.
        const size_t voltage = type == 168 ? l.link + 1 : l.link + 2;
        if (type == 288) b[l.link + 1] = 251;
        viewerhost::PutLittleW(b, voltage, 0xFFFB);
        b[voltage + 2] = 251;
        viewerhost::PutLittleD(b, voltage + 11, 0xFFFFFFFB);
    }
    return b;
}

CShdslEx* ShdslPages::SelectPair(int number, int nth) {
    auto* group = dynamic_cast<CMpTabContainer*>(SelectTab(u"Line Result"));
    std::u16string wide;
    // The digits are ASCII, so widening each char gives the right UTF-16 text.
    for (char c : std::to_string(number))
        wide += char16_t(c);
    return dynamic_cast<CShdslEx*>(vdsltest::ClickTab(group, u"Line Pair" + wide, nth));
}

CMDlgView* ShdslPages::SelectPairPage(int number, const std::u16string& tab, int nth) {
    return vdsltest::ClickTab(SelectPair(number, nth), tab);
}

Rows ShdslPages::Units(int number) {
    return viewerhost::GridTexts(PageGrid(SelectPairPage(number, u"Result"), IDC_SHDSL_UNITS));
}

Rows ShdslPages::Params(int number) {
    return viewerhost::GridTexts(PageGrid(SelectPairPage(number, u"Result"), IDC_SHDSL_PARAMS));
}

Rows ShdslPages::Eoc(int number) {
    return viewerhost::GridTexts(PageGrid(SelectPairPage(number, u"EOC"), IDC_SHDSL_PARAMS));
}

// A failed expectation does not stop the loop, so each cut cell without a tip is reported. A grid
// with no cut cell passes and returns 0, which a caller can check.
int ExpectCutCellsShowTheirTip(CSpreadSheet& grid) {
    int cut = 0;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            if (!viewerhost::GridCellCut(grid, r, c)) continue;
            ++cut;
            EXPECT_TRUE(viewerhost::GridTipShows(grid, r, c))
                << "cell (" << r << ", " << c << ") \"" << qx::ToUtf8(grid.GetItemText(r, c).GetString())
                << "\" cut without a tip";
        }
    return cut;
}

} // namespace shdsltest
