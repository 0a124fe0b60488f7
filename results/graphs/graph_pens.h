// A table of the pens a series is drawn with: attribute, colour and width
// for each attribute that has a pen of its own. The pens are made when the
// table is built (once per paint or print) and deleted with it.
#pragma once

#include <afxwin.h>

#include <initializer_list>
#include <memory>
#include <vector>

struct GraphPenEntry {
    DWORD attribute;
    COLORREF colour;
    int width;
};

class GraphPenTable {
public:
    explicit GraphPenTable(std::initializer_list<GraphPenEntry> entries);
    // The pen of an attribute, or null when the attribute keeps the pen.
    CPen* For(DWORD attribute);

private:
    std::vector<DWORD> attributes_;
    std::vector<std::unique_ptr<CPen>> pens_;
};
