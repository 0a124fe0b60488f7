/*
 * Supplies the run-time class behind the grid's DYNCREATE declaration.
 */
#include "hmdigridctrl.h"

IMPLEMENT_DYNCREATE(CHmdiGridCtrl, CGridCtrl)
