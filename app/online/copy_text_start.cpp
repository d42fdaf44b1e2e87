// The copy-text download from the connection on: the text fetched and made
// the etalon, the countdown, and the writing started against the clock.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>

#include "app/measures/date_time_text.h"
#include "app/measures/evaluation_command.h"
#include "app/online/countdown_form.h"
#include "app/online/online_commands.h"
#include "app/online/practice_chooser.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/online/copy_text_fetch.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/copy_text_texts.h"
#include "engine/online/downloaded_text.h"
#include "engine/records/durable_file.h"
#include "engine/records/typing_width.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Kept under this name in the work file's folder; each download writes over the previous one.
constexpr char kDownloadedTextName[] = "Internet.txt";
// How long the competition notice stays on the status panel before the common pause and the
// countdown.
constexpr int kCompetitionNoticeMs = 2000;
// A short pause for every download, competition or practice, before the counters and the countdown
// appear.
constexpr int kBeforeCountdownMs = 200;

// Beside WorkFile, in the user's own folder.
std::string DownloadedTextPath(const StorageLayout& layout) {
  const std::size_t slash = layout.work_file.find_last_of("/\\");
  return (slash == std::string::npos ? std::string()
                                     : layout.work_file.substr(0, slash + 1)) +
         kDownloadedTextName;
}

}  // namespace

// Returns true only after the countdown has run and the writing has started; every false return
// leaves the writing unstarted. The header lines are moved on to TakeDownloadedText, which adds
// the download time to them.
bool OnlineCommands::DownloadAndStart(std::vector<std::string> header_lines) {
  ProgramState& state = form_.state();
  OnlineSession& online = *session_;
  DownloadChannel& channel = online.channel();
  CopyTextState& copy_text = online.copy_text();
  const std::filesystem::path work_file = online.WorkFile();

  // The correction keys may be used in an online writing, and the etalon
  // is on show.
  if (!state.correction_keys_on) typing_.JavBilClick();
  // The null check skips the tick when the form has no action of that name.
  if (QAction* tabla = form_.ActionNamed(QStringLiteral("TablaAuto"))) {
    tabla->setChecked(true);
  }
  // The result only picks the panel text. The method goes on either way, and a later fetch that
  // fails ends it through its outcome.
  const bool connected = channel.ConnectInternet(online.dial());
  form_.SetPanelText(3,
                     connected ? kEtalonDownloadText : kConnectionFailedText);

  std::string address;
  copy_text.practice_title.clear();
  // A competition fixes its text by language and turns off saving and printing of the work;
  // practice lets the student pick a text from the downloaded list.
  if (state.competition_mode) {
    form_.EnableAction("FileSave", false);
    form_.EnableAction("FileSaveAs", false);
    form_.EnableAction("FilePrint", false);
    address = CompetitionTextAddress(online.endpoints(), copy_text.language);
    copy_text.text_letter = kCompetitionLetter;
    copy_text.text_number = CompetitionTextNumber(copy_text.language);
  } else {
    PracticeListFetch practice;
    {
      // The busy cursor lives only in this block, so it is gone before the chooser dialog waits
      // for the student.
      BusyCursor busy;
      practice = FetchPracticeList(channel, online.endpoints(), work_file,
                                   copy_text.language);
    }
    // A failed list fetch returns without a message here.
    if (practice.outcome != FetchOutcome::kOk) return false;
    std::unique_ptr<TPracticeChooser> chooser =
        MakePracticeChooser(copy_text.language, practice.list, &form_.widget());
    // Cancelling and picking the no-text entry are treated alike: the panel text is cleared and
    // nothing is downloaded.
    if (chooser->exec() != QDialog::Accepted ||
        chooser->TextNumber() == kNoPracticeText) {
      form_.SetPanelText(3, "");
      return false;
    }
    copy_text.practice_title = chooser->PracticeTextTitle();
    address = PracticeTextAddress(online.endpoints(), copy_text.language,
                                  chooser->TextNumber());
    // Practice texts are filed under the language's letter, competition texts under
    // kCompetitionLetter.
    copy_text.text_letter = LanguageLetter(copy_text.language);
    copy_text.text_number = chooser->TextNumber();
  }

  CopyTextFetch text;
  {
    BusyCursor busy;
    text = FetchCopyTextPackage(channel, address, work_file);
  }
  // Only a damaged package gets a message; any other failure just brings the editor back into
  // view.
  if (text.outcome == FetchOutcome::kPackageDamaged) {
    form_.prompter().Error(kDamagedFileMessage);
    return false;
  }
  if (text.outcome != FetchOutcome::kOk) {
    form_.Editor()->show();
    return false;
  }
  if (!TakeDownloadedText(text.payload, std::move(header_lines))) return false;

  // The competition notice is held for 2000 ms before the common 200 ms pause, so a competition
  // waits 2200 ms in all and practice waits 200 ms.
  if (state.competition_mode) {
    form_.SetPanelText(3, kCompetitionTextDownloadedText);
    channel.Pause(kCompetitionNoticeMs);
  }
  channel.Pause(kBeforeCountdownMs);
  char counters[64];
  // Both keystroke counters start at zero; snprintf cuts the text to the 64-byte buffer if the
  // format runs longer.
  std::snprintf(counters, sizeof counters, kKeystrokeCountersFormat, 0, 0);
  form_.SetPanelText(3, counters);
  aids_.etalon_window().ShowTabla();
  // Modal, ticking every countdown_step_ms: exec returns only when the countdown closes itself, so
  // StartWriting runs right after the count ends.
  TCForm countdown(state.competition_mode, &form_.widget(), countdown_step_ms);
  countdown.exec();
  // A competition work is evaluated when its writer stops for 30 seconds.
  if (state.competition_mode)
    form_.documents().environment().idle_end_mode = true;
  StartWriting();
  return true;
}

