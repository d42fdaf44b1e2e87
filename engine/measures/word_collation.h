#pragma once
// Hungarian alphabetical order over CP1250, ignoring case: a before á
// before b, o ó ö ő before p, u ú ü ű before v; signs before digits before
// letters. Letters of the other CP1250 languages follow their base letter.

#include <string_view>

namespace billora {

// True when `left` sorts before `right`.
bool CollatesBefore(std::string_view left, std::string_view right);

}  // namespace billora
