// The window of a Linkset dialog ("Gestión de Configuración"), which the
// main program knows only as the dialog object the Linkset made.
#pragma once

#include <afxwin.h>

// The window a Linkset dialog opened just now (it opens active), when the
// host window's top-level window owns it; null otherwise.
HWND LinksetWindowJustOpened(HWND host);

// Brings an open Linkset window back to the user, as its command chosen
// again does: restored when minimised, in front and active. FALSE when
// the window is gone.
BOOL BringLinksetWindowBack(HWND wnd);