// The downloaded text becomes the etalon, as a chosen etalon file would:
// the etalon structures, EditorE, the spelling check's words, the title.
bool OnlineCommands::TakeDownloadedText(const std::vector<std::string>& payload,
                                        std::vector<std::string> header_lines) {
  ProgramState& state = form_.state();
  OnlineSession& online = *session_;
  CopyTextState& copy_text = online.copy_text();
  DocumentCommands& documents = form_.documents();

  // Series mode is switched off before FileNew; if FileNew fails, only this flag has changed.
  state.task_series_mode = false;
  if (!documents.FileNew()) return false;
  QTextEdit* editor = form_.Editor();
  editor->clear();
  editor->document()->setModified(false);
  // The menu item stays off until StartWriting turns it back on.
  form_.EnableAction("JavtsMenuItem", false);

  // The same width drives the line breaking of the analysis and the display of the etalon copy, so
  // the two agree.
  const int width = TypingWidthFor(state.page_margins);
  DownloadedText text = AnalyseDownloadedText(payload, width);
  // An empty etalon stream counts as a damaged download and gets the same message as a damaged
  // package.
  if (text.etalon.stream.empty()) {
    form_.prompter().Error(kDamagedFileMessage);
    return false;
  }
  state.etalon_words = text.etalon_words;
  form_.SetPanelText(3, text.word_count_status);

  // The text stays on disk beside the work as long as the work may need it:
  // a work brought back after a crash is evaluated against it.
  state.last_etalon_path = DownloadedTextPath(state.startup.layout);
  // Lines are joined with CRLF and closed with one more, so the file ends with a line break.
  ReplaceFileDurably(NativePath(state.last_etalon_path),
                     JoinCrLf(text.lines) + "\r\n");
  // One clock read feeds all three fields, so the text, its digits and the milliseconds describe
  // the same instant.
  const QDateTime downloaded = QDateTime::currentDateTime();
  copy_text.download_time_text = DateTimeText(downloaded);
  copy_text.time_digits = TimeDigits(copy_text.download_time_text);
  copy_text.download_milliseconds = downloaded.time().msec();
  // The download time becomes the last header line before the lines move into the evaluation
  // environment.
  header_lines.push_back(DownloadTimeLine(copy_text.download_time_text));
  EvaluationEnvironment& evaluation = evaluation_.environment();
  evaluation.header_form = std::move(header_lines);
  evaluation.downloaded_at = copy_text.download_time_text;
  evaluation.language = copy_text.language;

  state.online_text = true;
  QTextEdit* etalon_copy = form_.EditorE();
  // The editor text is read here, before text.etalon is moved out two lines down; swapping the
  // order would read a moved-from string.
  etalon_copy->setPlainText(ToQString(text.etalon.editor_text));
  ApplyTypingWidth(etalon_copy, width);
  state.etalon = std::move(text.etalon);
  state.etalon_chosen = true;
  state.read_only_view = false;
  // Only practice turns EtlMegnzItem on; a competition leaves it as it was.
  if (!state.competition_mode) form_.EnableAction("EtlMegnzItem", true);

  documents.environment().practice_text_title = copy_text.practice_title;
  documents.ShowDocumentTitle(state.last_etalon_path);
  // The modified flag is cleared again after the title is shown, and the shown mark follows, so
  // the new work starts unmodified.
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  editor->setFocus();

  // The work code is built from the current upload id. In practice the id is then derived from the
  // new code, so the next practice download builds on it; a competition keeps the id it had.
  copy_text.work_code =
      DownloadWorkCode(copy_text.time_digits, copy_text.download_milliseconds,
                       state.competition_mode, online.upload_state().upload_id);
  if (!state.competition_mode) {
    online.upload_state().upload_id = PracticeUploadId(copy_text.work_code);
  }
  online.upload_state().competition_mode = state.competition_mode;
  return true;
}

// The stopwatch starts with the writing's time allowed; the editor is the
// student's.
void OnlineCommands::StartWriting() {
  ProgramState& state = form_.state();
  OnlineSession& online = *session_;
  StopwatchController& stopwatch = aids_.stopwatch();
  QTextEdit* editor = form_.Editor();
  form_.EnableAction("EDLL", false);
  form_.EnableAction("JavtsMenuItem", true);
  // The writing's allowed minutes go to the stopwatch before the start time is taken.
  stopwatch.PercClick(online.copy_text().writing_minutes);
  const TypingClock& clock = aids_.clock();
  state.timed_armed = true;
  state.timing_running = true;
  // Wall time and tick are read back to back from the same clock as the start of the timed work.
  state.work_start_time = clock.now();
  state.work_start_tick = clock.tick_ms();
  stopwatch.StopperMerKep();
  stopwatch.StopperChangeDisable();
  // The editor becomes writable only now, after the countdown, with the cursor at the end of its
  // text.
  editor->setReadOnly(false);
  editor->moveCursor(QTextCursor::End);
  // The countdown's window has just closed: without this the keys, Ctrl+J
  // among them, go nowhere until the student clicks into the window.
  form_.widget().activateWindow();
  // Besides activating the window, this brings it to the front.
  form_.widget().raise();
  editor->setFocus();
}

}  // namespace billora
