/*
 * Decodes the header and status part of a classic record into display texts. DecodeAdslClassicHead
 * looks up the type's layout, gives the header slice to ShowHeader and then reads the status bytes
 * according to the line form. The forms differ in where the times and the detected mode lie, but
 * share ShowSync, whose result decides whether a detected mode is shown at all. A negative value
 * from Byte stands for a missing byte and leaves its text empty.
 */
#include "classichead_data.h"

#include "adsltexts.h"
#include "classiclayout.h"

#include <algorithm>

namespace {

CString Seconds(int seconds) {
    CString text;
    text.Format(u"%d Sec.", seconds);
    return text;
}

// hours (u16 at +2), minutes (+1), seconds (+0); empty when not all held.
CString HoursMinutesSeconds(IsdnBytes status, size_t seconds) {
    if (!status.Has(seconds, 4)) return CString();
    CString text;
    // Bytes 5, 7 and the word 30 give "30:07:05". The word must already be in host order.
    text.Format(u"%d:%02d:%02d", int(status.Word(seconds + 2)), status.Byte(seconds + 1), status.Byte(seconds));
    return text;
}

// Entries up to last of a table, "Not specified" beyond.
CString ModeText(const AdslTextTable& table, int code, size_t last) {
    // The limit belongs to the caller, not the table: with last 6, code 7 reads "Not specified"
    // even if the table goes further.
    if (code < 0) return CString();
    return size_t(code) <= last ? AdslDisplayText(table.Find(size_t(code)))
                                : AdslDisplayText(kAdslNotSpecifiedText);
}

// A header byte with its table, 255 hiding the label.
CString OptionalText(const AdslTextTable& table, int code, bool* labelShown) {
    if (code < 0) return CString();
    if (code == 255) {
        *labelShown = false;
        return CString();
    }
    return AdslDisplayText(table.TextOrUnknown(size_t(code)));
}

void ShowHeader(IsdnBytes header, uint8_t layout, AdslClassicHead& head) {
    const size_t lengthAt = AdslOwnNumberLengthOffset(layout);
    if (header.Has(lengthAt)) {
        // The length byte comes from the record, so it is capped at 25 before use.
        const size_t wanted = std::min<size_t>(header.data[lengthAt], kAdslOwnNumberMax);
        const IsdnBytes number = header.Sub(lengthAt + 1, wanted);
        for (size_t i = 0; i < number.size; ++i)
            head.ownNumber += WCHAR(number.data[i]);
    }
    const int mode = header.Byte(0);
    if (layout == 3) {
        head.targetMargin = OptionalText(TargetNoiseMarginTexts, header.Byte(1), &head.marginLabelShown);
        head.shutdown = OptionalText(ShutdownModeTexts, header.Byte(2), &head.shutdownLabelShown);
        head.configuredMode = ModeText(AdslConfigModeTextsA, mode, 21);
        return;
    }
    head.targetMargin = u"-";
    head.shutdown = u"-";
    // Layouts 2 and 3 share one table but not its range: code 10 is looked up for layout 3, while
    // layout 2 stops at 6.
    head.configuredMode = layout == 1 ? ModeText(AdslLegacyModeTexts, mode, AdslLegacyModeTexts.count - 1)
                                      : ModeText(AdslConfigModeTextsA, mode, 6);
}

// Synchronisation and cause; true when synchronised.
bool ShowSync(IsdnBytes status, bool withCause, AdslClassicHead& head) {
    // Three outcomes: no byte leaves sync empty, 0 gives "Failed" with a cause if asked for, and
    // any other value gives "Ok". Only the last returns true.
    head.syncState = status.Byte(0);
    if (head.syncState < 0) return false;
    if (head.syncState != 0) {
        head.sync = u"Ok";
        return true;
    }
    head.sync = u"Failed";
    if (withCause && status.Has(1)) head.cause = AdslDisplayText(SyncFailureCauseText(status.data[1]));
    return false;
}

void SetDetectedMode(int code, AdslClassicHead& head) {
    if (code >= 0) head.detectedMode = ModeText(DetectedAdslModeTexts, code, 32);
}

} // namespace

AdslClassicHead DecodeAdslClassicHead(IsdnBytes data, WORD type) {
    AdslClassicHead head;
    const AdslClassicLayout* layout = FindAdslClassicLayout(type);
    if (!layout) return head;
    // The slice ends where the line block begins, so the own number cannot run into the status
    // bytes. For type 23 it is 27 bytes: mode, length and 25 digits.
    ShowHeader(data.Sub(layout->headerOffset, layout->lineOffset - layout->headerOffset), layout->headerLayout,
               head);
    const IsdnBytes status = data.Sub(layout->lineOffset);
    switch (layout->lineForm) {
    case AdslLineForm::Legacy:
    case AdslLineForm::LegacyDetected:
        if (status.Has(2)) head.activation = Seconds(status.data[2]);
        head.showtime = u" ";
        if (ShowSync(status, true, head) && layout->lineForm == AdslLineForm::LegacyDetected) {
            const int mode = status.Byte(3);
            // Mode 6 leaves the text empty, while 7 and above read "Not specified".
            if (mode >= 0 && mode != 6) head.detectedMode = ModeText(AdslLegacyModeTexts, mode, 5);
        }
        break;
    case AdslLineForm::Short:
    case AdslLineForm::Figures:
    case AdslLineForm::Counters:
    case AdslLineForm::Counters21:
    case AdslLineForm::Counters48: {
        if (status.Has(2)) head.activation = Seconds(status.data[2]);
        // Seconds are at 3, minutes at 4 and hours at 5 and 6, which puts the detected mode at 7.
        head.showtime = HoursMinutesSeconds(status, 3);
        // The counter forms show "Failed" without a cause.
        const bool withCause = layout->lineForm == AdslLineForm::Short || layout->lineForm == AdslLineForm::Figures;
        if (ShowSync(status, withCause, head)) SetDetectedMode(status.Byte(7), head);
        break;
    }
    case AdslLineForm::Result114:
        // Two four-byte times follow each other at 2 and 6, so the mode is at 10; type 129 has the
        // same sequence four bytes later.
        head.activation = HoursMinutesSeconds(status, 2);
        head.showtime = HoursMinutesSeconds(status, 6);
        if (ShowSync(status, true, head)) SetDetectedMode(status.Byte(10), head);
        break;
    case AdslLineForm::Result129:
        head.activation = HoursMinutesSeconds(status, 6);
        head.showtime = HoursMinutesSeconds(status, 10);
        if (ShowSync(status, true, head)) SetDetectedMode(status.Byte(14), head);
        break;
    }
    return head;
}
