// The control codes of the line-interface card's driver, shared by the
// simulated driver (card_driver.h) and the card link that calls it.
#pragma once

// Device type 0x22, functions 0x800 to 0x806 (0x804 unused), buffered
// transfer, any access.
#define QX_CARD_CTL_CODE(function) ((0x22u << 16) | ((function) << 2))
#define IOCTL_CARD_VERSION QX_CARD_CTL_CODE(0x800u)          // 0x222000
#define IOCTL_CARD_REGISTER_EVENT QX_CARD_CTL_CODE(0x801u)   // 0x222004
#define IOCTL_CARD_UNREGISTER_EVENT QX_CARD_CTL_CODE(0x802u) // 0x222008
#define IOCTL_CARD_READ_RECORD QX_CARD_CTL_CODE(0x803u)      // 0x22200C
#define IOCTL_CARD_SET_TRACE QX_CARD_CTL_CODE(0x805u)        // 0x222014
#define IOCTL_CARD_GET_RESOURCES QX_CARD_CTL_CODE(0x806u)    // 0x222018
