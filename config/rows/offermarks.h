// Offer marks: the options of a choice table that the blocks list as
// available. A family defines one HcfgOfferMarks per choice table at
// namespace scope, so the marks are shared by all its pages and live as
// long as the library. Each fill first marks options from its block's
// entries (by the value an entry names or by the entry's position), then
// builds its rows offering only marked options; a mark changes only when a
// block lists its option again.
//
//   const HcfgOption kCodecs[] = {{u"G.711 ALaw", 1}, {u"G.729", 4}};
//   HcfgOfferMarks g_CodecMarks(kCodecs, {1, 0});
//   g_CodecMarks.MarkValue(entryValue, entryState == 1);
//   HcfgFillChoiceRow(grid, row, bytes, 7, 1, kCodecs, kHcfgAllOffered, &g_CodecMarks);
#pragma once

#include "gridrows.h"

#include <initializer_list>
#include <span>
#include <vector>

class HcfgOfferMarks {
public:
    // Missing initial marks are 0 (not offered).
    HcfgOfferMarks(std::span<const HcfgOption> options, std::initializer_list<BYTE> initial);
    ~HcfgOfferMarks();
    HcfgOfferMarks(const HcfgOfferMarks&) = delete;
    HcfgOfferMarks& operator=(const HcfgOfferMarks&) = delete;

    std::span<const HcfgOption> Options() const { return m_Options; }
    // The first option whose value is value; a value no option has changes nothing.
    void MarkValue(DWORD value, bool offered);
    // The option at index; an index outside the table changes nothing.
    void MarkPosition(int index, bool offered);
    bool Offered(size_t index) const { return index < m_Marks.size() && m_Marks[index] != 0; }

    // Back to the initial marks (tests run several fills in one process).
    void Reset();
    static void ResetAll();

private:
    std::span<const HcfgOption> m_Options;
    std::vector<BYTE> m_Initial;
    std::vector<BYTE> m_Marks;
};
