// Resource ids of the filter library.
#pragma once

// The loader's questions.
#define IDS_FILTER_OLD_LAYOUT 61576     // OK, Cancel; information icon
#define IDS_FILTER_OTHER_PROTOCOL 61577 // OK, Cancel; question icon
#define IDS_FILTER_OTHER_DEVICES 61483  // OK, Cancel; question icon
