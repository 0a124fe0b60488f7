// CHmdiGridCtrl: the grid control of the trace table, a class of its own so
// that the program can tell the trace grid from other grids.
#pragma once

#include <grid/GridCtrl.h>

class CHmdiGridCtrl : public CGridCtrl {
    DECLARE_DYNCREATE(CHmdiGridCtrl)

public:
    CHmdiGridCtrl() = default;
};
