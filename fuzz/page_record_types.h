// The record types each result-page fuzz target chooses among (record_input.h
// and record_choice.h say how an input's first bytes pick one). The print
// layout test wraps the targets' seeds as protocol files with the same choice.
#pragma once

#include "afx.h"

inline constexpr WORD kAdslPageTypes[] = {
    23,  25,  29,  35,  41,  63,  67,  76,  87, 106, 112, 114, 129, 134, 139, 165, 169, 192, 282,
    293, 317, 366, 380, 386, 406, 512, 529, 91, 110, 115, 121, 147, 150, 42,  53,  56,  75,  84,
    90,  94,  102, 117, 135, 55,  100, 140, 60, 50,  270, 272, 517, 485, 518, 146, 159, 286};

inline constexpr WORD kCopperPageTypes[] = {419, 455, 214, 200, 202, 203, 201, 421, 204, 206,
                                            207, 208, 209, 210, 211, 212, 213, 217, 220, 222};

inline constexpr WORD kEthernetPageTypes[] = {334, 356, 350, 361, 373, 401, 524, 446, 461, 475, 503, 623,
                                              357, 360, 504, 625, 523, 441, 460, 474, 624, 447, 448, 335,
                                              351, 362, 402, 527, 499, 505, 510, 618, 336, 352, 363, 403,
                                              483, 506, 619, 337, 353, 364, 404, 507, 620};

inline constexpr WORD kIpServicePageTypes[] = {306, 329, 562, 227, 298, 392, 465, 585, 435, 490, 526, 600,
                                               299, 422, 423, 424, 425, 415, 434, 574, 584, 596, 632,
                                               // Speed tests, download and upload with their rate graph.
                                               555, 577, 597, 611, 565, 578, 612, 629, 604, 613, 630, 553,
                                               588, 469, 476, 488, 609, 470, 477, 489, 543, 610};

inline constexpr WORD kIpTestPageTypes[] = {
    38, 43, 44, 45, 46, 49, 59, 66, 137, 141, 163, 257, 258, 259, 263, 271, 296, 323, 326, 327, 370, 371, 389,
    390, 393, 400,
    // Ethernet link, PPP trace, interoperability switches,
    // interface statistics, older Ethernet.
    267, 290, 315, 442, 466, 493, 551, 142, 280, 228, 491, 558, 151, 273, 287, 621, 622, 85, 143,
    // End of service, Ethernet loop, traffic generator, PESQ.
    103, 158, 269, 278, 279, 311, 321, 453, 481, 576, 120, 174, 285, 333, 354, 384, 409, 440, 459, 473, 626,
    289, 332, 355, 383, 405, 410,
    // IPTV and VoD test, basic IPTV test.
    68, 82, 116, 152, 260, 304, 172, 262, 69, 81, 310, 70, 71, 308, 309, 95, 281, 291, 328, 96, 104, 155,
    261};

inline constexpr WORD kIsdnPageTypes[] = {2,  3,  4,  5,  6,  7,  8,  10, 11,  12, 13, 14,
                                          16, 17, 18, 19, 20, 21, 22, 24, 26,  27, 28, 30,
                                          32, 33, 34, 37, 52, 54, 61, 99, 193, 197};

inline constexpr WORD kLineQualPageTypes[] = {182, 191, 181, 190, 179, 188, 180, 189, 184, 101, 339, 428, 429,
                                              519, 132, 340, 430, 431, 486, 520, 148, 341, 432, 149, 342, 433,
                                              178, 187, 183, 166, 164, 176, 186, 198, 413, 216, 194, 199, 414,
                                              154, 175, 185, 205, 215, 320, 394, 395, 411, 412};

inline constexpr WORD kMediaPageTypes[] = {312, 378, 379, 451, 452, 456, 501, 297, 534, 295, 533, 302, 300,
                                           301, 303, 492, 564, 571, 616, 450, 478, 563,
                                           // The virtual line: configuration, assigned IPv4, result.
                                           275, 307, 325, 346, 391, 397, 516, 420, 427, 449, 458, 467, 559,
                                           276, 305, 316, 464, 277, 521,
                                           // VoIP line configuration.
                                           77, 93, 97, 105, 119, 138, 161, 274, 292, 324, 331, 347, 358, 374,
                                           387, 514, 525, 418, 462, 482, 502, 508, 557, 232,
                                           // The later WLAN scans, the WLAN spectrum and scope.
                                           570, 583, 615, 468, 471};

inline constexpr WORD kOpticalPageTypes[] = {550, 575, 586, 602, 591, 607, 539, 542, 567, 582, 601, 594, 382,
                                             417, 426, 445, 541, 545, 549, 568, 593, 603, 605, 416, 579, 219,
                                             221, 226, 235, 554, 498, 349, 511, 552, 396, 515, 398, 522};

inline constexpr WORD kVdslPageTypes[] = {
    344, 343, 367, 385, 407, 408, 509, 587, 372, 399, 472, 36, 74, 348, 51, 62, 92, 145, 162, 171, 436, 494,
    437, 487, 495, 438, 496, 439, 497, 479, 196, 218, 88, 111, 130, 168, 288,
    // The VDSL tab container's records and the two-pair common records.
    131, 133, 144, 167, 173, 283, 294, 313, 314, 318, 338, 345, 368, 381, 513, 528, 531,
    // The xDSL physical configuration and the modem finder.
    530, 532, 443, 535, 536, 537, 538, 566, 592, 500};
