// The arcade video hardware: a 32 x 32 tile layer from video and colour
// RAM, sprites 31 down to 8 from the two sprite RAM banks, and a second
// pass of priority tiles in front of the sprites, composed into a raster
// of palette indices and written into a 224 x 256 RGBA picture turned for
// the vertical monitor.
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
constexpr int kRasterCols = 256;  // the monitor's native raster: 256 columns
constexpr int kRasterLines = 224;  // of 224 lines

class Renderer {
 public:
  // Decodes palette, characters and sprites and copies the two colour
  // lookups; these are read-only afterwards. About 1.3 MB: owned through
  // the pointer.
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

  // The landscape frame (kFrameBytes) exactly as Draw, DrawHUD, both
  // DrawPlayerHUD and Landscape compose it, computing only the lines of
  // the HUD and the panels that the frame shows. `picture`, when given,
  // receives the full portrait picture as Draw writes it.
  void DrawLandscape(const game::Game& g, std::span<std::uint8_t> frame,
                     std::span<std::uint8_t> picture = {});

  // The picture of Draw turned a quarter (video/turn.h) into dst, a
  // 256 x 224 image; another size is left alone. The raster keeps the
  // picture, for blitLines.
  void DrawTurned(const game::Game& g, Image dst, bool clockwise);

  // The composition steps of Draw on `raster`.
  void drawTiles(const game::Game& g, bool front);
  void drawSprites(const game::Game& g);
  void blit(bool flip, std::span<std::uint8_t> dst) const;

  // Picture lines [y0, y1) from the raster into rows `stride` bytes apart,
  // d pointing at the first row.
  void blitLines(bool flip, std::uint8_t* d, std::size_t stride, int y0, int y1) const;

  // The raster holds raster line l, column c at rasterIndex(l, c): it is
  // kept turned as the normal (flipped) picture shows it, picture line c,
  // column 223 - l, so that tile rows and the final copy run along memory.
  static constexpr int rasterIndex(int line, int col) { return col * kPicW + (kPicW - 1 - line); }

  std::array<assets::RGB, 32> pal{};  // 0-15 sprites, 16-31 tiles
  std::array<assets::CharTile, 512> chars{};
  std::array<assets::SpriteTile, 256> sprites{};
  std::array<std::uint8_t, 256> sprLUT{};
  std::array<std::uint8_t, 256> charLUT{};
  std::array<std::uint8_t, kRasterCols * kRasterLines> raster{};  // palette indices 0-31
  // The final copy uses byte shuffles where the processor has them; the
  // plain copy gives the same picture.
  bool simd = false;

 private:
  Renderer() = default;

  // One tile cell as it lands in the raster: for each of its 8 raster
  // columns (k) the 8 palette indices along memory, and the mask of its
  // non-zero pixels. Cached by tile code and attribute byte.
  struct Cell {
    std::uint32_t key = 0xFFFFFFFF;
    std::array<std::uint64_t, 8> value{};
    std::array<std::uint64_t, 8> opaque{};
  };
  const Cell& cell(std::uint8_t code, std::uint8_t attr);
  // Lines [y0, y1) of DrawHUD's picture, written without the raster.
  void hudLines(const game::Game& g, std::uint8_t* dst, int y0, int y1);

  std::array<std::uint32_t, 32> rgba_{};           // pal as packed opaque RGBA pixels
  std::array<std::uint64_t, 1024> rgba2_{};        // two pixels: index a | b << 5
  std::array<std::uint8_t[16], 6> channels_{};     // R, G, B of colours 0-15 and 16-31
  std::array<Cell, 256> cells_{};                  // direct-mapped cell cache
  game::Game view_{};                              // scratch machine for PlayerHUD
  std::array<std::uint8_t, kPicBytes> pic_{};      // DrawLandscape's picture
  std::array<std::uint8_t, kPicBytes> hud_{};      // and its HUD and panels
  std::array<std::uint8_t, kPicBytes> panel1_{};
  std::array<std::uint8_t, kPicBytes> panel2_{};
};

}  // namespace vantor::video
