/*
 * Keeps one on/off mark per option, changed by value or position, and lists every living object so
 * that one call can return them all to their initial marks.
 */
#include "offermarks.h"

#include <algorithm>

namespace {

// Created on first use, so marks constructed as statics in other source files can register
// whatever the initialization order.
std::vector<HcfgOfferMarks*>& AllMarks() {
    static std::vector<HcfgOfferMarks*> all;
    return all;
}

} // namespace

HcfgOfferMarks::HcfgOfferMarks(std::span<const HcfgOption> options, std::initializer_list<BYTE> initial)
    : m_Options(options), m_Initial(initial) {
    // Options beyond the given initial marks start as not offered.
    m_Initial.resize(options.size(), 0);
    m_Marks = m_Initial;
    AllMarks().push_back(this);
}

HcfgOfferMarks::~HcfgOfferMarks() {
    auto& all = AllMarks();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void HcfgOfferMarks::MarkValue(DWORD value, bool offered) {
    for (size_t i = 0; i < m_Options.size(); ++i)
        if (m_Options[i].dwValue == value) {
            m_Marks[i] = offered ? 1 : 0;
            return;
        }
}

void HcfgOfferMarks::MarkPosition(int index, bool offered) {
    if (index >= 0 && size_t(index) < m_Marks.size()) m_Marks[size_t(index)] = offered ? 1 : 0;
}

void HcfgOfferMarks::Reset() {
    m_Marks = m_Initial;
}

void HcfgOfferMarks::ResetAll() {
    for (HcfgOfferMarks* marks : AllMarks())
        marks->Reset();
}
