#pragma once
#include <afxwin.h>
#include "kits/hyperlink.h"
