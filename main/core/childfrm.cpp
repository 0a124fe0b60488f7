#include "childfrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
