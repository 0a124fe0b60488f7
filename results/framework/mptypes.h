// The page factory: the record-type table MpTypeTable that ties every record
// type to its result page, the group table MpGroupTable, and the registry
// through which page families bind their creators, filters and CSV exports
// to the table's rows.
//
// The table's rows (type, title, group, whether the row exports CSV, the
// page class by name) are fixed data in table order; the order is the order
// of the tabs, of the CSV file and of printing. A family binds its class
// with one line beside the class (see README.md):
//
//   MP_PAGE_CLASS(CUpload, MpCreatePage<CUpload>, MpPlainFilter, CUpload::ExportCsv);
//
// which sets the creator, filter and CSV function of every row the table
// gives "CUpload" (the CSV function only on the rows that export CSV). Until
// a family is bound, its rows have no creator: the view treats their records
// as taken by no row.
//
// Classes the framework calls by name outside the table (print creators,
// companion pages, pair-container pages) are bound the same way with
// MP_NAMED_CREATOR and found with MpFindCreator.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <functional>
#include <vector>

#pragma GCC visibility push(default)

class CWnd;
class CHmp5;
class CMDlgView;
class CMpToneTable;

// The view's list of the group's tab entries; only the view reads it.
typedef void* MpGroupSlot;

// Where a CSV export writes: result records write lines to the file, tone-
// table records append their column to the tone table. At most one is set.
// With neither, a tone-table record only counts: it raises the tone count
// to the tones it holds, so that the tone table takes all of them.
struct MpCsvTarget {
    HANDLE file = nullptr;
    CMpToneTable* tones = nullptr;
};

// Makes the page of a record (the caller owns it and creates its window), or
// null. container is null when a header record is only being taken in.
typedef CMDlgView* (*MpCreatePageFn)(CWnd* parent, tagMpRecord* record, CHmp5* container,
                                     MpGroupSlot groupSlot);
// Takes the record at index (and, for collecting filters, related records)
// out of the work list; the caller goes on at the same index.
typedef void (*MpFilterFn)(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container,
                           size_t index);
// Writes the CSV of one record; toneCount is set by records with per-tone
// data. TRUE when every write succeeded.
typedef BOOL (*MpCsvExportFn)(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                              int* toneCount);
// The XML export of the copper tests: kept as a field, nothing calls it.
typedef BOOL (*MpXmlExportFn)(HANDLE file, tagMpRecord* record, CHmp5* container);

enum : UINT {
    MP_TITLE_HEADER = 59892, // a header record: no tab
    MP_TITLE_WARNING = 59168,
    MP_TITLE_LINE_PAIR = 5557,
    MP_GROUP_OWN_TAB = 255,
    MP_GROUP_COUNT = 10,
    MP_TYPE_TABLE_ROWS = 565,
};

struct tagMpTypeEntry {
    DWORD dwType;
    MpCreatePageFn pfnCreate;
    MpFilterFn pfnFilter;
    UINT nTitle;
    UINT nGroup;
    MpCsvExportFn pfnCsv;
    MpXmlExportFn pfnXml;
    // The fixed data beside the bound functions.
    const char* pszClass; // the page class that owns the row
    bool bExportsCsv;     // the row has a CSV export once its class is bound
};

struct tagMpGroupEntry {
    MpCreatePageFn pfnCreate;
    UINT nTitle;
    DWORD dwLine; // run time: line of the record that opened the group's tab
    DWORD bUsed;  // run time: the group's tab exists
    const char* pszClass;
};

// The 565 rows in table order and the ten groups. Bound functions fill in as
// registrations run; the run-time fields of the groups are the view's.
tagMpTypeEntry* MpTypeTable();
tagMpGroupEntry* MpGroupTable();
// The row of a record type (low 15 bits), or null.
const tagMpTypeEntry* MpFindTypeEntry(WORD type);
// The index of a row in MpTypeTable, or -1.
int MpTypeEntryIndex(WORD type);

