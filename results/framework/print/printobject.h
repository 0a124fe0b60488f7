// Print objects: what a captured result page prints. A CPrintList holds the
// objects of one captured page; CListOfPrintList holds the lists of a print
// job in printing order. Grids, graphs, the diagram and the logo place are
// printed from their live windows: an object refers to such a window by its
// handle and the class it must still have when it is printed.
#pragma once

#include <afxwin.h>

#include <memory>
#include <vector>

#pragma GCC visibility push(default)

enum MpPrintObjectType {
    MP_PRINT_TEXT = 1,
    MP_PRINT_GROUPBOX = 2,
    MP_PRINT_GRAPH = 3,
    MP_PRINT_GRID = 4,
    MP_PRINT_LOGO = 5,
    MP_PRINT_LINEGRAPH = 7,
    MP_PRINT_DIAGRAM = 9,
    MP_PRINT_COLOUR_KEY = 10, // a coloured line from (left, top) to (right, bottom)
};

// Bits of CPrintObject::m_nFlags.
enum { MP_PRINT_BOLD = 1, MP_PRINT_ITALIC = 2, MP_PRINT_UNDERLINE = 4 };

// A live window that a print object draws from.
struct MpPrintWindowRef {
    HWND hWnd = nullptr;
    CRuntimeClass* pClass = nullptr; // the class the window must be of

    // The window when it still exists and is of the expected class, else null.
    CWnd* Resolve() const;
};

class CPrintObject {
public:
    virtual ~CPrintObject() = default;

    // Stores type, text and rectangle and clears the flags; returns 1.
    int Set(const CString& text, const RECT& rect, int type);
    // Copies text and rectangle out and returns the type.
    int Get(CString& text, RECT& rect) const;

    int m_nType = 0;
    CString m_strText;
    RECT m_rect{};
    UINT m_nFlags = 0;
    int m_nPointSize = 0;     // 0: the standard 10 points
    int m_nPrintedHeight = 0; // grids: printer units, set when measured
    MpPrintWindowRef m_window;
    bool m_bTitle = false; // the list's title, added over the captured page
    COLORREF m_colour = 0; // colour keys: the line's colour and width (page pixels)
    int m_nLineWidth = 0;
};

class CPrintList {
public:
    // Appends a new object after Set.
    CPrintObject* AddObject(const CString& text, const RECT& rect, int type);
    int SetExtent(const RECT& rect);
    CString GetTitle() const { return m_strTitle; }
    // Orders the objects by their tops; equal tops keep their order.
    void SortByTop();
    // Takes the title object out; false when the list has none.
    bool RemoveTitle();
    bool HasTitle() const;
    bool IsEmpty() const { return m_objects.empty(); }
    int GetCount() const { return static_cast<int>(m_objects.size()); }

    std::vector<std::unique_ptr<CPrintObject>> m_objects;
    RECT m_rectExtent{};
    int m_nPage = 0;
    int m_nTitleId = 0;
    CString m_strTitle;
    // A sub-page of the part before it, captured under the part's title: the
    // title prints once on a printed page that shows the part already.
    bool m_bContinuesPart = false;
};

class CListOfPrintList {
public:
    CPrintList* AddTail(std::unique_ptr<CPrintList> list);
    CPrintList* GetTail() const { return m_lists.empty() ? nullptr : m_lists.back().get(); }
    void RemoveAll() { m_lists.clear(); }
    bool IsEmpty() const { return m_lists.empty(); }
    int GetCount() const { return static_cast<int>(m_lists.size()); }

    std::vector<std::unique_ptr<CPrintList>> m_lists;
};

#pragma GCC visibility pop
