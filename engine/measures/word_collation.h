#pragma once
// A letter-by-letter order over CP1250 with the Hungarian letters in their
// places, ignoring case: a before á before b, o ó ö ő before p, u ú ü ű
// before v; signs before digits before letters. Letters of the other CP1250
// languages follow their base letter. Digraphs (cs, sz, …) are not letters
// of their own here, and accents are not a mere tie-break, so "csak" comes
// before "cukor" and "abc" before "ába".

#include <string_view>

namespace billora {

// True when `left` sorts before `right`.
bool CollatesBefore(std::string_view left, std::string_view right);

}  // namespace billora
