#pragma once
// The page-margin dialog's rules that need no window: how a margin is shown
// in its box (" 2.5"), the up-down counter in tenths of a centimetre behind
// each box, and how the boxes are read back when the dialog is applied.

#include <optional>
#include <string>
#include <string_view>

#include "engine/records/etalon_choice.h"

namespace billora {

inline constexpr char kMarginDialogCaption[] = "Marg\xF3\xE1ll\xEDt\xE1s";
inline constexpr char kRestoreDefaultsButton[] =
    "Alap\xE9rtelmez\xE9s &helyre\xE1ll\xEDt\xE1sa";
inline constexpr char kCancelMarginsButton[] = "M\xE9g&se";
inline constexpr char kApplyMarginsButton[] = "&Alkalmaz";
inline constexpr char kTopMarginLabel[] = "Fels\xF5";
inline constexpr char kLeftMarginLabel[] = "Bal";
inline constexpr char kRightMarginLabel[] = "Jobb";
inline constexpr char kBottomMarginLabel[] = "Als\xF3";
inline constexpr char kCentimetreUnit[] = "cm";

// The counter behind each box steps in tenths of a centimetre.
inline constexpr int kMarginCounterMin = 0;
inline constexpr int kMarginCounterMax = 200;

// What the restore button brings back. The typing width is built on the
// default left + right (4.5 cm), so these are the program's start values,
// not four equal margins.
inline constexpr PageMargins kDefaultPageMargins{2.5, 2.0, 2.5, 2.5};

// A margin as its box shows it: a leading space, one decimal, the
// Hungarian decimal comma (" 2,5", " 12,0").
std::string MarginBoxText(double cm);

// The counter for a margin: round(cm × 10) within the counter's range.
int MarginCounter(double cm);

// The box text for a counter position: counter / 10 as MarginBoxText.
std::string CounterBoxText(int counter);

// A box read as centimetres: surrounding spaces are ignored and a comma
// counts as the decimal point. Nothing when the text is not a number or is
// negative (no margin can be).
std::optional<double> ParseMarginText(std::string_view text);

// The four boxes' texts, in the dialog's order.
struct MarginTexts {
  std::string top;
  std::string left;
  std::string right;
  std::string bottom;
};

MarginTexts MarginBoxTexts(const PageMargins& margins);

// The margins the boxes give: each box that reads as a number replaces its
// margin, any other keeps the one in `old`.
PageMargins MarginsFromTexts(const PageMargins& old, const MarginTexts& texts);

}  // namespace billora
