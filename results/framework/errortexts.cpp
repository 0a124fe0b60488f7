/*
 * Translates numeric status and error codes into English texts, with one constant collection for
 * each kind of code. Codes with gaps, and some without, sit in lists of code and text pairs that
 * ErrorFromList searches; the others sit in plain arrays where the position is the code, read by
 * ErrorFromTable. Each getter of CErrors pairs one collection with one of these helpers and, for
 * lists, with the fallback for codes not listed. The same number means different things in
 * different collections, so a caller has to pick the getter that fits the source of the code.
 */
#include "errortexts.h"

#include <iterator>

namespace {

// One pair of a searched list. The code is a WORD because the HTTP list holds values such as 404
// that do not fit a byte; the byte codes of the other getters widen to it. The text points to a
// string literal, so nothing has to be freed.
struct ErrorCodeText {
    WORD code;
    const char16_t* text;
};

// Serves in two ways: ErrorFromTable returns it as it is, while GetServerStatusText and
// GetResultErrorText pass it as a format. A percent sign in this text would therefore be read as a
// placeholder in those two.
const char16_t kErrorUnknownValue[] = MP_UNKNOWN_VALUE_TEXT;
// The one fallback here written with a placeholder for the code: an IP test code of 89 gives
// "Unknown error (No.: 89)". The %d matches the int that ErrorFromList passes.
const char16_t kUnknownErrorNo[] = u"Unknown error (No.: %d)";
// Used as a format too, but without a placeholder: the code does not show.
const char16_t kPingUnknownError[] = u"Ping unknown error";

// Codes 4, 89, 91 to 252 and 255 have no entry and get the numbered fallback. Codes 1, 2 and 3
// share one text, so the shown message does not tell them apart. The texts of 253 and 254 carry
// their number themselves, because a matched text is returned without being formatted.
const ErrorCodeText kIpTestErrors[] = {
    {0, u"No error occured"},
    {1, u"Internal error"},
    {2, u"Internal error"},
    {3, u"Internal error"},
    {5, u"Cannot establish PPP connection (see exit status of pppd)"},
    {6, u"Test aborted by user"},
    {7, u"No answer from PING application"},
    {8, u"Unexpected release of IP connection"},
    {9, u"Unexpected end of PING application"},
    {10, u"Error on execution of q73_init_if (see script exit status)"},
    {11, u"No answer from traceroute application"},
    {12, u"Timeout of traceroute application"},
    {13, u"Timeout of DHCP client application (LAN)"},
    {14, u"NAK message from DHCP server (LAN)"},
    {15, u"Timeout of download application"},
    {16, u"Something wrong with download application"},
    {17, u"Error on execution of q73_ipmasq"},
    {18, u"Destination host is unreachable"},
    {19, u"Timeout of DHCP client application (WAN)"},
    {20, u"NAK message from DHCP server (WAN)"},
    {21, u"Timeout of PING application"},
    {22, u"Configuration error"},
    {23, u"Static IP LAN error"},
    {24, u"DHCP block error"},
    {25, u"IP mode not supported"},
    {26, u"Static IP WAN error"},
    {27, u"LAN IP error"},
    {28, u"No ATM ping error"},
    {29, u"No VPI/VCI scanning error"},
    {30, u"ATM ping timeout"},
    {31, u"VPI/VCI scanning timeout"},
    {32, u"Ping message too long"},
    {33, u"Ping unknown local error"},
    {34, u"Ping unknown net error"},
    {35, u"Ping ICMP fragmentation needed"},
    {36, u"Ping unknown error"},
    {37, u"ATM local error"},
    {38, u"No scanning result"},
    {39, u"ATM driver error"},
    {40, u"ATM unknown error"},
    {41, u"Line mode ID error"},
    {42, u"Test ID error"},
    {43, u"Trace route unknown error"},
    {44, u"Ping unknown host"},
    {45, u"No ping answer"},
    {46, u"WAN IP alias error"},
    {47, u"DNS IP error"},
    {48, u"No answer from upload application"},
    {49, u"Upload application timeout"},
    {50, u"No answer from FTP server application"},
    {51, u"FTP server application timeout"},
    {52, u"No answer from ATM bert application"},
    {53, u"ATM stop config error"},
    {54, u"ATM stop error"},
    {55, u"IP masq script error"},
    {56, u"WAN IP script error"},
    {57, u"WAN IP stop error"},
    {58, u"Init If script error"},
    {59, u"Stop If script error"},
    {60, u"Stop renew script error"},
    {61, u"Stop clear script error"},
    {62, u"BR2684 stop error"},
    {63, u"Last ATM stat. error"},
    {64, u"PPPD stop error"},
    {65, u"ATM arpd stop error"},
    {66, u"DHCP client release error"},
    {67, u"DHCP client stop error"},
    {68, u"DNS proxy stop error"},
    {69, u"DHCP server stop error"},
    {70, u"VoIP line timeout"},
    {71, u"No answer from IPTV application"},
    {72, u"No answer from VNC server application"},
    {73, u"STUN client timeout"},
    {74, u"STUN server error"},
    {75, u"VoIP register timeout"},
    {76, u"IGMP proxy stop error"},
    {77, u"Ins. Vinetic start error"},
    {78, u"Ins. Vinetic timeout"},
    {79, u"RM Vinetic start error"},
    {80, u"RM Vinetic timeout"},
    {81, u"IPTV Scan config error"},
    {82, u"MDI Analyse Scan error"},
    {83, u"No answer from DMT scope application"},
    {84, u"No answer from DMT tone application"},
    {85, u"Line qualification test process aborted (Tx)"},
    {86, u"Line qualification test process aborted (Rx)"},
    {87, u"Test trial failed"},
    {88, u"Test was canceled by user"},
    {90, u"IP version not compatible"},
    {253, u"Connection lost [No. 253]"},
    {254, u"PPC polling error [No. 254]"},
};

// Covers 0 to 5 without a gap; 6 and above get the fallback text of GetDhcpStatusText. The wording
// of 1 and 2 is close to codes 13, 14, 19 and 20 of kIpTestErrors, but the numbers are not
// interchangeable.
const ErrorCodeText kDhcpStatus[] = {
    {0, u"Ok"},
    {1, u"Timeout of DHCP client"},
    {2, u"NAK message from DHCP server"},
    {3, u"Release error"},
    {4, u"Stop error"},
    {5, u"Auto server"},
};

// The text names the phase that failed, starting or stopping, and not what was started. A caller
// has to supply that context with its own label.
const ErrorCodeText kStartStopStatus[] = {
    {0, u"Ok"},
    {1, u"Start error"},
    {2, u"Stop error"},
};

// Two known codes; 2 and above fall back to "Ping unknown error", which does not show the number.
const ErrorCodeText kProtocolStatus[] = {
    {0, u"Ok"},
    {1, u"Protocol unsupported"},
};

// Holds selected error replies. A success such as 200, or an error such as 502, has no entry and
// gets the fallback, so a caller that wants another text for success has to test for it first.
const ErrorCodeText kHttpStatus[] = {
    {400, u"Bad request"},         {401, u"Unauthorized"},   {402, u"Payment required"},
    {403, u"Forbidden"},           {404, u"File not found"}, {500, u"Internal server error"},
    {503, u"Service unavailable"},
};

// Runs from 0 to 33 without a gap, yet is kept as a list, so it gets its own fallback text instead
// of the unknown-value text of the arrays. The numbers in "File error 1", "File error 2" and "File
// error 3" keep codes 5, 14 and 20 apart in the output.
const ErrorCodeText kDownloadErrorTexts[] = {
    {0, u"No download error"},
    {1, u"Buffer overflow"},
    {2, u"Download process error"},
    {3, u"Download buffer error"},
    {4, u"Continuing error"},
    {5, u"File error 1"},
    {6, u"HTTP redirection error"},
    {7, u"HTTP: no response"},
    {8, u"HTTP server error"},
    {9, u"HTTP encoding error"},
    {10, u"FTP connection error"},
    {11, u"FTP login error"},
    {12, u"FTP passive error"},
    {13, u"FTP retrieve error"},
    {14, u"File error 2"},
    {15, u"Network error"},
    {16, u"FTP error"},
    {17, u"URL error"},
    {18, u"Socket error 1"},
    {19, u"Service not available"},
    {20, u"File error 3"},
    {21, u"HTTP header error"},
    {22, u"FTP file not exist"},
    {23, u"Unknown address"},
    {24, u"Unknown download error"},
    {25, u"Disconnected file stream"},
    {26, u"Wrong username or password"},
    {27, u"Data transfer aborted"},
    {28, u"Control timeout"},
    {29, u"Data timeout"},
    {30, u"DOREV unknown error"},
    {31, u"DOREV wrong password"},
    {32, u"DOREV server error"},
    {33, u"Firmware download error"},
};

// Codes 17 and 18 have no entry, while 19 does, so the list could not become a plain array without
// fillers. Code 13 is a listed status whose text is "Unknown"; it is separate from the fallback
// that unlisted codes get.
const ErrorCodeText kServerStatus[] = {
    {0, u"Ok"},
    {1, u"Create new test"},
    {2, u"Init"},
    {3, u"Connection refused"},
    {4, u"Send results"},
    {5, u"Receive results"},
    {6, u"Server termination"},
    {7, u"Server busy"},
    {8, u"SKT buffer inc."},
    {9, u"Init stream"},
    {10, u"Server reset"},
    {11, u"CLI termination"},
    {12, u"Server too old"},
    {13, u"Unknown"},
    {14, u"Invalid address"},
    {15, u"Authentication failed"},
    {16, u"Authentication failed time diff."},
    {19, u"Server could not connect to DB"},
};

// Codes 22, 23 and 24 repeat the failures of 19, 20 and 21 for the TR069 setup user: a failed
// login to the peer, then missing PADO and PADS packets. A change to the wording of one group
// usually belongs in the other too. Codes from 25 up get the numbered fallback.
const ErrorCodeText kPppExit[] = {
    {0, u"No error"},
    {1, u"Fatal error such as system call failing, running out of virtual memory"},
    {2, u"Option error"},
    {3, u"User is not root"},
    {4, u"Kernel don't support ppp"},
    {5, u"Pppd received SIGINT, SIGTERM or SIGHUP."},
    {6, u"Port could not be locked"},
    {7, u"Port could not be opened"},
    {8, u"Connect script returns error"},
    {9, u"Command could not be run"},
    {10, u"PPP negotiation failed, no network protocol is running"},
    {11, u"Peer system failed to authenticate itself"},
    {12, u"Link was established, released because it was idle"},
    {13, u"Link was established, released because connect time limit was reached"},
    {14, u"Callback was negotiated, an incoming call should arrive shortly"},
    {15, u"Link released because peer system is not responding to echo requests"},
    {16, u"Link released by the modem hanging up"},
    {17, u"PPP negotiation failed because serial loopback was detected"},
    {18, u"Init script returns error"},
    {19, u"Pppd failed to authenticate itself to the peer"},
    {20, u"Timeout waiting for PPPoE pado packets"},
    {21, u"Timeout waiting for PPPoE pads packets"},
    {22, u"PPPd failed to authenticate itself to the peer - TR069 setup user"},
    {23, u"Timeout waiting for PPPoE - PADO packets - TR069 setup user"},
    {24, u"Timeout waiting for PPPoE - PADS packets - TR069 setup user"},
};

// The position is the code, so an entry inserted in the middle would shift the meaning of those
// after it. After 0 the texts come in threes: port 1, port 2, both ports. Code 8 shows the
// pattern: 8 - 1 = 7 = 2 * 3 + 1, which is the third group (IPv6 frame size, DSL) and its second
// text, port 2.
const char16_t* const kTestConfigErrors[] = {
    u"Ok",                                                                // 0
    u"Data rate from not activated throughput-test at port 1 used",       // 1
    u"Data rate from not activated throughput-test at port 2 used",       // 2
    u"Data rate from not activated throughput-test at port 1 and 2 used", // 3
    u"Frame size not supported on port 1",                                // 4
    u"Frame size not supported on port 2",                                // 5
    u"Frame size not supported on port 1 and 2",                          // 6
    u"Frame size for IPv6 not supported on port 1 (DSL)",                 // 7
    u"Frame size for IPv6 not supported on port 2 (DSL)",                 // 8
    u"Frame size for IPv6 not supported on port 1 and 2 (DSL)",           // 9
    u"Frame size for IPv6 not supported on port 1 (ETH)",                 // 10
    u"Frame size for IPv6 not supported on port 2 (ETH)",                 // 11
    u"Frame size for IPv6 not supported on port 1 and 2 (ETH)",           // 12
    u"IP config not supported on port 1",                                 // 13
    u"IP config not supported on port 2",                                 // 14
    u"IP config not supported on port 1 and 2",                           // 15
};

// A shorter relative of kTestConfigErrors that does not name a port. Its numbering is its own: 2
// is the IPv6 frame size on DSL here, but a data rate problem at port 2 there. Codes from 4 up
// give the unknown-value text.
const char16_t* const kConfigCheck[] = {
    u"Config Ok",                          // 0
    u"Config error frame size",            // 1
    u"Config error frame size IPv6 (DSL)", // 2
    u"Config error frame size IPv6 (ETH)", // 3
};

// Covers 0 to 37. Some texts occur twice: 4 and 21 are both "Memory error", 5 and 9 both "Protocol
// error", 22 and 25 both "Memory address error". The text alone therefore does not lead back to
// one code, and the repeated entries have to stay to keep the later positions right.
const char16_t* const kTracerouteErrorTexts[] = {
    u"No traceroute error",            // 0
    u"Exit handler error",             // 1
    u"Gateway option error",           // 2
    u"TTL option error",               // 3
    u"Memory error",                   // 4
    u"Protocol error",                 // 5
    u"Socket open error",              // 6
    u"ICMP socket error",              // 7
    u"RAW socket error",               // 8
    u"Protocol error",                 // 9
    u"IP option error",                // 10
    u"Socket send buffer error",       // 11
    u"IP error",                       // 12
    u"Set socket option error",        // 13
    u"Interface error",                // 14
    u"No interface error",             // 15
    u"Specific interface error",       // 16
    u"Source address error",           // 17
    u"Source address interface error", // 18
    u"Socket TTL error",               // 19
    u"Hostname too long",              // 20
    u"Memory error",                   // 21
    u"Memory address error",           // 22
    u"Unknown host",                   // 23
    u"Bad host error",                 // 24
    u"Memory address error",           // 25
    u"Bad option value",               // 26
    u"Option value too small",         // 27
    u"Option value too big",           // 28
    u"Bad option error",               // 29
    u"Wait time option error",         // 30
    u"Bind error",                     // 31
    u"IPv6 packet size error",         // 32
    u"IPv6 UDP socket error",          // 33
    u"IPv6 connect error",             // 34
    u"Get socket name error",          // 35
    u"Invalid address",                // 36
    u"Invalid IP mode",                // 37
};

// Covers 0 to 51. Where similar failures have separate codes, a number in the text keeps them
// apart, as with "Connecting error 1" at 15 and "Connecting error 2" at 16, or the three timing
// interval errors at 38 to 40. These numbers are part of the wording and are not codes.
const char16_t* const kPingErrorTexts[] = {
    u"No ping error",                 // 0
    u"No replay exit status",         // 1
    u"Exit handler inst. error",      // 2
    u"QoS socket error",              // 3
    u"Time stamp error",              // 4
    u"Route option error",            // 5
    u"Time stamp type error",         // 6
    u"Fragmentation error",           // 7
    u"Version output option 1",       // 8
    u"Unknown host error",            // 9
    u"Ping socket error",             // 10
    u"Unknown interface error 1",     // 11
    u"IP multicast interface error",  // 12
    u"Broadcast ping error",          // 13
    u"Can't send broadcasting",       // 14
    u"Connecting error 1",            // 15
    u"Connecting error 2",            // 16
    u"Get socket name error",         // 17
    u"ICMP open socket error",        // 18
    u"Unknown interface error 2",     // 19
    u"Broadcast interval error",      // 20
    u"Broadcast fragmentation error", // 21
    u"IP MTU discover error",         // 22
    u"Bind ICMP error",               // 23
    u"Record route error 1",          // 24
    u"TS option error",               // 25
    u"Record route error 2",          // 26
    u"Can't set broadcasting 2",      // 27
    u"Multicast loopback error",      // 28
    u"Multicast TTL error",           // 29
    u"Unicast TTL error",             // 30
    u"Packet size error",             // 31
    u"Out of memory",                 // 32
    u"ToS value error",               // 33
    u"ToS max error",                 // 34
    u"Unknown option error",          // 35
    u"Pattern error",                 // 36
    u"Number of packets error",       // 37
    u"Timing interval error 1",       // 38
    u"Timing interval error 2",       // 39
    u"Timing interval error 3",       // 40
    u"Wait time error",               // 41
    u"Preload value error",           // 42
    u"Preload max error",             // 43
    u"Send buffer error",             // 44
    u"Negative packet size",          // 45
    u"TTL out of range",              // 46
    u"Version output option 2",       // 47
    u"Can not flood",                 // 48
    u"Illegal preload",               // 49
    u"Invalid IP address",            // 50
    u"Invalid IP mode",               // 51
};

// Covers 0 to 53 in a numbering of its own. Many texts resemble the cause values of ITU-T Q.850,
// but the positions differ: "User busy" is 16 here, while Q.850 uses 17 for it. A raw cause value
// must not be used as an index. "Normal clearing" stands at both 15 and 25.
const char16_t* const kHangupCauses[] = {
    u"No hang up cause",                   // 0
    u"No compatible codecs",               // 1
    u"Hang up remote",                     // 2
    u"Hang up local",                      // 3
    u"Remote busy",                        // 4
    u"Destination not found",              // 5
    u"Too many hops",                      // 6
    u"Remote decline",                     // 7
    u"L1 sync. lost",                      // 8
    u"PPP connection lost",                // 9
    u"Unallocation number",                // 10
    u"No route to network",                // 11
    u"No route to destination",            // 12
    u"Channel unacceptable",               // 13
    u"Call awarded delivered",             // 14
    u"Normal clearing",                    // 15
    u"User busy",                          // 16
    u"Call time too long",                 // 17
    u"No answer",                          // 18
    u"Call reject",                        // 19
    u"Number changed",                     // 20
    u"Destination is out of order",        // 21
    u"Wrong number",                       // 22
    u"Facility rejected",                  // 23
    u"Response to status enquiry",         // 24
    u"Normal clearing",                    // 25
    u"No channel available",               // 26
    u"Network out of order",               // 27
    u"Temporary failure",                  // 28
    u"Congested",                          // 29
    u"Access info discarded",              // 30
    u"Requested channel unavailable",      // 31
    u"Source not available",               // 32
    u"Requested facility not subscribed",  // 33
    u"Outgoing call barred",               // 34
    u"Incoming call barred",               // 35
    u"Bearer capability not authorized",   // 36
    u"Bearer capability not available",    // 37
    u"Bearer capability not implemented",  // 38
    u"Channel not implemented",            // 39
    u"Requested facility not implemented", // 40
    u"Invalid call reference",             // 41
    u"Incompatible destination",           // 42
    u"Invalid message",                    // 43
    u"Missing mandatory info",             // 44
    u"Message type not available",         // 45
    u"Wrong message",                      // 46
    u"Info not available",                 // 47
    u"Invalid info content",               // 48
    u"Wrong call state",                   // 49
    u"Timeout",                            // 50
    u"Mandatory length error",             // 51
    u"Protocol error",                     // 52
    u"Interworking error",                 // 53
};

// Code 0 means "Unknown error" in this list, unlike the others here, where 0 stands for a good or
// neutral state if it is listed. Several entries report no failure at all, such as 23, 73, 76, 78,
// 84, 97 and 147, so a text from this list is not by itself a sign of an error. Codes 108, 109,
// 160, 161, 163 and those from 165 up have no entry. Numbers differ from kIpTestErrors: a user
// abort is 6 there, but 1 or 74 here.
const ErrorCodeText kResultErrors[] = {
    {0, u"Unknown error"},
    {1, u"Test aborted by user"},
    {2, u"Ping starting error"},
    {3, u"Ping ending error"},
    {4, u"Ping timeout error"},
    {5, u"Ping message too long"},
    {6, u"Ping error local"},
    {7, u"Ping error net"},
    {8, u"Ping ICMP fragm. needed"},
    {9, u"Ping unknown error"},
    {10, u"Ping host unknown"},
    {11, u"No ping answer"},
    {12, u"Traceroute starting error"},
    {13, u"Traceroute packet error"},
    {14, u"Destination unreachable"},
    {15, u"Destination host unknown"},
    {16, u"Upload error"},
    {17, u"Upload timeout"},
    {18, u"Download runtime error"},
    {19, u"Download start error"},
    {20, u"Starting error"},
    {21, u"Unexpected end"},
    {22, u"Ending error"},
    {23, u"FTP server ok"},
    {24, u"FTP server timeout"},
    {25, u"ATM ping error"},
    {26, u"ATM local error"},
    {27, u"ATM communication error"},
    {28, u"ATM ping timeout"},
    {29, u"Unknown ATM error"},
    {30, u"IPTV configuration error"},
    {31, u"IPTV unexpected end"},
    {32, u"IPTV ending error"},
    {33, u"IPTV scan configuration error"},
    {34, u"IPTV scan unexpected end"},
    {35, u"IPTV scan ending error"},
    {36, u"Hangup"},
    {37, u"VPI/VCI error"},
    {38, u"No scan result"},
    {39, u"VPI/VCI timeout"},
    {40, u"Unknown loop error"},
    {41, u"No loop statistics available"},
    {42, u"Loop test not supported"},
    {43, u"Unknown DMT error"},
    {44, u"DMT analysis error"},
    {45, u"Analyze timeout"},
    {46, u"The destination has no IPv4 address"},
    {47, u"The lookup of the IPv4 address failed"},
    {48, u"The destination has no IPv6 address"},
    {49, u"The lookup of the IPv6 address failed"},
    {50, u"Name resolve failure"},
    {51, u"Protocol family not supported"},
    {52, u"Name resolution via IPv6 not possible"},
    {53, u"General lookup error"},
    {54, u"Traffic generator does not provide results"},
    {55, u"General timeout error in traffic generator"},
    {56, u"Invalid IP address"},
    {57, u"Invalid IP mode"},
    {58, u"Test configuration error"},
    {59, u"Traceroute network error"},
    {60, u"Download was unable to resolve host"},
    {61, u"No Test mode specified"},
    {62, u"Packet Generator not available"},
    {63, u"KEL unknown error"},
    {64, u"KEL timeout"},
    {65, u"ARP was unable to find a MAC for this IP"},
    {66, u"No MAC address destination specified"},
    {67, u"Test cannot start or stop internal service"},
    {68, u"ARP resolv error"},
    {69, u"Validating configuration failed"},
    {70, u"indicates that zudo worker is not responding"},
    {71, u"Validating configuration for traffic gen. failed"},
    {72, u"Exitcode from process"},
    {73, u"Text browser ok"},
    {74, u"Test aborted by user"},
    {75, u"System error while DNS lookup"},
    {76, u"All fine with firmware update"},
    {77, u"Firmware Update is stopped by user while loading"},
    {78, u"Netscan Ok"},
    {79, u"Netscan is stopped by user while loading"},
    {80, u"Netscan is stopped because net mask (auto mode) too big"},
    {81, u"Netscan is stopped because no dhcp server (auto mode)"},
    {82, u"Netscan timeout"},
    {83, u"Netscan is stopped because there are two different networks"},
    {84, u"All fine with configuration update"},
    {85, u"Config Update is stopped by user while loading"},
    {86, u"Web browser got no response from website"},
    {87, u"No test result upload error"},
    {88, u"Test result upload timeout"},
    {89, u"No answer from CU test"},
    {90, u"Unexpected CU test end"},
    {91, u"ndisc6 resolv error"},
    {92, u"NDP was unable to find a MAC for this IP"},
    {93, u"No VoIP analyse error"},
    {94, u"VoIP analyse is stopped by user while loading"},
    {95, u"VoIP analyse timeout"},
    {96, u"No answer from OPM test"},
    {97, u"No error"},
    {98, u"Firmware update is stopped, not enough space available"},
    {99, u"No answer from PATH MTU application"},
    {100, u"Path MTU host not found"},
    {101, u"No answer from optical fault finder test"},
    {102, u"SFP not supported"},
    {103, u"No answer from ookla test"},
    {104, u"Failed to resolve host name"},
    {105, u"Couldn't connect to server (Network is unreachable)"},
    {106, u"Config. not received"},
    {107, u"Config. not readable"},
    {110, u"No servers defined"},
    {111, u"Cannot find host in configuration"},
    {112, u"Test start timeout"},
    {113, u"Start Launch Quality Check timeout"},
    {114, u"Test stop timeout"},
    {115, u"In case of live fiber detected"},
    {116, u"Test not started, incorrect start parameter"},
    {117, u"FADC config timeout"},
    {118, u"FADC HW access failed"},
    {119, u"Validating configuration for TG failed"},
    {120, u"Max allowed simultan connections exceeded (up/download-tests)"},
    {121, u"No error"},
    {122, u"iperf unknown host"},
    {123, u"iperf is stopped by user"},
    {124, u"iperf timeout"},
    {125, u"iperf init error"},
    {126, u"iperf connection error"},
    {127, u"iperf runtime error"},
    {128, u"No error"},
    {129, u"Timeout of iperf (server) application"},
    {130, u"iperf3 server is busy"},
    {131, u"Selected and negotiated IP version not compatible"},
    {132, u"No answer from truepace mut path subtest"},
    {133, u"truepace host not found"},
    {134, u"truepace bottleneck bandwidth error"},
    {135, u"truepace throughput error"},
    {136, u"configuration of streams for test_discovery invalid"},
    {137, u"configuration of Traffic-Gen. hardware for \"forerun\" failed"},
    {138, u"error in y.1564-Test"},
    {139, u"otdr: LQC result = \"not tested\""},
    {140, u"otdr: in case of live fiber detected"},
    {141, u"error in RFC2544_NG-Test"},
    {142, u"Common authentication error"},
    {143, u"Authentication error due to time difference"},
    {144, u"dnslookup was unable to resolve the host"},
    {145, u"OPM start error"},
    {146, u"OPM config changed"},
    {147, u"Portcheck ok"},
    {148, u"User stopped"},
    {149, u"DNS Lookup timeout"},
    {150, u"Unknown host"},
    {151, u"Start timeout"},
    {152, u"Kill timeout"},
    {153, u"Connect error"},
    {154, u"CERT error"},
    {155, u"AUTH error"},
    {156, u"Read error"},
    {157, u"Write error"},
    {158, u"Unknown error"},
    {159, u"otdr: usb communication error"},
    {162, u"Server could not connect to DB"},
    {164, u"ZODOV Truepace Load balancer error"},
};
// A list lookup: the code's case, or the fallback formatted with the code.
template <size_t N>
CString ErrorFromList(const ErrorCodeText (&list)[N], WORD code, const char16_t* fallback) {
    // Searches from the front and stops at the first match, so a second entry with the same code
    // would never show. The lists need no sorting for this. The array is taken by reference, which
    // lets the compiler supply its length, and a new entry needs no other change.
    for (const ErrorCodeText& entry : list)
        if (entry.code == code) return CString(entry.text);
    CString text;
    // The fallback is treated as a format. With kUnknownErrorNo the code appears in the text; a
    // fallback without a placeholder ignores the argument and comes out unchanged. The cast makes
    // the argument an int, as %d expects.
    text.Format(fallback, int(code));
    return text;
}

// A table lookup: entry code of a dense table, else the unknown-value text.
template <size_t N> CString ErrorFromTable(const char16_t* const (&table)[N], BYTE code) {
    // The bound is the array's own length, so it follows when entries are appended. For
    // kTestConfigErrors with 16 entries, code 15 is the last one read and 16 gives the
    // unknown-value text. A BYTE cannot be negative, so one comparison is enough.
    return CString(code < N ? table[code] : kErrorUnknownValue);
}

} // namespace

