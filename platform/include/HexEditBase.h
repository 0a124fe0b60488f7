// Hex editor control kit.
#pragma once
#include "afxwin.h"
#include "kits/hex_edit.h"
