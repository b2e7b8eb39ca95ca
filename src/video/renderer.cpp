#include "video/renderer.h"

#include <cstring>

#include "video/landscape.h"
#include "video/turn.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VANTOR_SSSE3 1
#endif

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

// Raster index of cell i's first byte (its column k = 0): map row R covers
// raster lines 8R - 16 .. 8R - 9, stored from 232 - 8R along memory.
inline int cellBase(int i) { return 8 * (i & 31) * kPicW + 232 - 8 * (i >> 5); }

#if VANTOR_SSSE3
// Per byte: t0[lo] where hi is clear, t1[lo] where it is set.
__attribute__((target("ssse3"))) inline __m128i pick(__m128i t0, __m128i t1, __m128i lo,
                                                     __m128i hi) {
  return _mm_or_si128(_mm_andnot_si128(hi, _mm_shuffle_epi8(t0, lo)),
                      _mm_and_si128(hi, _mm_shuffle_epi8(t1, lo)));
}

// One picture line of n indices (a multiple of 16) into RGBA, 16 at a
// time: each colour channel is looked up with byte shuffles in two
// 16-entry tables (indices 0-15 and 16-31), alpha is 255. `reverse` reads
// the line backwards.
__attribute__((target("ssse3"))) void lineSSSE3(const std::uint8_t* src, std::uint8_t* dst,
                                                bool reverse, const std::uint8_t (*tab)[16],
                                                int n = kPicW) {
  const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[0]));
  const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[1]));
  const __m128i g0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[2]));
  const __m128i g1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[3]));
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[4]));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab[5]));
  const __m128i low4 = _mm_set1_epi8(0x0F);
  const __m128i fifteen = _mm_set1_epi8(15);
  const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i rev = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (int x = 0; x < n; x += 16) {
    __m128i idx;
    if (reverse) {
      idx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16 - x));
      idx = _mm_shuffle_epi8(idx, rev);
    } else {
      idx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    }
    const __m128i lo = _mm_and_si128(idx, low4);
    const __m128i hi = _mm_cmpgt_epi8(idx, fifteen);
    const __m128i r = pick(r0, r1, lo, hi), g = pick(g0, g1, lo, hi), b = pick(b0, b1, lo, hi);
    const __m128i rgLo = _mm_unpacklo_epi8(r, g), rgHi = _mm_unpackhi_epi8(r, g);
    const __m128i baLo = _mm_unpacklo_epi8(b, opaque), baHi = _mm_unpackhi_epi8(b, opaque);
    __m128i* out = reinterpret_cast<__m128i*>(dst + 4 * x);
    _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(rgLo, baLo));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(rgLo, baLo));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(rgHi, baHi));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(rgHi, baHi));
  }
}

// Raster columns c0 .. c0 + 15 (bytes c0.. of each of the 256 memory rows)
// as 16 rows of 256: out[j][r] = raster row r, byte c0 + j. Blocks of 16 x
// 16 bytes are transposed in registers: four rounds of byte interleaves
// of register i with register i + 8 each rotate the 8 bits (register,
// byte) by one, so after four the register is the column and the byte the
// row.
void columns16(const std::uint8_t* raster, int c0, std::uint8_t (*out)[kRasterCols]) {
  for (int r0 = 0; r0 < kRasterCols; r0 += 16) {
    __m128i a[16], b[16];
    for (int i = 0; i < 16; ++i)
      a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raster + (r0 + i) * kPicW + c0));
    const auto round = [](const __m128i* in, __m128i* out) {
      for (int i = 0; i < 8; ++i) {
        out[2 * i] = _mm_unpacklo_epi8(in[i], in[i + 8]);
        out[2 * i + 1] = _mm_unpackhi_epi8(in[i], in[i + 8]);
      }
    };
    round(a, b);
    round(b, a);
    round(a, b);
    round(b, a);
    for (int j = 0; j < 16; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(out[j] + r0), a[j]);
  }
}
#endif

}  // namespace

