#include "mptypes.h"

#include "mptyperows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

struct GroupRow {
    UINT title;
    const char* pageClass;
};
const GroupRow kGroups[MP_GROUP_COUNT] = {
    {362, "CParConfig"},  {363, "CParLineResult"}, {713, "CParConfig"},  {59916, "CParConfig"},
    {5080, "CParConfig"}, {5517, "CParConfig"},    {5460, "CParConfig"}, {5867, "CParConfig"},
    {6595, "CParConfig"}, {6836, "CParConfig"},
};

struct Registry {
    tagMpTypeEntry rows[MP_TYPE_TABLE_ROWS];
    tagMpGroupEntry groups[MP_GROUP_COUNT];
    std::map<std::string, MpCreatePageFn> named;
    std::map<std::string, MpCsvExportFn> namedCsv;
    std::map<std::string, int> bound; // class name -> number of bindings
    std::vector<CString> errors;
    int index[MP_TYPE_MASK + 1];

    Registry() {
        static_assert(MP_TYPE_ROW_COUNT == MP_TYPE_TABLE_ROWS);
        std::fill(std::begin(index), std::end(index), -1);
        for (size_t i = 0; i < MP_TYPE_ROW_COUNT; ++i) {
            const MpTypeRow& r = g_aMpTypeRows[i];
            rows[i] = {r.type,  nullptr, nullptr,     r.title,     r.group,
                       nullptr, nullptr, r.pageClass, r.exportsCsv};
            if (r.type <= MP_TYPE_MASK && index[r.type] < 0) index[r.type] = int(i);
        }
        for (size_t g = 0; g < MP_GROUP_COUNT; ++g)
            groups[g] = {nullptr, kGroups[g].title, 0, 0, kGroups[g].pageClass};
    }

