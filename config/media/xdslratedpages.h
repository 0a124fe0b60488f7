// The xDSL rated and threshold values: three-column grids ("Name", then one
// value per direction) over one body, each page a layout of its rows.
#pragma once

#include "fillsavepage.h"

#include <vector>

struct XdslRatedLayout;

class CXdslRatedPage : public CHcfgFillSavePage {
public:
    void InitGrid() override;
    void FillGrid() override;
    void SaveGrid() override;
    // Checks every shown row, whichever cell was edited, then stores.
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CXdslRatedPage(CWnd* pParent, const XdslRatedLayout& layout);

private:
    const XdslRatedLayout& m_Layout;
    std::vector<size_t> m_Placed; // the layout row of each grid row from 1, as the fill placed them
};

#define XDSL_RATED_PAGE_CLASS(cls)                                                                           \
    class cls : public CXdslRatedPage {                                                                      \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

XDSL_RATED_PAGE_CLASS(CAdslRatedVal)
XDSL_RATED_PAGE_CLASS(CAdslRatedVal2)
XDSL_RATED_PAGE_CLASS(CAdslRatedVal3)
XDSL_RATED_PAGE_CLASS(CVdslRatedValues)
XDSL_RATED_PAGE_CLASS(CAdslRatedVal4)
XDSL_RATED_PAGE_CLASS(CVdslRatedValues2)
