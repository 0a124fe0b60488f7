// The 16 x 15 pictures of the main program's tool bar commands, one per
// command, drawn by code. Every tool bar that holds a command shows the same
// picture for it.
//
//   constexpr WORD kButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT};
//   constexpr qx::ImageResource kImage = ToolbarPictures<kButtons>();
//   QX_TOOLBAR(IDR_..., 16, 15, kButtons);
//   QX_BITMAP(IDR_..., kImage);
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

namespace toolbar_pictures {

constexpr int kWidth = 16;
constexpr int kHeight = 15;
// The bitmaps' background, which the tool bars show as the button face.
constexpr COLORREF kBackground = RGB(192, 192, 192);

// Paints the pictures of the commands side by side from x = 0; separators
// (0) take no place and a command without a picture leaves its place empty.
void PaintRow(HDC dc, std::span<const WORD> commands);

constexpr int PictureCount(std::span<const WORD> commands) {
    int n = 0;
    for (WORD id : commands)
        n += id != 0 ? 1 : 0;
    return n;
}

template <const auto& Commands> void PaintCommands(HDC dc, int, int) {
    PaintRow(dc, Commands);
}

} // namespace toolbar_pictures

// The bitmap of a tool bar whose buttons are Commands.
template <const auto& Commands> constexpr qx::ImageResource ToolbarPictures() {
    return qx::ImageResource{.width = toolbar_pictures::kWidth * toolbar_pictures::PictureCount(Commands),
                             .height = toolbar_pictures::kHeight,
                             .paint = toolbar_pictures::PaintCommands<Commands>,
                             .transparent = toolbar_pictures::kBackground};
}