    void Error(const char* className, const char* what) {
        CString text;
        text.Format(u"%hs: %hs", className, what);
        errors.push_back(text);
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

bool Bind(Registry& reg, const char* className, MpCreatePageFn create, MpFilterFn filter, MpCsvExportFn csv) {
    bool found = false, csvRows = false;
    for (tagMpTypeEntry& e : reg.rows) {
        if (strcmp(e.pszClass, className) != 0) continue;
        found = true;
        e.pfnCreate = create;
        e.pfnFilter = filter;
        if (e.bExportsCsv) {
            e.pfnCsv = csv;
            csvRows = true;
        }
    }
    for (tagMpGroupEntry& g : reg.groups) {
        if (strcmp(g.pszClass, className) != 0) continue;
        found = true;
        g.pfnCreate = create;
    }
    if (!found) return false;
    if (csv && !csvRows) reg.Error(className, "has a CSV export but no row that exports CSV");
    if (!csv && csvRows) reg.Error(className, "has rows that export CSV but no CSV export");
    return true;
}

} // namespace

tagMpTypeEntry* MpTypeTable() {
    return Reg().rows;
}

tagMpGroupEntry* MpGroupTable() {
    return Reg().groups;
}

int MpTypeEntryIndex(WORD type) {
    return Reg().index[type & MP_TYPE_MASK];
}

const tagMpTypeEntry* MpFindTypeEntry(WORD type) {
    int i = MpTypeEntryIndex(type);
    return i < 0 ? nullptr : &Reg().rows[i];
}

void MpRegisterPageClass(const char* className, MpCreatePageFn create, MpFilterFn filter, MpCsvExportFn csv) {
    Registry& reg = Reg();
    if (!className) return;
    if (++reg.bound[className] > 1) reg.Error(className, "is bound twice");
    if (!Bind(reg, className, create, filter, csv)) reg.Error(className, "owns no row of the table");
}

void MpRegisterNamedCreator(const char* name, MpCreatePageFn create) {
    if (!name) return;
    Registry& reg = Reg();
    if (reg.named.count(name)) reg.Error(name, "is bound twice");
    reg.named[name] = create;
}

MpCreatePageFn MpFindCreator(const char* name) {
    if (!name) return nullptr;
    Registry& reg = Reg();
    auto it = reg.named.find(name);
    return it == reg.named.end() ? nullptr : it->second;
}

MpCreatePageFn MpFindClassCreator(const char* className) {
    if (!className) return nullptr;
    for (const tagMpTypeEntry& row : Reg().rows)
        if (row.pfnCreate && strcmp(row.pszClass, className) == 0) return row.pfnCreate;
    return MpFindCreator(className);
}

void MpRegisterNamedCsv(const char* name, MpCsvExportFn csv) {
    if (!name) return;
    Registry& reg = Reg();
    if (reg.namedCsv.count(name)) reg.Error(name, "has its CSV export bound twice");
    reg.namedCsv[name] = csv;
}

MpCsvExportFn MpFindClassCsv(const char* className) {
    if (!className) return nullptr;
    Registry& reg = Reg();
    for (const tagMpTypeEntry& row : reg.rows)
        if (row.pfnCsv && strcmp(row.pszClass, className) == 0) return row.pfnCsv;
    auto it = reg.namedCsv.find(className);
    return it == reg.namedCsv.end() ? nullptr : it->second;
}

const std::vector<CString>& MpRegistrationErrors() {
    return Reg().errors;
}

MpScopedPageClass::MpScopedPageClass(const char* className, MpCreatePageFn create, MpFilterFn filter,
                                     MpCsvExportFn csv)
    : m_pszClass(className) {
    Registry& reg = Reg();
    m_aSaved.assign(std::begin(reg.rows), std::end(reg.rows));
    m_aSavedGroups.assign(std::begin(reg.groups), std::end(reg.groups));
    if (!Bind(reg, className, create, filter, csv)) reg.Error(className, "owns no row of the table");
}

MpScopedPageClass::~MpScopedPageClass() {
    Registry& reg = Reg();
    // Only this class's rows go back: bindings made meanwhile stay.
    for (size_t i = 0; i < MP_TYPE_TABLE_ROWS; ++i)
        if (strcmp(reg.rows[i].pszClass, m_pszClass) == 0) reg.rows[i] = m_aSaved[i];
    for (size_t g = 0; g < MP_GROUP_COUNT; ++g)
        if (strcmp(reg.groups[g].pszClass, m_pszClass) == 0) reg.groups[g] = m_aSavedGroups[g];
}

MpScopedNamedCreator::MpScopedNamedCreator(const char* name, MpCreatePageFn create)
    : m_pszName(name), m_pfnSaved(MpFindCreator(name)) {
    if (name) Reg().named[name] = create;
}

MpScopedNamedCreator::~MpScopedNamedCreator() {
    if (!m_pszName) return;
    if (m_pfnSaved)
        Reg().named[m_pszName] = m_pfnSaved;
    else
        Reg().named.erase(m_pszName);
}

void MpPlainFilter(tagMpRecord*, std::vector<tagMpRecord*>& work, CHmp5*, size_t index) {
    // The caller matched the record's type with the row before the call.
    if (index < work.size()) work.erase(work.begin() + std::ptrdiff_t(index));
}

void MpWalkTypeTable(std::vector<tagMpRecord*>& work, CHmp5* container,
                     const std::function<void(const tagMpTypeEntry& row, tagMpRecord* record)>& taken) {
    // Records left per type: a row whose type no record has left costs
    // nothing, so a file of types no row knows does not pay one pass per
    // row. The first pass always runs (it drops 457/540); after a filter
    // that may take other records the counts are taken again.
    // The types left, sorted: as many entries as records, not one per
    // possible type, so that taking the counts again costs what the list is.
    std::vector<WORD> left;
    auto countLeft = [&] {
        left.clear();
        for (const tagMpRecord* r : work)
            left.push_back(WORD(MpGetWord(reinterpret_cast<const BYTE*>(r) + 2) & MP_TYPE_MASK));
        std::sort(left.begin(), left.end());
    };
    auto anyLeft = [&](DWORD type) {
        return type <= MP_TYPE_MASK && std::binary_search(left.begin(), left.end(), WORD(type));
    };
    countLeft();
    bool first = true;
    for (const tagMpTypeEntry& e : Reg().rows) {
        if (!e.pfnCreate || !e.pfnFilter) continue;
        if (!first && !anyLeft(e.dwType)) continue;
        first = false;
        // One pass per row that compacts as it goes: work[0, kept) stays,
        // work[j, end) is still to see, the gap between is taken. Records the
        // plain filter would erase one by one (and the dropped 457/540) only
        // leave the gap, so a row costs time linear in the list. Any other
        // filter is handed the closed-up list it expects.
        const bool plain = e.pfnFilter == &MpPlainFilter;
        size_t kept = 0;
        auto closeGap = [&](size_t& j) {
            if (kept == j) return;
            work.erase(work.begin() + std::ptrdiff_t(kept), work.begin() + std::ptrdiff_t(j));
            j = kept;
        };
        for (size_t j = 0; j < work.size();) {
            tagMpRecord* r = work[j];
            const WORD whole = MpGetWord(reinterpret_cast<const BYTE*>(r) + 2);
            if (whole == 457 || whole == 540) {
                ++j;
                continue;
            }
            if ((whole & MP_TYPE_MASK) != e.dwType) {
                work[kept++] = r;
                ++j;
                continue;
            }
            if (plain) {
                ++j;
            } else {
                closeGap(j);
                const size_t before = work.size();
                e.pfnFilter(r, work, container, j);
                // A filter must take the record; one that does not would
                // stall the walk, so the record is taken here.
                if (work.size() == before && j < work.size() && work[j] == r)
                    work.erase(work.begin() + std::ptrdiff_t(j));
                j = std::min(j, work.size()); // the filter may have taken records before j
                kept = j;
            }
            if (taken) taken(e, r);
        }
        work.resize(kept);
        if (plain) {
            const auto [from, to] = std::equal_range(left.begin(), left.end(), WORD(e.dwType & MP_TYPE_MASK));
            left.erase(from, to);
        } else
            countLeft();
    }
}
