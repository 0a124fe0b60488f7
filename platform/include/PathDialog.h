#pragma once
#include <afxwin.h>
#include "kits/path_dialog.h"
