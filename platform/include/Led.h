// LED indicator kit.
#pragma once
#include "afxwin.h"
#include "kits/led.h"
