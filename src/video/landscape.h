// The 384 x 216 landscape frame: the play field in the middle and the
// arcade screen's score and status areas moved into side panels, taken
// from the shared HUD picture and the two per-player panels.
#pragma once

#include <cstdint>
#include <span>

#include "video/image.h"

namespace vantor::video {

constexpr int kFrameW = 384;
constexpr int kFrameH = 216;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kFrameW) * kFrameH * 4;

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, alpha
// included; parts outside either image are dropped.
void blit(Image dst, ConstImage src, int sx, int sy, int w, int h, int dx, int dy);

// One side's player block: the HUD rectangle (sx, sy) w x h at
// (base + 6, 8), then, with a panel, its stage number right-aligned to end
// at x = base + 76 and its two icon strips.
void playerBlock(Image frame, ConstImage hud, ConstImage panel, int sx, int sy, int w, int h,
                 int base);

// The steps of Landscape around the play field: landscapeSides fills the
// columns left and right of it (x < 80, x >= 304) black; landscapeOverlay
// draws the separators, the player blocks and the status rectangles.
void landscapeSides(Image frame);
void landscapeOverlay(Image frame, ConstImage hud, ConstImage panel1, ConstImage panel2);

// Composes the frame (kFrameBytes) from the 224 x 256 picture, the shared
// HUD and the player panels (an empty span: that player has no panel).
void Landscape(std::span<std::uint8_t> frame, std::span<const std::uint8_t> picture,
               std::span<const std::uint8_t> hud, std::span<const std::uint8_t> panel1,
               std::span<const std::uint8_t> panel2);

}  // namespace vantor::video
