/*
 * Prints the current document. FilePrint asks first, then MakePdf has the word processor export a
 * PDF and a text copy into the temp folder. The source is either the file behind the current view,
 * or the editor's text written to RTF with the print margins. The PDF is then handed to
 * `send_to_printer`. MakePdf leaves its reason in failure_text_, which FilePrint shows when no PDF
 * was made; a PDF that reached no printer only informs the user where it lies.
 */
#include "app/shell/print_command.h"

#include <QAction>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/office_handover.h"
#include "app/shell/office_session.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/startup_platform.h"
#include "app/shell/window_context.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/register_messages.h"
#include "engine/records/work_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

constexpr char kPrintQuestion[] =
    "\r\nNyomtat\xE1s az alap\xE9rtelmezett nyomtat\xF3val: \r\n\r\n           "
    " ";
constexpr char kNoPrinterText[] =
    "\r\nNincs nyomtat\xF3 be\xE1ll\xEDtva.\r\n\r\nA nyomtatand\xF3 "
    "PDF:\r\n\r\n";
constexpr char kCannotWriteText[] = "\r\nNem \xEDrhat\xF3:\r\n\r\n";
constexpr char kPdfName[] = "tmp.pdf";
constexpr char kTextCopyName[] = "tmp.txt";
constexpr char kEditorRtfName[] = "nyomtatas.rtf";

// Views whose text the "¶" marks only for the screen.
constexpr const char* kPilcrowFreeViews[] = {"Statisztika", kRegisterViewMode};

// These views print with the fixed wide left and right margins instead of the ones kept in the
// state.
bool IsWideView(const std::string& view) {
  return IsViewOneOf(view, {kEvaluationViewMode, "Statisztika", "Mai munka",
                            "\xD6sszes\xEDt\xE9s", "Napi munka", "FELADATSOR"});
}

std::string Native(const std::string& path_text) {
  return NativePath(path_text).string();
}

}  // namespace

// Asks lpstat for a default destination first, so a machine without one returns false without
// running lp. Only an lp exit status of 0 counts as sent.
bool PrintWithCups(const std::string& pdf) {
  // "system default destination: NAME"; "no system default destination"
  // (or no lpstat at all) without one.
  const QString answer =
      ToolOutput(QStringLiteral("lpstat"), {QStringLiteral("-d")});
  if (!answer.contains(QStringLiteral("default destination:"))) return false;
  return QProcess::execute(QStringLiteral("lp"),
                           {QString::fromStdString(pdf)}) == 0;
}

PrintCommand::PrintCommand(WindowContext& form, OfficeSession& office)
    : form_(form), office_(office) {
  send_to_printer = PrintWithCups;
  if (QAction* item = form.ActionNamed(QStringLiteral("FilePrint"))) {
    connect(item, &QAction::triggered, this, &PrintCommand::FilePrint);
  }
}

// Only the work, etalon and Word document views stand for a file. Any other view gives an empty
// path, and MakePdf then prints the editor's own text.
std::string PrintCommand::SourceFile() const {
  const ProgramState& state = form_.state();
  const std::string view = form_.PanelText(2);
  if (view == kWorkMode) return state.last_work_path;
  if (view == kEtalonMode) return state.last_etalon_path;
  if (view == kWordDocumentMode) return state.office_document_path;
  return {};
}

bool PrintCommand::MakePdf(const std::string& pdf,
                           const std::string& text_copy) {
  ProgramState& state = form_.state();
  const std::string temp_folder = form_.documents().environment().temp_folder;
  OfficeSession& office = office_;
  const std::string source = SourceFile();
  // A file source is exported as it stands, with no page settings. The PDF and the text copy are
  // asked for in one call.
  if (!source.empty()) {
    const Expected<void> exported =
        office.Export(Native(source), {{Native(pdf)}, {Native(text_copy)}});
    failure_text_ = exported.error();
    return exported.ok();
  }
  const std::string rtf = temp_folder + kEditorRtfName;
  const std::optional<RtfPicture> picture =
      closing_picture ? closing_picture() : std::nullopt;
  if (!WriteEditorAsRtf(form_.Editor(), rtf, picture ? &*picture : nullptr)) {
    failure_text_ = kCannotWriteText + rtf;
    return false;
  }
  OfficeMargins page;
  // Wide views replace only the left and right margins; top and bottom always come from the state.
  const bool wide = IsWideView(form_.PanelText(2));
  page.left_cm = wide ? kWideLeftCm : state.page_margins.left_cm;
  page.right_cm = wide ? kWideRightCm : state.page_margins.right_cm;
  page.top_cm = state.page_margins.top_cm;
  page.bottom_cm = state.page_margins.bottom_cm;
  const Expected<void> exported =
      office.Export(Native(rtf), {{Native(pdf), page}, {Native(text_copy)}});
  failure_text_ = exported.error();
  return exported.ok();
}

void PrintCommand::FilePrint() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  // In competition mode, or over an empty editor, nothing happens, and the question is not even
  // asked.
  if (state.competition_mode || editor->document()->isEmpty()) return;
  const std::string question =
      kPrintQuestion + state.startup.default_printer_name;
  if (form_.prompter().Ask(MessageKind::kConfirmation,
                           MessageButtons::kYesCancel,
                           question) != Answer::kYes) {
    return;
  }
  const std::string temp_folder = form_.documents().environment().temp_folder;
  const std::string pdf = temp_folder + kPdfName;
  bool made = false;
  bool sent = false;
  {
    BusyCursor busy;
    for (const char* view : kPilcrowFreeViews) {
      // The pilcrows are removed from the editor's own document before the RTF is written, so they
      // stay removed after printing.
      if (form_.PanelText(2) == view) RemovePilcrows(editor);
    }
    made = MakePdf(pdf, temp_folder + kTextCopyName);
    // An unset send function counts as not sent, so the user is told where the PDF is.
    sent = made && send_to_printer && send_to_printer(pdf);
  }
  // Runs whether or not the print succeeded, so the editor always ends at its start.
  editor->moveCursor(QTextCursor::Start);
  if (!made) {
    form_.prompter().Error(failure_text_);
  } else if (!sent) {
    form_.prompter().Inform(kNoPrinterText + pdf);
  }
}

}  // namespace billora
