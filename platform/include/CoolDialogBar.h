// Docking dialog bar kit.
#pragma once
#include "afxwin.h"
#include "kits/cool_dialog_bar.h"
