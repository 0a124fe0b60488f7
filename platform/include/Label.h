#pragma once
#include <afxwin.h>
#include "kits/label.h"
