#pragma once
// How many characters a line of the typing area holds. The start-up
// calibration fits kTypingWidth characters between the default page margins
// (2.5 + 2.0 cm); other margins move the right indent by 33 points a
// centimetre. Those points are counted in characters of the 11-point
// Courier New the etalon is shown in (0.6 em, 6.6 points each), so that at
// 1.5 + 1.0 cm (75 characters) every line an etalon is shown with whole,
// up to kLongEtalonLine, can be typed on one line. The width is a number of
// characters, the same on every screen and at every font size.

#include <string_view>

#include "engine/records/etalon_analysis.h"
#include "engine/records/etalon_choice.h"

namespace billora {

inline constexpr int kMinTypingWidth = 1;
inline constexpr int kMaxTypingWidth = 115;  // the longest evaluation line

// kTypingWidth + the points the right indent gives back over 6.6 (rounded
// down), within kMinTypingWidth..kMaxTypingWidth.
int TypingWidthFor(const PageMargins& margins);

// The margins a work on `etalon` is typed with when it was chosen with
// `current` margins: the etalon choice fits them to its longest line.
PageMargins MarginsForEtalon(const EtalonAnalysis& etalon,
                             const PageMargins& current);

// TypingWidthFor(MarginsForEtalon(etalon, current)).
int EtalonTypingWidth(const EtalonAnalysis& etalon,
                      const PageMargins& current = PageMargins{});

// The width a stored work was typed at, as far as the desktop knows it: its
// etalon's when one is chosen, else the current margins'.
int StoredWorkTypingWidth(const EtalonAnalysis* etalon,
                          const PageMargins& current);

// The same for an etalon text, analysed as the etalon choice analyses it
// (`settings.width` is the typing width an etalon with long lines is shown
// at).
int EtalonTypingWidth(std::string_view etalon_text,
                      const EtalonSettings& settings,
                      const PageMargins& current = PageMargins{});

}  // namespace billora
