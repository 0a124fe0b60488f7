// What the SHDSL tests share: line-pair bodies with every value absent, and
// the "Result" and "EOC" pages reached as a user reaches them.
#pragma once

#include "result_pages.h"
#include "shdslpairpages.h"

#include <string>
#include <vector>

namespace shdsltest {

using viewerhost::Bytes;

// Body offsets of one layout as the tests write them.
struct PairLayout {
    WORD type;
    size_t size, stride, counters, alarms, eocStatus, state, discovery, inventory, unitCount, link;
};
extern const PairLayout k111, k168, k288;
const PairLayout& LayoutOf(WORD type);

// A body of the type's layout: pair index, the line-values and alarm
// blocks present, every value absent, the EOC blocks absent.
Bytes PairBody(WORD type, BYTE pair = 0, BYTE units = 0, BYTE stuMode = 0);
// The entry's byte of a line-values, counter or alarm block.
size_t LineValue(const PairLayout& l, int entry, size_t field);
size_t Counter(const PairLayout& l, int entry, size_t field);
size_t Alarm(const PairLayout& l, int entry, size_t field);

using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// Every cell of the grid whose text is wider than its column shows its
// text whole in the grid's tip; the number of such cells.
int ExpectCutCellsShowTheirTip(CSpreadSheet& grid);

class ShdslPages : public viewerhost::ResultPages {
protected:
    // "Line Result", then its tab "Line Pair<n>".
    CShdslEx* SelectPair(int number, int nth = 0);
    // Then the container's tab of that title: the page shown, or null.
    CMDlgView* SelectPairPage(int number, const std::u16string& tab, int nth = 0);
    Rows Units(int number = 1);
    Rows Params(int number = 1);
    Rows Eoc(int number = 1);
};

} // namespace shdsltest
