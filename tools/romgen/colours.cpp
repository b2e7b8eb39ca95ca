// Palette PROMs and colour lookups (ravlin.b4, ravlin.b5, ravlin.e9,
// ravlin.e12). Each of the 32 colours is five PROM bits per channel; the
// bits drive resistors of 1000, 470, 220, 470 and 220 ohms against a
// 470-ohm load, so the bits are chosen to come nearest to the wanted
// colour through those weights.
#include <array>
#include <cmath>
#include <cstdint>

#include "romgen/layout.h"
#include "romgen/palette.h"

namespace romgen {

using u8 = std::uint8_t;

std::array<double, 5> resistorWeights() {
  const double ohms[5] = {1000, 470, 220, 470, 220};
  const double pulldown = 470;
  std::array<double, 5> w{};
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    double g = 1.0 / pulldown;
    for (int j = 0; j < 5; ++j)
      if (j != i) g += 1.0 / ohms[j];
    const double q = 1.0 / g;
    w[static_cast<std::size_t>(i)] = q / (ohms[i] + q);
    sum += w[static_cast<std::size_t>(i)];
  }
  for (double& x : w) x = x * 255.0 / sum;
  return w;
}

std::array<Rgb, 32> decodePalette(const assets::ROMs& r) {
  const std::array<double, 5> w = resistorWeights();
  auto level = [&](int bits) {
    double s = 0;
    for (int k = 0; k < 5; ++k)
      if (bits & (1 << k)) s += w[static_cast<std::size_t>(k)];
    return static_cast<int>(std::lround(s));
  };
  std::array<Rgb, 32> out{};
  for (std::size_t i = 0; i < 32; ++i) {
    const int hi = r.PalHi[i], lo = r.PalLo[i];
    out[i] = {level((hi >> 1) & 31), level(((hi >> 6) & 3) | ((lo & 7) << 2)), level((lo >> 3) & 31)};
  }
  return out;
}

namespace {

// The five bits (bit k pairs with weight k) whose level is nearest to v.
int bitsFor(int v, const std::array<double, 5>& w) {
  int best = 0;
  double bestErr = 1e9;
  for (int m = 0; m < 32; ++m) {
    double s = 0;
    for (int k = 0; k < 5; ++k)
      if (m & (1 << k)) s += w[static_cast<std::size_t>(k)];
    const double err = std::fabs(std::round(s) - v);
    if (err < bestErr) { bestErr = err; best = m; }
  }
  return best;
}

// Sprite colours 0-15. Ink is the outline of every sprite: a rust brown
// dark enough to stand out against the four day skies and bright enough
// to stand out against the night.
constexpr Rgb kSprite[16] = {
    {0, 0, 0},       {255, 255, 255}, {156, 76, 38},   {215, 222, 232},
    {255, 214, 40},  {196, 28, 36},   {120, 124, 140}, {96, 204, 84},
    {38, 99, 56},    {170, 150, 80},  {128, 56, 184},  {100, 132, 176},
    {255, 142, 24},  {255, 250, 196}, {96, 224, 244},  {255, 40, 176}};
// Tile colours 16-31: the panel colour behind the scores and texts, the
// four day skies, text and fire colours, and the night sky. The panel must
// be the night sky's colour: the screen after a game is wiped in colour
// group 5, which is also era 4's sky and its explosion's background, while
// the same texts stand on the panel at power-on; a panel of its own colour
// would put a box round every text on one of the two screens.
constexpr Rgb kTile[16] = {
    {0, 0, 38},    {136, 199, 255}, {119, 217, 199}, {255, 179, 119},
    {179, 199, 217}, {255, 255, 255}, {255, 222, 60},  {255, 142, 30},
    {222, 44, 32},   {84, 222, 92},   {84, 222, 255},  {232, 92, 222},
    {150, 152, 164}, {184, 82, 22},   {0, 0, 38},      {172, 202, 255}};

// Tile colours: Panel is the score band and attract screen; Morning,
// Tide, Dusk, Storm and Night are the skies of eras 0-4.
enum T : u8 { Panel, Morning, Tide, Dusk, Storm, White, Yellow, Orange, Red, Green, Cyan, Magenta, Grey, DarkOrange, Night, LightBlue };
enum S : u8 { sBlack, sWhite, sInk, sLight, sYellow, sRed, sSmoke, sGreen, sDarkGreen, sKhaki, sPurple, sSteel, sOrange, sPale, sCyan, sMagenta };

}  // namespace

