// Resource ids of QXCardWDM.
#pragma once

#define IDB_CARD_CLASS 2000 // the device class picture GetBitmap returns
