// Drawing one frame: the DIP screen, or the arcade picture alone
// (portrait) or inside the landscape frame with its panels; then the
// notice line and the debug overlay.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "app/app.h"
#include "app/present/inputdisplay.h"
#include "dipui/draw.h"
#include "video/turn.h"

namespace vantor::app {

// Where the notice line and the debug overlay go in each layout: on the
// play area, clear of every score, label and credit text (the upright
// screen keeps them in its top 32 and bottom 8 lines, the wide layout in
// its side panels). Upright, the title's letters and stripe fill lines 40
// to 63 of the attract screens, so the line starts two lines under them.
constexpr int kNoticeX = 84, kNoticeY = 207;                // wide: under the picture's play area
constexpr int kPortraitNoticeX = 2, kPortraitNoticeY = 66;  // upright: below the title
constexpr int kDebugX = 82, kDebugY = 2;                    // wide: top of the picture
constexpr int kPortraitDebugX = 2, kPortraitDebugY = 236;   // upright: above the bottom row
constexpr int kTurnedDebugX = 34, kTurnedDebugY = 2;        // turned: between the score columns
constexpr int kScreenNoticeX = 4, kScreenNoticeY = 207;     // DIP and CONTROLS screens

std::string_view App::noticeLine(std::string_view hint) {
  std::string_view msg = hint;
  if (notice == 0 && waiting.pop(noticeMsg)) notice = kNoticeFrames;
  if (notice > 0) {
    --notice;
    msg = noticeMsg;
  }
  // While the shell holds the machine its state shows instead.
  if (time.holding()) msg = "PAUSED";
  else if (time.rewinding()) msg = "REWIND";
  return msg;
}

void App::drawNotice(std::span<std::uint8_t> img, int w, int h, int x, int y, std::string_view hint) {
  drawLine(img, w, h, x, y, noticeLine(hint));
}

void App::drawLine(std::span<std::uint8_t> img, int w, int h, int x, int y, std::string_view msg) {
  if (msg.empty()) return;
  const video::Image im(img, w, h);
  stats::DrawText(im, x + 1, y + 1, msg, 0, 0, 0, 255, 1);
  stats::DrawText(im, x, y, msg, 255, 255, 73, 255, 1);
}

// Inputs of port 1 (a letter while pressed) and the player's heading at
// 0xA802.
// The overlay line, formatted into a caller's buffer so that drawing it
// every frame allocates nothing.
std::string_view App::debugLine(std::array<char, 64>& text) const {
  auto bit = [this](int b, const char* on) { return (in1 >> b) & 1 ? "." : on; };
  int n = std::snprintf(text.data(), text.size(), "%s%s%s%s %s  heading %02x", bit(0, "L"),
                        bit(1, "R"), bit(2, "U"), bit(3, "D"), bit(4, "FIRE"), g->rb(0xA802));
  // With run-ahead, how many frames the picture is ahead.
  if (runAhead.frames() > 0 && n > 0 && static_cast<std::size_t>(n) < text.size())
    n += std::snprintf(text.data() + n, text.size() - n, "  run-ahead %d", runAhead.frames());
  return {text.data(), n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), text.size() - 1)};
}

std::string App::debugText() const {
  std::array<char, 64> text;
  return std::string(debugLine(text));
}

void App::drawDebug(platform::Image& out, int x, int y) const {
  if (!debug) return;
  std::array<char, 64> text;
  platform::DebugPrint(out, debugLine(text), x, y);
}

// Every frame is drawn straight into the host's image, which has the
// layout's size and gets every one of its pixels set: no copy and no
// clear. An image of another size gets the frame through frameIm, clipped
// onto transparent black.
void App::Draw(platform::Image& out) {
  const platform::Size s = size();
  const bool direct = out.Width() == s.w && out.Height() == s.h;
  if (!direct && (frameIm.Width() != s.w || frameIm.Height() != s.h)) frameIm.Resize(s.w, s.h);
  platform::Image& target = direct ? out : frameIm;
  const std::span<std::uint8_t> px = target.Pixels();
  const video::Image frame(px, s.w, s.h);
  int dx = kDebugX, dy = kDebugY;
  if (opts.Open && !controls.open()) {
    opts.Draw(frame, options);
    drawNotice(px, kLandscape.w, kLandscape.h, kScreenNoticeX, kScreenNoticeY);
  } else if (controls.open()) {
    controls.Draw(frame);
    drawNotice(px, kLandscape.w, kLandscape.h, kScreenNoticeX, kScreenNoticeY);
  } else if (dip->Open) {
    dip->Frames = static_cast<int>(frames % 1200000000);  // keeps the blink phase
    dip->Draw(frame);
    drawNotice(px, kLandscape.w, kLandscape.h, kScreenNoticeX, kScreenNoticeY);
  } else if (!landscape && options.rotation) {
    turnPicture(runAhead.picture(*g), frame);
    dx = kTurnedDebugX, dy = kTurnedDebugY;
  } else if (!landscape) {
    r->Draw(runAhead.picture(*g), px);
    if (options.inputDisplay) DrawInputs(px, kPortrait.w, kPortrait.h, kInputsX, kInputsY, g->In0, g->In1);
    drawNotice(px, kPortrait.w, kPortrait.h, kPortraitNoticeX, kPortraitNoticeY, newcomer.text(*g));
    dx = kPortraitDebugX, dy = kPortraitDebugY;
  } else {
    // The picture, shared HUD and both player panels composed in one pass
    // that computes only the lines the frame shows (the same frame as
    // Draw, DrawHUD, DrawPlayerHUD and Landscape one after the other, at a
    // third of the cost).
    r->DrawLandscape(runAhead.picture(*g), px);
    // The game picture sits 80 pixels in from the left of the wide frame.
    if (options.inputDisplay)
      DrawInputs(px, kLandscape.w, kLandscape.h, 80 + kInputsX, kInputsY, g->In0, g->In1);
    if (plus) stats::DrawPanels(frame, *tr);
    dip->DrawButton(frame, dipui::Rect{kDipBtnX, kDipBtnY, kDipBtnW, kDipBtnH}, hoverBtn, tr->Playing);
    drawNotice(px, kLandscape.w, kLandscape.h, kNoticeX, kNoticeY, newcomer.text(*g));
  }
  if (!direct) {
    out.Clear();
    out.DrawImage(frameIm);
  }
  drawDebug(out, dx, dy);
}

// The turned picture, drawn turned from the raster. A notice belongs to
// the upright picture's lines from kPortraitNoticeY on: those lines are
// made upright again, written on and turned into place.
void App::turnPicture(const game::Game& shown, video::Image frame) {
  const bool cw = options.rotation == 90;
  r->DrawTurned(shown, frame, cw);
  const std::string_view msg = noticeLine(newcomer.text(*g));
  if (msg.empty()) return;
  constexpr int kLines = 8;  // the text, its shadow and a spare line
  std::span<std::uint8_t> strip(noticeLines);
  r->blitLines(shown.FlipScreen, strip.data(), static_cast<std::size_t>(kPortrait.w) * 4, kPortraitNoticeY,
               kPortraitNoticeY + kLines);
  drawLine(strip, kPortrait.w, kLines, kPortraitNoticeX, 0, msg);
  video::TurnLines(video::ConstImage(strip.data(), kPortrait.w, kLines), kPortraitNoticeY, frame, cw);
}

}  // namespace vantor::app
