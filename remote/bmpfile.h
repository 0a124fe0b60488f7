// Screenshot files of the tester's display as Windows bitmaps: monochrome
// pictures at 1 bit per pixel in two grey tones with a one-pixel frame, the
// colour picture at 4 bits per pixel with the tester's 16 colours.
//
// Monochrome file: a 62-byte header, then a 2048-byte row buffer written
// whole (2110 bytes). Colour file: a 118-byte header, then the caller's
// 39,688-byte pixel block. A writer builds the whole image first; a save
// that fails gives FALSE and leaves the file as it was.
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

    // Asks for the file, then writes the picture of BMP_MONO_SOURCE_SIZE
    // source bytes in the layout the scaled-painting flag selects.
    BOOL SaveMonochrome(const BYTE* bits, const DISPLAY_PARAMS* params);
    // Writes the colour picture: palette is 16 colours of red, green, blue.
    BOOL SaveColor(const BYTE* block, const DISPLAY_PARAMS* params, const BYTE* palette, CString name);

    // After a save that returned FALSE: the path it could not write and the
    // system's error (0 when nothing was tried: cancelled, or no picture).
    const CString& GetPath() const { return m_strPath; }
    DWORD GetError() const { return m_dwError; }

    // The file images; empty when the geometry does not fit the layout.
    static std::vector<BYTE> BuildMonochrome(const BYTE* bits, const DISPLAY_PARAMS& params);
    static std::vector<BYTE> BuildColor(const BYTE* block, const DISPLAY_PARAMS& params, const BYTE* palette);

private:
    // The name (asked for when empty; FALSE on cancel), then the image
    // through a temporary file that replaces the file only when whole, so a
    // failed save keeps a file that was there.
    BOOL SaveImage(const std::vector<BYTE>& image, CString name);

    CString m_strPath;
    DWORD m_dwError = 0;
};
