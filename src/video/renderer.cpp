#include "video/renderer.h"

#include <cstring>

namespace vantor::video {

namespace {

// Packs an opaque colour as the four bytes R, G, B, 255 in memory order.
std::uint32_t pack(const assets::RGB& c) {
  const std::uint8_t b[4] = {c.R, c.G, c.B, 255};
  std::uint32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

inline void put(std::uint8_t* d, std::uint32_t px) { std::memcpy(d, &px, 4); }

// Video RAM cells 64..959 are map rows 2-29, raster lines 0-223; rows 0-1
// and 30-31 fall outside the raster and are never visible.
constexpr int kFirstCell = 64;
constexpr int kEndCell = 960;

}  // namespace

std::unique_ptr<Renderer> Renderer::New(const assets::ROMs& roms) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->pal = assets::Palette(roms);
  r->chars = assets::DecodeChars(roms);
  r->sprites = assets::DecodeSprites(roms);
  r->sprLUT = roms.SprLUT;
  r->charLUT = roms.CharLUT;
  for (int i = 0; i < 32; ++i) r->rgba_[i] = pack(r->pal[i]);
  return r;
}

// Tile i: code in video RAM, attribute in colour RAM. Attribute bits 0-4
// are the colour group, bit 4 also the priority flag, bit 5 the tile bank,
// bit 6 mirrors columns and bit 7 rows.
void Renderer::drawTiles(const game::Game& g, bool front) {
  for (int i = kFirstCell; i < kEndCell; ++i) {
    const std::uint8_t a = g.cram[i];
    if (front && !(a & 0x10)) continue;
    const assets::CharTile& tile = chars[g.vram[i] + ((a & 0x20) ? 256 : 0)];
    const std::uint8_t* lut = &charLUT[(a & 0x1F) * 4];
    const std::uint8_t v[4] = {
        static_cast<std::uint8_t>((lut[0] & 0x0F) + 16), static_cast<std::uint8_t>((lut[1] & 0x0F) + 16),
        static_cast<std::uint8_t>((lut[2] & 0x0F) + 16), static_cast<std::uint8_t>((lut[3] & 0x0F) + 16)};
    const int line0 = 8 * (i >> 5) - 16;
    const int col0 = 8 * (i & 31);
    for (int r = 0; r < 8; ++r) {
      const auto& src = tile[(a & 0x80) ? 7 - r : r];
      std::uint8_t* out = &raster[(line0 + r) * kRasterW + col0];
      for (int k = 0; k < 8; ++k) {
        const std::uint8_t p = src[(a & 0x40) ? 7 - k : k];
        if (front && p == 0) continue;
        out[k] = v[p];
      }
    }
  }
}

// Sprite n uses bytes 2n, 2n+1 of both banks: X and code in bank 1,
// attribute and Y in bank 2. Lower numbers are drawn last, so on top.
void Renderer::drawSprites(const game::Game& g) {
  for (int n = 31; n >= 8; --n) {
    const int x = g.spr[2 * n];
    const assets::SpriteTile& s = sprites[g.spr[2 * n + 1]];
    const std::uint8_t a = g.spr2[2 * n];
    const int top = 225 - g.spr2[2 * n + 1];
    const std::uint8_t* lut = &sprLUT[(a & 0x3F) * 4];
    for (int j = 0; j < 16; ++j) {
      const int line = top + j;
      if (line < 0 || line >= kRasterH) continue;
      const auto& src = s[(a & 0x80) ? 15 - j : j];
      std::uint8_t* out = &raster[line * kRasterW];
      for (int k = 0; k < 16 && x + k < kRasterW; ++k) {
        const std::uint8_t p = src[(a & 0x40) ? k : 15 - k];  // stored mirrored
        if (p != 0) out[x + k] = lut[p] & 0x0F;
      }
    }
  }
}

// Raster column c, line l go to picture (223 - l, c) with flip (normal
// play), else to (l, 255 - c): the picture turned by 180 degrees.
void Renderer::blit(bool flip, std::span<std::uint8_t> dst) const {
  if (dst.size() < kPicBytes) return;
  std::uint8_t* d = dst.data();
  for (int y = 0; y < kPicH; ++y) {
    const int c = flip ? y : 255 - y;
    const std::uint8_t* col = &raster[c];
    std::uint8_t* row = d + static_cast<std::size_t>(y) * kPicW * 4;
    if (flip) {
      for (int x = 0; x < kPicW; ++x) put(row + 4 * x, rgba_[col[(223 - x) * kRasterW]]);
    } else {
      for (int x = 0; x < kPicW; ++x) put(row + 4 * x, rgba_[col[x * kRasterW]]);
    }
  }
}

void Renderer::Draw(const game::Game& g, std::span<std::uint8_t> dst) {
  if (dst.size() < kPicBytes) return;
  // No clear needed: the background pass writes every raster byte (map
  // rows 2-29 cover lines 0-223 completely).
  drawTiles(g, false);
  drawSprites(g);
  drawTiles(g, true);
  blit(g.FlipScreen, dst);
}

// The raster of a HUD is 0 except under priority tiles, which cover their
// whole 8 x 8 cell; so the picture is colour 0 with those cells written
// straight into it, each in its rotated place.
void Renderer::DrawHUD(const game::Game& g, std::span<std::uint8_t> dst) {
  if (dst.size() < kPicBytes) return;
  std::uint8_t* d = dst.data();
  const std::uint32_t bg = rgba_[0];
  for (std::size_t p = 0; p < kPicBytes; p += 4) put(d + p, bg);
  const bool flip = g.FlipScreen;
  for (int i = kFirstCell; i < kEndCell; ++i) {
    const std::uint8_t a = g.cram[i];
    if (!(a & 0x10)) continue;
    const assets::CharTile& tile = chars[g.vram[i] + ((a & 0x20) ? 256 : 0)];
    const std::uint8_t* lut = &charLUT[(a & 0x1F) * 4];
    const std::uint32_t v[4] = {rgba_[(lut[0] & 0x0F) + 16], rgba_[(lut[1] & 0x0F) + 16],
                                rgba_[(lut[2] & 0x0F) + 16], rgba_[(lut[3] & 0x0F) + 16]};
    const int line0 = 8 * (i >> 5) - 16;
    const int col0 = 8 * (i & 31);
    for (int k = 0; k < 8; ++k) {
      // Raster column col0 + k is picture line y; raster line line0 + r
      // is picture column 223 - line (flip) or line (no flip).
      const int c = col0 + k;
      const int y = flip ? c : 255 - c;
      const int kk = (a & 0x40) ? 7 - k : k;
      std::uint8_t* row = d + static_cast<std::size_t>(y) * kPicW * 4;
      for (int r = 0; r < 8; ++r) {
        const int line = line0 + r;
        const int x = flip ? 223 - line : line;
        put(row + 4 * x, v[tile[(a & 0x80) ? 7 - r : r][kk]]);
      }
    }
  }
}

bool Renderer::DrawPlayerHUD(const game::Game& g, int player, std::span<std::uint8_t> dst) {
  if (!g.PlayerHUD(player, view_).ok) return false;
  DrawHUD(view_, dst);
  return true;
}

SpriteImg Renderer::SpriteImage(std::uint8_t code, std::uint8_t a) const {
  SpriteImg full;  // 16 x 16, transparent
  const assets::SpriteTile& s = sprites[code];
  const std::uint8_t* lut = &sprLUT[(a & 0x3F) * 4];
  int x0 = 16, y0 = 16, x1 = -1, y1 = -1;
  for (int i = 0; i < 16; ++i) {
    const int e = (a & 0x80) ? i : 15 - i;
    for (int j = 0; j < 16; ++j) {
      const int f = 15 - j;
      const std::uint8_t p = s[e][(a & 0x40) ? f : j];
      if (p == 0) continue;
      put(full.at(i, f), rgba_[lut[p] & 0x0F]);
      if (i < x0) x0 = i;
      if (i > x1) x1 = i;
      if (f < y0) y0 = f;
      if (f > y1) y1 = f;
    }
  }
  if (x1 < 0) return full;
  SpriteImg out;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) std::memcpy(out.at(x, y), full.at(x0 + x, y0 + y), 4);
  }
  return out;
}

}  // namespace vantor::video