std::string buildColours(assets::ROMs& r) {
  const std::array<double, 5> w = resistorWeights();
  for (int i = 0; i < 32; ++i) {
    const Rgb c = i < 16 ? kSprite[i] : kTile[i - 16];
    const int rb = bitsFor(c.r, w), gb = bitsFor(c.g, w), bb = bitsFor(c.b, w);
    // Red: hi bits 1-5. Green: hi bits 6-7, lo bits 0-2. Blue: lo bits 3-7.
    r.PalHi[static_cast<std::size_t>(i)] = static_cast<u8>((rb << 1) | ((gb & 3) << 6));
    r.PalLo[static_cast<std::size_t>(i)] = static_cast<u8>((gb >> 2) | (bb << 3));
  }
  // Character groups: [background, dark, middle, bright].
  const u8 sky[5] = {Morning, Tide, Dusk, Storm, Night};
  std::array<std::array<u8, 4>, 32> cg{};
  cg[0] = {Panel, Red, Orange, White};
  for (int e = 0; e < 5; ++e) {
    // The era colour: the sky, and the player's shots and explosion drawn
    // over it (a dark rim that shows on the day skies, a white core that
    // shows at night).
    // Texts drawn on the sky (the turn's pilot, stage and READY in the
    // sky's own group, the era's name flashing through all three) get the
    // night colour as the edge of their letters.
    cg[col::kEra0 + e] = {sky[e], Night, Orange, White};
    cg[col::kEra0 + 5 + e] = {sky[e], Night, Orange, Yellow};
    cg[col::kEra0 + 10 + e] = {sky[e], Night, LightBlue, Cyan};
  }
  // Text groups on the panel: the letters' edge is the panel itself.
  cg[col::kPlain] = {Panel, Panel, LightBlue, White};
  cg[col::kIconYellow] = {Panel, DarkOrange, Orange, Yellow};
  cg[col::kCyan] = {Panel, Panel, LightBlue, Cyan};
  cg[col::kGreen] = {Panel, Panel, Green, Green};
  cg[col::kYellow] = {Panel, Panel, Orange, Yellow};
  cg[col::kMagenta] = {Panel, Panel, Magenta, Magenta};
  cg[col::kOrange] = {Panel, Panel, Yellow, Orange};
  cg[col::kLightBlue] = {Panel, Panel, LightBlue, LightBlue};
  cg[col::kLifeIcon] = {Panel, DarkOrange, Yellow, Red};
  cg[col::kTitle] = {Panel, Red, Orange, Yellow};
  cg[col::kOrange2] = {Panel, Panel, Orange, Orange};
  cg[col::kRed] = {Panel, Panel, Red, Red};
  for (int g = 28; g < 32; ++g) cg[static_cast<std::size_t>(g)] = {Panel, Grey, LightBlue, White};
  for (int i = 0; i < 256; ++i) r.CharLUT[static_cast<std::size_t>(i)] = cg[static_cast<std::size_t>((i / 4) % 32)][static_cast<std::size_t>(i % 4)];

  // Sprite groups: [unused, outline, body, highlight].
  std::array<std::array<u8, 4>, 64> sg{};
  for (auto& g : sg) g = {sBlack, sInk, sLight, sWhite};
  // Fire: a pale flash, orange flame, grey smoke.
  const std::array<u8, 4> fire = {sBlack, sSmoke, sOrange, sPale};
  // Groups 0-15 also flash a dying plane, one per frame.
  sg[0] = {sBlack, sInk, sSteel, sLight};
  sg[1] = {sBlack, sRed, sYellow, sPale};
  sg[2] = fire;
  sg[col::sBurst] = fire;
  sg[col::sNightBullet] = {sBlack, sPurple, sMagenta, sWhite};
  sg[col::sEra0] = {sBlack, sInk, sGreen, sYellow};
  sg[6] = {sBlack, sInk, sCyan, sWhite};
  sg[7] = {sBlack, sInk, sPurple, sWhite};
  sg[8] = {sBlack, sInk, sRed, sOrange};
  sg[9] = {sBlack, sInk, sDarkGreen, sPale};
  // Mines and enemy bullets: the ink rim shows on the day skies and on the
  // night sky alike (black vanishes at night).
  sg[col::sMine] = {sBlack, sInk, sRed, sYellow};
  sg[col::sDrop] = {sBlack, sInk, sRed, sYellow};
  sg[col::sCloud] = {sBlack, sSmoke, sPale, sWhite};
  sg[13] = fire;
  sg[14] = fire;
  sg[15] = {sBlack, sInk, sWhite, sYellow};
  sg[col::sBossFlash4] = {sBlack, sRed, sYellow, sWhite};
  sg[col::sEra4] = {sBlack, sInk, sPurple, sCyan};
  // Enemy bullets: an ink rim for every sky, a magenta body, unlike the
  // player's white and orange sparks.
  sg[col::sBullet] = {sBlack, sInk, sMagenta, sWhite};
  sg[col::sMissile] = {sBlack, sInk, sLight, sRed};
  // Stage bosses: each its own pairing of body and trim.
  sg[col::sBoss0] = {sBlack, sInk, sDarkGreen, sOrange};
  sg[col::sBoss0 + 1] = {sBlack, sInk, sPurple, sYellow};
  sg[col::sBoss0 + 2] = {sBlack, sInk, sRed, sPale};
  sg[col::sBoss0 + 3] = {sBlack, sBlack, sOrange, sYellow};
  sg[col::sCloud4] = {sBlack, sSteel, sPale, sWhite};
  sg[col::sScore] = {sBlack, sBlack, sOrange, sYellow};
  sg[col::sBomber] = {sBlack, sInk, sKhaki, sPale};
  sg[col::sBoss4] = {sBlack, sInk, sGreen, sPale};
  sg[col::sEra2] = {sBlack, sInk, sPurple, sCyan};
  sg[col::sEra3] = {sBlack, sInk, sSteel, sRed};
  sg[col::sRescue] = {sBlack, sInk, sRed, sWhite};
  sg[col::sBeamFlash] = {sBlack, sWhite, sWhite, sWhite};
  sg[col::sEra0 + 53] = {sBlack, sInk, sOrange, sRed};
  sg[col::sExpl] = fire;
  sg[col::sWreck] = fire;
  sg[col::sTransitionFlash] = {sBlack, sWhite, sPale, sWhite};
  // The player: a deep red body that stands out from every sky inside
  // its ink outline, yellow trim.
  sg[col::sPlayer] = {sBlack, sInk, sYellow, sRed};
  for (int i = 0; i < 256; ++i) r.SprLUT[static_cast<std::size_t>(i)] = sg[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
  return "";
}

}  // namespace romgen

