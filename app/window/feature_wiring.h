#pragma once
// The hooks by which one feature of the main window sets another in motion:
// every hook that joins two features is filled here, once every feature
// exists, and all hooks are emptied before any feature goes, so no feature
// calls into one that is already gone.

namespace billora {

class TMainForm;

void WireFeatures(TMainForm& form);

// Empties every hook of every feature.
void UnwireFeatures(TMainForm& form);

}  // namespace billora