// Binds a page class to the rows the table gives it (and to the groups whose
// container page it is). A class the table does not name, a second binding
// of one class, a CSV function for a class without CSV rows or none for a
// class with CSV rows is recorded in MpRegistrationErrors().
void MpRegisterPageClass(const char* className, MpCreatePageFn create, MpFilterFn filter, MpCsvExportFn csv);
// Binds a creator the framework calls by name (print creators, companion
// pages, the pair containers' pages), and finds it; null until bound.
void MpRegisterNamedCreator(const char* name, MpCreatePageFn create);
MpCreatePageFn MpFindCreator(const char* name);
// The creator of a page class: bound to a row of the type table, else bound
// by name; null while the class is not bound.
MpCreatePageFn MpFindClassCreator(const char* className);
// Binds a CSV export to a page class by name, for classes no row of the
// table names (the pages inside the pair containers); found with
// MpFindClassCsv, which prefers the CSV function of a row bound to the class.
void MpRegisterNamedCsv(const char* name, MpCsvExportFn csv);
MpCsvExportFn MpFindClassCsv(const char* className);
const std::vector<CString>& MpRegistrationErrors();

// Test aid: binds a class for the object's lifetime, then puts back what
// was bound before.
class MpScopedPageClass {
public:
    MpScopedPageClass(const char* className, MpCreatePageFn create, MpFilterFn filter, MpCsvExportFn csv);
    ~MpScopedPageClass();
    MpScopedPageClass(const MpScopedPageClass&) = delete;
    MpScopedPageClass& operator=(const MpScopedPageClass&) = delete;

private:
    const char* m_pszClass;
    std::vector<tagMpTypeEntry> m_aSaved;
    std::vector<tagMpGroupEntry> m_aSavedGroups;
};

// Walks the table over a work list as the tab building does: for each row in
// table order, records whose whole type field is 457 or 540 leave the list
// unseen; a record of the row's type goes to the row's filter (which takes it
// out of the list) and then to taken(row, record). Rows whose class is not
// bound take nothing, so their records stay in the list: they are no row's.
void MpWalkTypeTable(std::vector<tagMpRecord*>& work, CHmp5* container,
                     const std::function<void(const tagMpTypeEntry& row, tagMpRecord* record)>& taken);

// Test aid: binds a named creator for the object's lifetime.
class MpScopedNamedCreator {
public:
    MpScopedNamedCreator(const char* name, MpCreatePageFn create);
    ~MpScopedNamedCreator();
    MpScopedNamedCreator(const MpScopedNamedCreator&) = delete;
    MpScopedNamedCreator& operator=(const MpScopedNamedCreator&) = delete;

private:
    const char* m_pszName;
    MpCreatePageFn m_pfnSaved;
};

// The plain filter: removes the element at index when its type is one of the
// rows of the filter's class (any row: the caller has matched the type).
void MpPlainFilter(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index);

// The creator of a page class T (constructible from its parent window): the
// page's record, creating container and group slot are set; the record is
// already in host byte order (the container converts at intake).
template <class T>
CMDlgView* MpCreatePage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot);

struct MpPageClassRegistration {
    MpPageClassRegistration(const char* className, MpCreatePageFn create, MpFilterFn filter,
                            MpCsvExportFn csv) {
        MpRegisterPageClass(className, create, filter, csv);
    }
};
struct MpNamedCreatorRegistration {
    MpNamedCreatorRegistration(const char* name, MpCreatePageFn create) {
        MpRegisterNamedCreator(name, create);
    }
};
#define MP_PAGE_CLASS(cls, create, filter, csv)                                                              \
    static const MpPageClassRegistration MP_BO_CONCAT(mp_pageClass_, __COUNTER__) {                          \
#cls, create, filter, csv                                                                            \
    }
struct MpNamedCsvRegistration {
    MpNamedCsvRegistration(const char* name, MpCsvExportFn csv) { MpRegisterNamedCsv(name, csv); }
};
#define MP_NAMED_CSV(name, csv)                                                                              \
    static const MpNamedCsvRegistration MP_BO_CONCAT(mp_namedCsv_, __COUNTER__) {                            \
        name, csv                                                                                            \
    }
#define MP_NAMED_CREATOR(name, create)                                                                       \
    static const MpNamedCreatorRegistration MP_BO_CONCAT(mp_namedCreator_, __COUNTER__) {                    \
        name, create                                                                                         \
    }

#pragma GCC visibility pop

#include "mdlgview.h"

template <class T>
CMDlgView* MpCreatePage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot) {
    T* page = new (std::nothrow) T(parent);
    if (!page) return nullptr;
    page->m_pRecord = record;
    page->m_pCreateContainer = container;
    page->m_pGroupSlot = groupSlot;
    return page;
}
