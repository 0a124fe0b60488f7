#pragma once
#include <afxwin.h>
#include "kits/btnst.h"
