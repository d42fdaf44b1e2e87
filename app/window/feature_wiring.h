#pragma once
// The hooks by which one feature of the main window sets another in motion
// where the lower one may not know the higher: the document commands and the
// typing aids reach the typing rules, the evaluation and the word processor
// through them. Filled once every feature exists, emptied before any goes.

namespace billora {

class TMainForm;

void WireFeatures(TMainForm& form);

// Empties the hooks WireFeatures filled in features that outlive the ones
// the hooks call.
void UnwireFeatures(TMainForm& form);

}  // namespace billora
