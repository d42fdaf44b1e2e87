// SpellingItemClick: the typed words checked against the downloaded text's.

#include <QTextDocument>
#include <QTextEdit>

#include "app/online/online_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "app/typing/sound_player.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/typing/online_spelling.h"

namespace billora {

void OnlineCommands::SpellingItemClick() {
  ProgramState& state = form_.state();
  const bool has_text = !form_.Editor()->document()->isEmpty();
  // Only the words of a downloaded text are a reference for the check.
  const bool words_known = state.online_text && !state.etalon_words.empty();
  if (!OnlineSpellingAllowed(has_text, words_known, state.read_only_view)) {
    aids_.sounds().PlayKeySound();
    form_.prompter().Inform(kOnlineSpellingRefusalText);
    return;
  }
  const int unknown = typing_.CheckAllSpelling();
  if (unknown == 0) {
    form_.prompter().Inform(kFlawlessTextNotice);
  } else {
    form_.prompter().Warn(UnknownWordCountText(unknown));
  }
}

}  // namespace billora
