#include "tracemdiview.h"

IMPLEMENT_DYNCREATE(CTraceMDIView, CView)

void CTraceMDIView::OnDraw(CDC*) {}