std::unique_ptr<Renderer> Renderer::New(const assets::ROMs& roms) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->pal = assets::Palette(roms);
  r->chars = assets::DecodeChars(roms);
  r->sprites = assets::DecodeSprites(roms);
  r->sprLUT = roms.SprLUT;
  r->charLUT = roms.CharLUT;
  for (int i = 0; i < 32; ++i) r->rgba_[i] = pack(r->pal[i]);
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      std::uint8_t two[8];
      std::memcpy(two, &r->rgba_[a], 4);
      std::memcpy(two + 4, &r->rgba_[b], 4);
      std::memcpy(&r->rgba2_[a | (b << 5)], two, 8);
    }
  }
  for (int i = 0; i < 32; ++i) {
    r->channels_[0 + i / 16][i % 16] = r->pal[i].R;
    r->channels_[2 + i / 16][i % 16] = r->pal[i].G;
    r->channels_[4 + i / 16][i % 16] = r->pal[i].B;
  }
#if VANTOR_SSSE3
  r->simd = __builtin_cpu_supports("ssse3");
#endif
  return r;
}

// Tile attribute: bits 0-4 the colour group (lookup group x 4 + pixel),
// bit 4 also the priority flag, bit 5 the tile bank (code + 256), bit 6
// mirrors the tile's columns and bit 7 its rows.
const Renderer::Cell& Renderer::cell(std::uint8_t code, std::uint8_t a) {
  const std::uint32_t key = code | (static_cast<std::uint32_t>(a) << 8);
  Cell& c = cells_[(code * 7u + a * 131u) & 255u];
  if (c.key == key) return c;
  c.key = key;
  const assets::CharTile& tile = chars[code + ((a & 0x20) ? 256 : 0)];
  const std::uint8_t* lut = &charLUT[(a & 0x1F) * 4];
  std::uint8_t v[4];
  for (int p = 0; p < 4; ++p) v[p] = static_cast<std::uint8_t>((lut[p] & 0x0F) + 16);
  for (int k = 0; k < 8; ++k) {
    const int kk = (a & 0x40) ? 7 - k : k;
    std::uint8_t vb[8], ob[8];
    for (int j = 0; j < 8; ++j) {
      const int r = 7 - j;  // memory runs against the raster line
      const std::uint8_t p = tile[(a & 0x80) ? 7 - r : r][kk];
      vb[j] = v[p];
      ob[j] = p ? 0xFF : 0x00;
    }
    std::memcpy(&c.value[k], vb, 8);
    std::memcpy(&c.opaque[k], ob, 8);
  }
  return c;
}

// Background pass: every pixel of every visible cell. Priority pass: the
// non-zero pixels of cells with attribute bit 4, in front of the sprites.
void Renderer::drawTiles(const game::Game& g, bool front) {
  for (int i = kFirstCell; i < kEndCell; ++i) {
    const std::uint8_t a = g.cram[i];
    if (front && !(a & 0x10)) continue;
    const Cell& c = cell(g.vram[i], a);
    std::uint8_t* base = &raster[cellBase(i)];
    for (int k = 0; k < 8; ++k) {
      std::uint8_t* p = base + k * kPicW;
      if (!front) {
        std::memcpy(p, &c.value[k], 8);
        continue;
      }
      const std::uint64_t m = c.opaque[k];
      if (m == 0) continue;
      std::uint64_t old;
      std::memcpy(&old, p, 8);
      old = (old & ~m) | (c.value[k] & m);
      std::memcpy(p, &old, 8);
    }
  }
}

// Sprite n uses bytes 2n, 2n+1 of both banks: X and code in bank 1,
// attribute and Y in bank 2; the top raster line is 225 - Y. Lower
// numbers are drawn last, so on top; pixels off the raster are dropped.
void Renderer::drawSprites(const game::Game& g) {
  for (int n = 31; n >= 8; --n) {
    const int x = g.spr[2 * n];
    const assets::SpriteTile& s = sprites[g.spr[2 * n + 1]];
    const std::uint8_t a = g.spr2[2 * n];
    const int top = 225 - g.spr2[2 * n + 1];
    const std::uint8_t* lut = &sprLUT[(a & 0x3F) * 4];
    // Visible rows and columns of the sprite: no wrap-around.
    const int j0 = top < 0 ? -top : 0;
    const int j1 = top + 16 > kRasterLines ? kRasterLines - top : 16;
    const int k1 = x + 16 > kRasterCols ? kRasterCols - x : 16;
    if (j0 >= j1 || k1 <= 0) continue;  // wholly above or below the raster
    const std::uint8_t v[4] = {0, static_cast<std::uint8_t>(lut[1] & 0x0F),
                               static_cast<std::uint8_t>(lut[2] & 0x0F),
                               static_cast<std::uint8_t>(lut[3] & 0x0F)};
    const int step = (a & 0x80) ? -16 : 16;  // source row order
    for (int k = 0; k < k1; ++k) {
      const int kk = (a & 0x40) ? k : 15 - k;  // stored mirrored
      const std::uint8_t* sp = &s[(a & 0x80) ? 15 - j0 : j0][kk];
      // Successive lines of one raster column run backwards in memory.
      std::uint8_t* out = raster.data() + rasterIndex(top + j0, x + k);
      for (int j = j0; j < j1; ++j, --out, sp += step) {
        if (*sp != 0) *out = v[*sp];
      }
    }
  }
}

