// Scripts for the tester simulator: one command per line, '#' starts a
// comment. Numbers are decimal or 0x-hex; data bytes are hex pairs, several
// pairs may share a token ("01 02ff"). Options are key=value.
//
//   connect [MS]                     offer the link (SABME and its repeats, cycle after cycle)
//                                    until the PC answers or MS runs out (default
//                                    connectWaitMs; 0: until stopped)
//   disconnect [MS]                  DISC, wait for the answer
//   wait-link [MS]                   wait until the link is up
//   record TYPE [clock=N] [flag=N] [HEX...]    trace record in an I-frame
//   measprot TYPE [flag=N] [HEX...]  0xFD/0xFE record in an I-frame
//   direct TYPE [clock=N] [flag=N] [HEX...]    trace record in a 0x81 block
//   block80 TYPE [flag=N] [HEX...]   measurement-protocol record in a 0x80 block
//   block82 TYPE [flag=N] [HEX...]   ... in a 0x82 block
//   timeref YYYY-MM-DD HH:MM:SS[.mmm] [clock=N]   tester time reference
//   timeref pc [clock=N]             "use the PC's time"
//   srcmap [first=N] V...            source map (values are numbers)
//   rate ROW                         rate change to a row of the per-baud table
//   frame HEX...                     any X.75 frame in a 0x40 block
//   raw HEX...                       bytes as they are
//   garbage N                        N bytes of line noise (no start byte)
//   badblock TYPE HEX...             a block with a wrong checksum
//   sleep MS
//   wait-ack [MS]                    wait until every I-frame queued is acknowledged (3000 ms)
//   expect TYPE [count=N] [timeout=MS]        wait for records of the PC
//   expect-frame KIND [count=N] [timeout=MS]  wait for frames of the PC (SABME, DISC, RR, REJ, ...)
//   mute on|off                      ignore the PC's frames
//   ack on|off                       acknowledge the PC's I-frames
//   drop N                           number the next N I-frames but do not send them
//   replay FILE [direct]             the records of a .qtf file
//   remote on|off [version=N] [value=N]       answer remote-on/off on its own
//   identity [type=N] [struct=N]     the 76-byte identity (0xF2)
//   answer CODE [HEX...]             remote-operation answer 0xFC {0, CODE, ...}
//   remote-ack CODE SEQ STATUS [HEX...]       acknowledgement {0, CODE, 0, 0, SEQ, STATUS, ...}
//   protocol-old KIND N              old-layout protocol of N body bytes (first block, blocks <= 1024)
//   protocol-kind5 [HEX...]          kind-5 protocol with this record stream in its first block
//   expect-key CODE [timeout=MS]     wait for the PC's key {0, 5, CODE}
//   text LINE [WORDS...]             display text line (answer code 0)
//   led N STATE                      LED state, N 255: all (code 1)
//   cursor N POS                     cursor position (code 2)
//   picture WIDTH HEIGHT [n=N]       a monochrome picture in bands (codes 16, 17)
//   palette                          the colour palette (0x96)
//   screen [LANG [last]] [n=N] [rect=X0,Y0,X1,Y1] [block=N]   a colour full screen or rectangle (0x96)
//   screens N                        language screens 0 to N-1, the last one marked
//   config FILE.hcn                  hold the file's configuration and answer configuration packets
//   config-set [ack=N] [pace=0|1] [confirm=0|1] [refuse-upload=0|1] [refuse-download=0|1] [stale=0|1]
//              [damage=0|1]
//   config-report [stopped=0|1] [accepted=N] [refused=N] [WORD...]   refusal report after a download
//   expect-config OP [count=N] [timeout=MS]   wait for configuration packets of the operation
//   config-save FILE.hcn             the records of the downloads so far, joined, into a file
//   mp-store FILE.hmp NAME... [number=N]     hold a protocol (number: the next free one) and answer
//                                    the PC's protocol-list requests
//   mp-capacity N                    how many protocols the tester says it can hold
//   mp-fault [silent=0|1] [layout=N] [count=N] [cut=N] [namelen=N] [refuse-load=R]
//            [refuse-delete=R] [refuse-rename=R] [stream=NUMBER]   (mp-fault alone: no faults)
//   mp-send NUMBER                   send a stored protocol unasked
//   expect-mp CMD [count=N] [timeout=MS]     wait for protocol-list requests of the command (4-7)
//   upload FILE [nominal=N] [kind=N] [target=N] [drop=INDEX] [clock=N]   the file in 0xE4 segments
#pragma once

#include "simconfig.h"
#include "simprotocols.h"
#include "simremote.h"
#include "testersim.h"

#include <functional>
#include <map>
#include <vector>
#include <string>

namespace testersim {

class ScriptRunner {
public:
    explicit ScriptRunner(TesterSim& sim) : sim_(sim) {}

    // Runs the commands in order; false at the first line that fails, with
    // "line N: reason" in *error.
    bool Run(const std::string& text, std::string* error);
    bool RunFile(const std::string& path, std::string* error);
    // Checks every line without running anything.
    bool Check(const std::string& text, std::string* error);

    // Told every command as it runs (for a verbose program).
    std::function<void(const std::string& line)> trace;
    // How long a "connect" without MS offers the link (0: until stopped).
    int connectWaitMs = 3000;
    // Asked while "connect" offers the link; true ends the offer.
    std::function<bool()> stopped;

private:
    bool Execute(const std::string& line, bool run, std::string* reason);
    bool ExecuteRemote(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::map<std::string, std::string>& opts, bool run, std::string* reason);
    bool ExecuteConfig(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::map<std::string, std::string>& opts, bool run, std::string* reason);
    bool ExecuteProtocols(const std::string& cmd, const std::vector<std::string>& rest,
                          const std::map<std::string, std::string>& opts, bool run, std::string* reason);
    TesterSim& sim_;
    RemoteTester remote_{sim_};
    ConfigTester config_{sim_, remote_};
    ProtocolStore store_{sim_, &remote_};
};

} // namespace testersim
