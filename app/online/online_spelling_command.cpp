// SpellingItemClick: the typed words checked against the downloaded text's.

#include <QTextDocument>
#include <QTextEdit>

#include "online/online_commands.h"
#include "shell/main_form.h"
#include "shell/prompter.h"
#include "typing/online_spelling.h"
#include "typing/sound_player.h"
#include "typing/typing_controller.h"
#include "typing/writing_aids.h"

namespace billora {

void OnlineCommands::SpellingItemClick() {
  ProgramState& state = form_.state();
  const bool has_text = !form_.Editor()->document()->isEmpty();
  // Only the words of a downloaded text are a reference for the check.
  const bool words_known = state.online_text && !state.etalon_words.empty();
  if (!OnlineSpellingAllowed(has_text, words_known, state.read_only_view)) {
    form_.aids().sounds().PlayKeySound();
    form_.prompter().Inform(kOnlineSpellingRefusalText);
    return;
  }
  const int unknown = form_.typing().CheckAllSpelling();
  if (unknown == 0) {
    form_.prompter().Inform(kFlawlessTextNotice);
  } else {
    form_.prompter().Warn(UnknownWordCountText(unknown));
  }
}

}  // namespace billora
