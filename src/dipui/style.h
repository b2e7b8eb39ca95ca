// The colours of the settings screens (DIP switches, controls).
#pragma once

#include "dipui/draw.h"

namespace vantor::dipui {

// Namespace-scope constexpr gives each constant internal linkage, so several sources can include
// this header without duplicate definitions.
constexpr Colour kBackground{18, 60, 34, 255};
constexpr Colour kSwitchBody{190, 30, 30, 255};
// Darker than the body, 120 against 190 in the first component, whereas the panel and reset edges
// are lighter than their bodies.
constexpr Colour kSwitchEdge{120, 15, 15, 255};
constexpr Colour kSlot{70, 10, 10, 255};
constexpr Colour kLever{245, 245, 235, 255};
constexpr Colour kPanel{50, 70, 55, 255};
constexpr Colour kPanelEdge{80, 110, 85, 255};
constexpr Colour kFocus{255, 220, 60, 255};
constexpr Colour kResetBody{170, 25, 25, 255};
constexpr Colour kResetEdge{255, 120, 120, 255};
constexpr Colour kFieldName{120, 220, 90, 255};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kGrey{120, 130, 120, 255};
constexpr Colour kWarning{235, 60, 50, 255};
// The off shades rise from fill to edge to text, 22, 45 and 70 in the first component; keep that
// order or the text sinks into its fill.
constexpr Colour kOffFill{22, 26, 22, 255};
constexpr Colour kOffEdge{45, 52, 45, 255};
constexpr Colour kOffText{70, 78, 70, 255};

}  // namespace vantor::dipui
