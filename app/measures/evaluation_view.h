#pragma once
// The evaluation document in an editor: one row per line (the rows never
// wrap, so a line number is a row number for the status counters and the
// correction), read-only, the caret at the start.

#include <string>
#include <vector>

#include "engine/shell/styled_document.h"

class QTextDocument;
class QTextEdit;

namespace billora {

void ShowEvaluationDocument(const StyledDocument& document, QTextEdit& editor);

// An evaluation opened again from its file keeps its rows whole as well:
// when `editor` holds an evaluation document (it has the summary's error
// rate row), its paragraphs are no longer wrapped. True when it does.
bool KeepEvaluationRowsWhole(QTextEdit& editor);

// The document's lines (paragraphs), CP1250.
std::vector<std::string> DocumentLines(const QTextDocument& document);
// Its text with CR LF between the lines.
std::string DocumentText(const QTextDocument& document);

}  // namespace billora
