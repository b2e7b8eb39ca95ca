// Drawing one frame: the DIP screen, or the arcade picture alone
// (portrait) or inside the landscape frame with its panels; then the
// notice line and the debug overlay.
#include <cstdio>

#include "app/app.h"
#include "dipui/draw.h"

namespace vantor::app {

void App::drawNotice(std::span<std::uint8_t> img, int w, int h, int x, int y) {
  if (notice < 1) return;
  --notice;
  const video::Image im(img, w, h);
  stats::DrawText(im, x + 1, y + 1, noticeMsg, 0, 0, 0, 255, 1);
  stats::DrawText(im, x, y, noticeMsg, 255, 255, 73, 255, 1);
}

// Inputs of port 1 (a letter while pressed) and the player's heading at
// 0xA802.
std::string App::debugText() const {
  char text[64];
  auto bit = [this](int b, const char* on) { return (in1 >> b) & 1 ? "." : on; };
  std::snprintf(text, sizeof text, "%s%s%s%s %s  heading %02x", bit(0, "L"), bit(1, "R"),
                bit(2, "U"), bit(3, "D"), bit(4, "FIRE"), g->rb(0xA802));
  return text;
}

void App::drawDebug(platform::Image& out) const {
  if (debug) platform::DebugPrint(out, debugText(), 2, 2);
}

void App::Draw(platform::Image& out) {
  const video::Image frame(land, kLandscape.w, kLandscape.h);
  if (dip->Open) {
    dip->Frames = frames;
    dip->Draw(frame);
    drawNotice(land, kLandscape.w, kLandscape.h, 4, 207);
    landIm.ReplacePixels(land);
    out.DrawImage(landIm);
    drawDebug(out);
    return;
  }
  if (!landscape) {
    r->Draw(*g, rgba);
    drawNotice(rgba, kPortrait.w, kPortrait.h, 2, 2);
    screen.ReplacePixels(rgba);
    out.DrawImage(screen);
    drawDebug(out);
    return;
  }
  // The picture, shared HUD and both player panels composed in one pass
  // that computes only the lines the frame shows (the same frame as Draw,
  // DrawHUD, DrawPlayerHUD and Landscape one after the other, at a third
  // of the cost).
  r->DrawLandscape(*g, land);
  if (plus) stats::DrawPanels(frame, *tr);
  dip->DrawButton(frame, dipui::Rect{kDipBtnX, kDipBtnY, kDipBtnW, kDipBtnH}, hoverBtn, tr->Playing);
  drawNotice(land, kLandscape.w, kLandscape.h, 84, 207);
  landIm.ReplacePixels(land);
  out.DrawImage(landIm);
  drawDebug(out);
}

}  // namespace vantor::app
