/*
 * Builds the "Eredmények" dialog. It has six label and line-edit rows, filled from the prefilled
 * entry and limited to their caps. Below them sit a read-only memo with the work's header lines
 * and OK/Mégse buttons that accept or reject. A "<<" button on each of the first three rows copies
 * the memo's selected text into that row. Leaving the gross or error field recomputes the net
 * field, and Entry reads all six fields back.
 */
#include "app/records/eredm_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

struct Field {
  const char* label;  // UTF-8
  int cap;
};

// Index order must match the value pointers in the constructor and the field pointers in Entry.
// Indices 3, 4 and 5 are the gross, error and net fields that RecomputeNetField uses.
constexpr Field kFields[6] = {
    {"Név", kRegisterNameCap},           {"Munkahely", kRegisterWorkplaceCap},
    {"Szül. év", kRegisterBirthYearCap}, {"Bruttó", kRegisterFigureCap},
    {"Hibaszám", kRegisterFigureCap},    {"Nettó leütés", kRegisterFigureCap},
};

}  // namespace

TEredmForm::TEredmForm(const RegisterEntry& prefill,
                       const std::vector<std::string>& memo_lines,
                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TEredmForm"));
  setWindowTitle(QString::fromUtf8("Eredmények"));
  // Kept in the same order as kFields, so row i shows field i.
  const std::string* values[6] = {&prefill.name,       &prefill.workplace,
                                  &prefill.birth_year, &prefill.gross,
                                  &prefill.errors,     &prefill.net};
  auto* fields = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(QString::fromUtf8(kFields[i].label), this);
    edits_[i] = new QLineEdit(ToQString(*values[i]), this);
    edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    // QLineEdit truncates the text it already holds to the new maximum, so a prefill longer than
    // its cap is cut here.
    edits_[i]->setMaxLength(kFields[i].cap);
    label->setBuddy(edits_[i]);
    fields->addWidget(label, i, 0);
    fields->addWidget(edits_[i], i, 1);
  }
  // Only the name, workplace and birth-year rows get a "<<" button.
  for (int i = 0; i < 3; ++i) {
    auto* take = new QPushButton(QStringLiteral("<<"), this);
    take->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    // With auto-default off, Enter in a field triggers OK and not a "<<" button.
    take->setAutoDefault(false);
    fields->addWidget(take, i, 2);
    QLineEdit* edit = edits_[i];
    connect(take, &QPushButton::clicked, this,
            [this, edit] { TakeSelection(edit); });
  }
  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setReadOnly(true);
  // Without wrapping, each header line stays on one row, so a selection follows the lines as they
  // are.
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList memo;
  for (const std::string& line : memo_lines) memo << ToQString(line);
  memo1_->setPlainText(memo.join(QLatin1Char('\n')));

  bit_btn1_ = new QPushButton(QStringLiteral("OK"), this);
  bit_btn1_->setObjectName(QStringLiteral("BitBtn1"));
  bit_btn1_->setDefault(true);
  bit_btn2_ = new QPushButton(QString::fromUtf8("Mégse"), this);
  bit_btn2_->setObjectName(QStringLiteral("BitBtn2"));
  bit_btn2_->setAutoDefault(false);
  connect(bit_btn1_, &QPushButton::clicked, this, &QDialog::accept);
  connect(bit_btn2_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bit_btn1_);
  buttons->addWidget(bit_btn2_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(memo1_);
  layout->addLayout(buttons);
  resize(560, 360);

  // Leaving the gross or the error field recomputes the net.
  edits_[3]->installEventFilter(this);
  edits_[4]->installEventFilter(this);
}

RegisterEntry TEredmForm::Entry() const {
  RegisterEntry entry;
  std::string* fields[6] = {&entry.name,  &entry.workplace, &entry.birth_year,
                            &entry.gross, &entry.errors,    &entry.net};
  for (int i = 0; i < 6; ++i) *fields[i] = FromQString(edits_[i]->text());
  // The values are capped again by CapRegisterEntry, whatever the edits' maxLength let through.
  return CapRegisterEntry(std::move(entry));
}

bool TEredmForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == edits_[3] || watched == edits_[4])) {
    RecomputeNetField();
  }
  // The base call does not consume FocusOut, so the edit still gets its own focus handling.
  return QDialog::eventFilter(watched, event);
}

void TEredmForm::TakeSelection(QLineEdit* edit) {
  QString selected = memo1_->textCursor().selectedText();
  // An empty selection leaves the field unchanged.
  if (selected.isEmpty()) return;
  // A selection that spans lines is joined with spaces and then trimmed. For example, " ab" U+2029
  // "cd " becomes "ab cd".
  selected.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  edit->setText(selected.trimmed());
}

void TEredmForm::RecomputeNetField() {
  const auto net = RecomputeNet(FromQString(edits_[3]->text().trimmed()),
                                FromQString(edits_[4]->text().trimmed()));
  // When RecomputeNet gives no value, the net field keeps its text.
  if (net) edits_[5]->setText(ToQString(*net));
}

}  // namespace billora
