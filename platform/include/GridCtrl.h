// The grid control family: CGridCtrl, its cells and notifications.
#pragma once
#include "afxwin.h"
#include "grid/GridCell.h"
#include "grid/GridCtrl.h"
#include "grid/GridCellCombo.h"
#include "grid/InPlaceEdit.h"
#include "grid/MemDC.h"
#include "grid/GridDropTarget.h"
