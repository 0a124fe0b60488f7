// Screenshot files of the tester's display as Windows bitmaps: monochrome
// pictures at 1 bit per pixel in two grey tones with a one-pixel frame, the
// colour picture at 4 bits per pixel with the tester's 16 colours.
//
// Monochrome file: a 62-byte header, then a 2048-byte row buffer written
// whole (2110 bytes). Colour file: a 118-byte header, then the caller's
// 39,688-byte pixel block. A writer builds the whole image first; a write
// that fails removes the file and gives FALSE.
#pragma once

#include "displayparams.h"

#include <afx.h>

#include <vector>

#define BMP_MONO_HEADER_SIZE 62
#define BMP_MONO_ROWS_SIZE 2048
#define BMP_MONO_FILE_SIZE (BMP_MONO_HEADER_SIZE + BMP_MONO_ROWS_SIZE)
#define BMP_COLOR_HEADER_SIZE 118
#define BMP_COLOR_BLOCK_SIZE 39688
// The monochrome source: the display control's picture buffer, rows from the
// top, most significant bit leftmost.
#define BMP_MONO_SOURCE_SIZE 2048

class CBmpFile {
public:
    CBmpFile() = default;
    virtual ~CBmpFile() = default;
    CBmpFile(const CBmpFile&) = delete;
    CBmpFile& operator=(const CBmpFile&) = delete;

    // With an empty name asks for one with the save dialog (FALSE on
    // cancel); then creates the file, replacing one that exists, not shared.
    BOOL Open(CString name);
    // Asks for the file, then writes the picture of BMP_MONO_SOURCE_SIZE
    // source bytes in the layout the scaled-painting flag selects.
    BOOL SaveMonochrome(const BYTE* bits, const DISPLAY_PARAMS* params);
    // Writes the colour picture: palette is 16 colours of red, green, blue.
    BOOL SaveColor(const BYTE* block, const DISPLAY_PARAMS* params, const BYTE* palette, CString name);

    // The file images; empty when the geometry does not fit the layout.
    static std::vector<BYTE> BuildMonochrome(const BYTE* bits, const DISPLAY_PARAMS& params);
    static std::vector<BYTE> BuildColor(const BYTE* block, const DISPLAY_PARAMS& params, const BYTE* palette);

private:
    // Writes the image to the open file and closes it; on a failed write the
    // file is removed.
    BOOL WriteAndClose(const std::vector<BYTE>& image);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath;
};