namespace romgen {

const char* tileGroupName(int g) {
  static const char* const kEra[15] = {"era 0 sky",        "era 1 sky",        "era 2 sky",        "era 3 sky",
                                       "era 4 sky",        "era 0 name yellow", "era 1 name yellow", "era 2 name yellow",
                                       "era 3 name yellow", "era 4 name yellow", "era 0 name cyan",  "era 1 name cyan",
                                       "era 2 name cyan",  "era 3 name cyan",  "era 4 name cyan"};
  if (g >= col::kEra0 && g < col::kEra0 + 15) return kEra[g - col::kEra0];
  switch (g) {
    case 0: return "panel red";
    case col::kPlain: return "plain text";
    case col::kIconYellow: return "icons yellow";
    case col::kCyan: return "cyan text";
    case col::kGreen: return "green text";
    case col::kYellow: return "yellow text";
    case col::kMagenta: return "magenta text";
    case col::kOrange: return "orange text";
    case col::kLightBlue: return "labels";
    case col::kLifeIcon: return "life icon";
    case col::kTitle: return "title";
    case col::kOrange2: return "orange text 2";
    case col::kRed: return "red text";
    default: return "";
  }
}

const char* spriteGroupName(int g) {
  switch (g) {
    case 0: return "flash steel";
    case 1: return "flash fire";
    case 2: return "flash smoke";
    case col::sBurst: return "night burst";
    case col::sNightBullet: return "night bullet";
    case col::sEra0: return "era 0 plane";
    case 6: return "flash cyan";
    case 7: return "flash purple";
    case 8: return "flash red";
    case 9: return "flash green";
    case col::sMine: return "mine";
    case col::sDrop: return "falling object";
    case col::sCloud: return "day cloud";
    case 13: return "flash smoke 2";
    case 14: return "flash smoke 3";
    case 15: return "flash white";
    case col::sBossFlash4: return "saucer hit";
    case col::sEra4: return "era 4 drone";
    case col::sBullet: return "enemy bullet";
    case col::sMissile: return "missile";
    case col::sBoss0: return "era 0 boss";
    case col::sBoss0 + 1: return "era 1 boss";
    case col::sBoss0 + 2: return "era 2 boss";
    case col::sBoss0 + 3: return "era 3 boss";
    case col::sCloud4: return "night sky";
    case col::sScore: return "score picture";
    case col::sBomber: return "bomber";
    case col::sBoss4: return "era 4 saucer";
    case col::sEra2: return "era 2 plane";
    case col::sEra3: return "era 3 plane";
    case col::sRescue: return "rescue balloon";
    case col::sBeamFlash: return "plane in beam";
    case col::sEra0 + 53: return "era 1 plane";
    case col::sExpl: return "explosion";
    case col::sWreck: return "boss explosion";
    case col::sTransitionFlash: return "plane flash";
    case col::sPlayer: return "player";
    default: return "";
  }
}

}  // namespace romgen