// Raster column c, line l go to picture (223 - l, c) with flip (normal
// play), else to (l, 255 - c): the picture turned by 180 degrees. Two
// pixels per lookup.
void Renderer::blitLines(bool flip, std::uint8_t* d, std::size_t stride, int y0, int y1) const {
  for (int y = y0; y < y1; ++y, d += stride) {
    const std::uint8_t* src = &raster[(flip ? y : kPicH - 1 - y) * kPicW];
#if VANTOR_SSSE3
    if (simd) {
      lineSSSE3(src, d, !flip, channels_.data());
      continue;
    }
#endif
    if (flip) {
      for (int x = 0; x < kPicW; x += 2) {
        std::memcpy(d + 4 * x, &rgba2_[src[x] | (src[x + 1] << 5)], 8);
      }
    } else {
      for (int x = 0; x < kPicW; x += 2) {
        std::memcpy(d + 4 * x, &rgba2_[src[kPicW - 1 - x] | (src[kPicW - 2 - x] << 5)], 8);
      }
    }
  }
}

void Renderer::blit(bool flip, std::span<std::uint8_t> dst) const {
  if (dst.size() < kPicBytes) return;
  blitLines(flip, dst.data(), static_cast<std::size_t>(kPicW) * 4, 0, kPicH);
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

// Turned row ty is raster column c read along the memory rows, backwards
// when the turn and the flip agree: clockwise with flip, picture (x, y) is
// memory byte (255 - tx) * 224 + ty; anticlockwise, tx * 224 + 223 - ty;
// without flip the picture is turned by 180 degrees, which swaps the two.
void Renderer::DrawTurned(const game::Game& g, Image dst, bool clockwise) {
  if (dst.empty() || dst.w != kTurnedW || dst.h != kTurnedH) return;
  drawTiles(g, false);
  drawSprites(g);
  drawTiles(g, true);
  [[maybe_unused]] const bool backwards = clockwise == g.FlipScreen;
#if VANTOR_SSSE3
  if (simd) {
    alignas(16) std::uint8_t cols[16][kRasterCols];
    for (int c0 = 0; c0 < kPicW; c0 += 16) {
      columns16(raster.data(), c0, cols);
      for (int j = 0; j < 16; ++j) {
        const int c = c0 + j;
        lineSSSE3(cols[j], dst.at(0, backwards ? c : kPicW - 1 - c), backwards, channels_.data(),
                  kRasterCols);
      }
    }
    return;
  }
#endif
  blit(g.FlipScreen, pic_);
  TurnLines(ConstImage(pic_.data(), kPicW, kPicH), 0, dst, clockwise);
}

// The HUD raster is 0 except under priority tiles, which cover their whole
// cell; so picture lines [y0, y1) of DrawHUD's picture are colour 0 with
// those cells written straight into them. Map column C is picture lines 8C..8C+7 (flip) or
// 248-8C..255-8C.
void Renderer::hudLines(const game::Game& g, std::uint8_t* d, int y0, int y1) {
  // Colour 0 on the first line, copied to the others.
  constexpr std::size_t kLine = static_cast<std::size_t>(kPicW) * 4;
  std::uint8_t* first = d + static_cast<std::size_t>(y0) * kLine;
  for (int x = 0; x < kPicW; x += 2) std::memcpy(first + 4 * x, &rgba2_[0], 8);
  for (int y = y0 + 1; y < y1; ++y) std::memcpy(d + y * kLine, first, kLine);
  const bool flip = g.FlipScreen;
  // Only the map columns whose lines meet [y0, y1).
  const int c0 = flip ? y0 / 8 : (255 - (y1 - 1)) / 8;
  const int c1 = flip ? (y1 - 1) / 8 : (255 - y0) / 8;
  for (int i = kFirstCell; i < kEndCell; ++i) {
    if ((i & 31) < c0) i += c0 - (i & 31);
    if ((i & 31) > c1) {
      i += 31 - (i & 31);  // to the next map row
      continue;
    }
    const std::uint8_t a = g.cram[i];
    if (!(a & 0x10)) continue;
    const int top = flip ? 8 * (i & 31) : 248 - 8 * (i & 31);
    const Cell& c = cell(g.vram[i], a);
    const int x0 = 232 - 8 * (i >> 5);
    for (int k = 0; k < 8; ++k) {
      const int y = flip ? top + k : top + 7 - k;
      if (y < y0 || y >= y1) continue;
      std::uint8_t vb[8];
      std::memcpy(vb, &c.value[k], 8);
      std::uint8_t* row = d + static_cast<std::size_t>(y) * kPicW * 4;
      if (flip) {
        for (int j = 0; j < 8; j += 2) {
          std::memcpy(row + 4 * (x0 + j), &rgba2_[vb[j] | (vb[j + 1] << 5)], 8);
        }
      } else {
        for (int j = 0; j < 8; j += 2) {  // pixel j lands at x = 223 - x0 - j
          std::memcpy(row + 4 * (kPicW - 2 - x0 - j), &rgba2_[vb[j + 1] | (vb[j] << 5)], 8);
        }
      }
    }
  }
}

// The raster cleared to 0, every priority cell with all 64 pixels (its
// zero pixels included), no sprites, then the copy into the picture.
void Renderer::DrawHUD(const game::Game& g, std::span<std::uint8_t> dst) {
  if (dst.size() < kPicBytes) return;
  raster.fill(0);
  for (int i = kFirstCell; i < kEndCell; ++i) {
    const std::uint8_t a = g.cram[i];
    if (!(a & 0x10)) continue;
    const Cell& c = cell(g.vram[i], a);
    std::uint8_t* base = &raster[cellBase(i)];
    for (int k = 0; k < 8; ++k) std::memcpy(base + k * kPicW, &c.value[k], 8);
  }
  blit(g.FlipScreen, dst);
}

bool Renderer::DrawPlayerHUD(const game::Game& g, int player, std::span<std::uint8_t> dst) {
  if (!g.PlayerHUD(player, view_).ok) return false;
  DrawHUD(view_, dst);
  return true;
}

// The frame reads the shared HUD's lines 0-15 and 248-255 and the panels'
// lines 16-31 only; those are all that is drawn of them here. Without a
// picture buffer the play field (picture lines 32-247) goes straight into
// the frame at x = 80.
void Renderer::DrawLandscape(const game::Game& g, std::span<std::uint8_t> frame,
                             std::span<std::uint8_t> picture) {
  if (frame.size() < kFrameBytes) return;
  hudLines(g, hud_.data(), 0, 16);
  hudLines(g, hud_.data(), 248, 256);
  std::span<const std::uint8_t> p1, p2;
  if (g.PlayerHUD(0, view_).ok) {
    hudLines(view_, panel1_.data(), 16, 32);
    p1 = panel1_;
  }
  if (g.PlayerHUD(1, view_).ok) {
    hudLines(view_, panel2_.data(), 16, 32);
    p2 = panel2_;
  }
  if (picture.size() >= kPicBytes) {
    Draw(g, picture);
    Landscape(frame, picture, hud_, p1, p2);
    return;
  }
  drawTiles(g, false);
  drawSprites(g);
  drawTiles(g, true);
  Image f(frame, kFrameW, kFrameH);
  landscapeSides(f);
  blitLines(g.FlipScreen, f.at(80, 0), static_cast<std::size_t>(kFrameW) * 4, 32, 32 + kFrameH);
  landscapeOverlay(f, ConstImage(hud_.data(), kPicW, kPicH), ConstImage(p1, kPicW, kPicH),
                   ConstImage(p2, kPicW, kPicH));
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
