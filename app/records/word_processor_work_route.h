#pragma once
// A stored work that is not this program's RTF (a student's word-processor
// document, any file in file-pick mode): converted by the word processor,
// rebuilt with the word processor's own lines, shown read-only with its
// Enter presses and made ready for the evaluation.

#include <string>

namespace billora {

class ChoiceCommands;
class WindowContext;
class WordProcessorBridge;

void LoadWorkThroughWordProcessor(WindowContext& form,
                                  WordProcessorBridge& bridge,
                                  ChoiceCommands& choices,
                                  const std::string& path);

}  // namespace billora
