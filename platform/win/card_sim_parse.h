// The card set-up file (QX_CARD_SIM, format in card_driver.h) read into
// numbered lines, without the driver: the set-up lines into a Setup, the
// traffic lines checked and decoded. A bad or over-long line is kept with
// its number, to be told in the file's order and skipped; it costs no other
// line.
#pragma once
#pragma GCC visibility push(default)

#include "win/card_driver.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx::card {

// Longer lines are not read; they are told and skipped.
constexpr size_t kLongestSimLine = 8192;

// A line of the file to feed or to tell, in the file's order.
struct SimLine {
    enum class Kind {
        Traffic,    // to run
        NotTraffic, // added while the feed runs, not a traffic line
        BadSetup,   // a set-up line at start-up that is not a good one
        TooLong,    // longer than kLongestSimLine (its text is not kept)
    };
    int number = 0;
    std::string text;
    Kind kind = Kind::Traffic;
};

// Cuts the file, read in pieces, into numbered lines. Until EndSetup the
// lines that are not traffic are set-up lines and go into the Setup given;
// after it they are told as not traffic. Blank and comment lines are left
// out.
class SimLineReader {
public:
    explicit SimLineReader(Setup* setup) : setup_(setup) {}
    // The complete lines of the next piece of the file go to out; the rest
    // waits for its newline.
    void Take(std::string_view piece, std::vector<SimLine>* out);
    // The end of what the file holds now: a last line without a newline is
    // taken as it is.
    void Finish(std::vector<SimLine>* out);
    // From now on no line is a set-up line.
    void EndSetup() { setup_ = nullptr; }
    int Lines() const { return lines_; }

private:
    void Line(std::string text, std::vector<SimLine>* out);

    Setup* setup_;
    std::string partial_;
    bool overlong_ = false; // the line being read is already too long
    int lines_ = 0;
};

// One traffic line decoded.
struct SimTraffic {
    enum class Op { Wait, WaitTrace, Frame, Layer1, TraceSwitch, Record };
    Op op = Op::Wait;
    uint32_t id = 0;     // the line key, or the milliseconds of a wait
    bool on = false;     // l1 / trace: on; frame: network to user
    bool crc = false;    // frame: with a CRC error
    uint8_t type = 0;    // record
    uint8_t flag = 0;    // record
    std::vector<BYTE> data;
};

enum class SimTrafficCheck {
    Good,
    Bad,        // not a good traffic line
    TooMuchData // more data than one record of the driver carries
};

// Checks and decodes a traffic line.
SimTrafficCheck ParseSimTraffic(const std::string& text, SimTraffic* out);

} // namespace qx::card

#pragma GCC visibility pop