// Nothing is prepared here: the getters below work from the constants above and their argument, so
// they can be called in any order.
CErrors::CErrors() = default;
CErrors::~CErrors() = default;

// An unlisted code stays visible through the numbered fallback: 4 gives "Unknown error (No.: 4)".
CString CErrors::GetIpTestErrorText(BYTE code) {
    return ErrorFromList(kIpTestErrors, code, kUnknownErrorNo);
}
// Code 5 gives "Auto server"; 6 gives "Ping unknown error", the fallback shared with the
// start/stop, HTTP, download and protocol getters.
CString CErrors::GetDhcpStatusText(BYTE code) {
    return ErrorFromList(kDhcpStatus, code, kPingUnknownError);
}
// Code 2 gives "Stop error"; from 3 up the shared fallback appears, without the number.
CString CErrors::GetStartStopStatusText(BYTE code) {
    return ErrorFromList(kStartStopStatus, code, kPingUnknownError);
}
// Takes a WORD, unlike the other getters, because a status such as 503 would be cut to 247 in a
// byte (503 - 256).
CString CErrors::GetHttpStatusText(WORD code) {
    return ErrorFromList(kHttpStatus, code, kPingUnknownError);
}
// Code 33 is the last with a text of its own. The result for 34 and above does not show the
// number, so a caller that needs it has to print it separately.
CString CErrors::GetDownloadErrorText(BYTE code) {
    return ErrorFromList(kDownloadErrorTexts, code, kPingUnknownError);
}
// Codes 17, 18 and those from 20 up give the unknown-value text. It passes through Format on the
// way, unlike in the getters that read arrays.
CString CErrors::GetServerStatusText(BYTE code) {
    return ErrorFromList(kServerStatus, code, kErrorUnknownValue);
}
// Code 0 yields "No ping error" and not an empty text, so a caller that wants a blank cell for
// success has to test the code itself. From 52 up the unknown-value text is returned.
CString CErrors::GetPingErrorText(BYTE code) {
    return ErrorFromTable(kPingErrorTexts, code);
}
// Uses the numbered fallback, as the IP test getter does: an exit status of 25 gives "Unknown
// error (No.: 25)".
CString CErrors::GetPppExitText(BYTE code) {
    return ErrorFromList(kPppExit, code, kUnknownErrorNo);
}
// Code 1 gives "Protocol unsupported"; 2 and above give the shared fallback.
CString CErrors::GetProtocolStatusText(BYTE code) {
    return ErrorFromList(kProtocolStatus, code, kPingUnknownError);
}
// Code 12 gives the IPv6 frame size text for both ports on ETH; 16 is past the end and gives the
// unknown-value text.
CString CErrors::GetTestConfigErrorText(BYTE code) {
    return ErrorFromTable(kTestConfigErrors, code);
}
// Not interchangeable with GetTestConfigErrorText, though both give an "Ok" text for 0: code 3 is
// an IPv6 frame size on ETH here and a data rate text there.
CString CErrors::GetConfigCheckText(BYTE code) {
    return ErrorFromTable(kConfigCheck, code);
}
// Code 37, "Invalid IP mode", is the last entry; 38 and above give the unknown-value text.
CString CErrors::GetTracerouteErrorText(BYTE code) {
    return ErrorFromTable(kTracerouteErrorTexts, code);
}
// An unlisted code such as 108 gives the unknown-value text, while a 0 gives the listed "Unknown
// error". The two cases stay distinct as long as those texts differ.
CString CErrors::GetResultErrorText(BYTE code) {
    return ErrorFromList(kResultErrors, code, kErrorUnknownValue);
}
// Expects a position in kHangupCauses: 0 gives "No hang up cause", 53 "Interworking error", and 54
// or more the unknown-value text.
CString CErrors::GetHangupCauseText(BYTE code) {
    return ErrorFromTable(kHangupCauses, code);
}
