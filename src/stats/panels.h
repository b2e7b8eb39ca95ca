// The plus-mode statistics panels in the landscape frame's side columns:
// current game and lifetime figures on the left, the best kill chain and
// the kills per era with enemy icons on the right.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"
#include "stats/tracker.h"
#include "video/image.h"
#include "video/renderer.h"

namespace vantor::stats {

using video::Image;

// Text in the 3 x 5 font (the DIP screen's glyphs), clipped to the image;
// the application's notices use it too.
void DrawText(Image img, int x, int y, std::string_view text, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a, int scale);

// n in decimal with a comma before every group of three digits: 1,234,567.
std::string num(int n);

// Copies the icon's pixels with non-zero alpha to (x, y) of dst, clipped,
// without blending.
void blitIcon(Image dst, video::ConstImage icon, int x, int y);

// The five era enemies of the machine's EnemyArt as cropped sprite images.
std::array<std::optional<video::SpriteImg>, 5> EnemyIcons(const game::Game& g,
                                                          const video::Renderer& r);

// Both panels onto the 384 x 216 landscape image.
void DrawPanels(Image img, const Tracker& t);

}  // namespace vantor::stats
