// The arcade video hardware: a 32 x 32 tile layer from video and colour
// RAM, sprites 31 down to 8 from the two sprite RAM banks, and a second
// pass of priority tiles in front of the sprites, composed into a raster
// of palette indices in the monitor's native orientation (256 columns x
// 224 lines) and written rotated into a 224 x 256 RGBA picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "assets/gfx.h"
#include "assets/roms.h"
#include "game/game.h"
#include "video/image.h"

namespace vantor::video {

constexpr int kPicW = 224;  // the portrait picture
constexpr int kPicH = 256;
constexpr std::size_t kPicBytes = static_cast<std::size_t>(kPicW) * kPicH * 4;
constexpr int kRasterW = 256;  // native raster columns
constexpr int kRasterH = 224;  // native raster lines

class Renderer {
 public:
  // Decodes palette, characters and sprites and copies the two colour
  // lookups. Large (about 200 KB): owned through the pointer.
  static std::unique_ptr<Renderer> New(const assets::ROMs& roms);

  // The full arcade picture into a 224 x 256 RGBA buffer (kPicBytes);
  // a smaller buffer is left alone.
  void Draw(const game::Game& g, std::span<std::uint8_t> dst);
  // Only the priority tiles (colour RAM bit 4), all 64 pixels of each, on
  // palette colour 0; no sprites.
  void DrawHUD(const game::Game& g, std::span<std::uint8_t> dst);
  // One player's status panel from the machine's PlayerHUD view; false
  // (and nothing drawn) when that player has no panel.
  bool DrawPlayerHUD(const game::Game& g, int player, std::span<std::uint8_t> dst);
  // Sprite `code` in attribute `attr`'s colours and orientation, cropped
  // to its opaque pixels; 16 x 16 and fully transparent when it has none.
  SpriteImg SpriteImage(std::uint8_t code, std::uint8_t attr) const;

  // The composition steps of Draw, on `raster`.
  void drawTiles(const game::Game& g, bool front);
  void drawSprites(const game::Game& g);
  void blit(bool flip, std::span<std::uint8_t> dst) const;

  std::array<assets::RGB, 32> pal{};            // 0-15 sprites, 16-31 tiles
  std::array<assets::CharTile, 512> chars{};
  std::array<assets::SpriteTile, 256> sprites{};
  std::array<std::uint8_t, 256> sprLUT{};
  std::array<std::uint8_t, 256> charLUT{};
  std::array<std::uint8_t, kRasterW * kRasterH> raster{};  // palette indices, line-major

 private:
  Renderer() = default;
  std::array<std::uint32_t, 32> rgba_{};  // pal as packed opaque RGBA pixels
  game::Game view_{};                     // scratch machine image for PlayerHUD
};

}  // namespace vantor::video
