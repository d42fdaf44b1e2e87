/*
 * Builds the contestant sign-in dialog and runs the sign-in when OK is pressed. CodeField gives
 * both fields a Courier New font and a width of ten W's; the password field hides its input.
 * OKBtnClick copies the stored environment, adds the two field texts and passes them to
 * ContestantSignIn, with hooks that switch the buttons and the caption. While that runs, checking_
 * blocks a second OK and any reject. The result decides whether focus returns to a field or the
 * dialog closes accepted or rejected.
 */
#include "app/online/az_form.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/online/dialog_placement.h"
#include "app/shell/qt_text.h"
#include "app/shell/slow_work.h"
#include "engine/online/contestant_sign_in_texts.h"

namespace billora {
namespace {

QLineEdit* CodeField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setFont(QFont(QStringLiteral("Courier New"), 12));
  field->setMinimumWidth(
      field->fontMetrics().horizontalAdvance(QString(10, u'W')));
  return field;
}

}  // namespace

TAzForm::TAzForm(DownloadChannel& channel, UploadState& state,
                 ContestantSignInInput environment,
                 std::function<void()> clear_practice_text_title,
                 QWidget* parent, std::unique_ptr<InternetDial> dial)
    : QDialog(parent),
      channel_(channel),
      state_(state),
      environment_(std::move(environment)),
      clear_practice_text_title_(std::move(clear_practice_text_title)),
      id1_(dial ? std::move(dial) : std::make_unique<PermanentConnection>()) {
  setObjectName(QStringLiteral("TAzForm"));
  setWindowTitle(ToQString(kContestantDialogCaption));

  edit1_ = CodeField("Edit1", this);
  edit2_ = CodeField("Edit2", this);
  edit2_->setEchoMode(QLineEdit::Password);
  auto* fields = new QFormLayout;
  fields->addRow(QString::fromUtf8("Azonosító"), edit1_);
  fields->addRow(QString::fromUtf8("Jelszó"), edit2_);

  ok_btn_ = new QPushButton(QStringLiteral("OK"), this);
  ok_btn_->setObjectName(QStringLiteral("OKBtn"));
  ok_btn_->setDefault(true);
  cancel_btn_ = new QPushButton(QString::fromUtf8("Mégse"), this);
  cancel_btn_->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_btn_);
  buttons->addWidget(cancel_btn_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(ok_btn_, &QPushButton::clicked, this, &TAzForm::OKBtnClick);
  connect(cancel_btn_, &QPushButton::clicked, this, &TAzForm::reject);
}

TAzForm::~TAzForm() = default;

void TAzForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on every show, and the dialog is fitted and centred again each time.
  if (clear_practice_text_title_) clear_practice_text_title_();
  FitAndCentre(*this);
  edit1_->setFocus();
}

void TAzForm::OKBtnClick() {
  // A click that arrives while a sign-in is still running is ignored.
  if (checking_) return;
  ContestantSignInInput input = environment_;
  input.id = FromQString(edit1_->text());
  input.password = FromQString(edit2_->text());
  ContestantSignInHooks hooks;
  hooks.set_buttons_enabled = [this](bool on) {
    ok_btn_->setEnabled(on);
    cancel_btn_->setEnabled(on);
  };
  hooks.enable_cancel = [this] { cancel_btn_->setEnabled(true); };
  hooks.set_caption = [this](std::string_view caption) {
    setWindowTitle(ToQString(caption));
  };
  hooks.run_slow = RunWithEventsAlive;

  // checking_ is set only around the call, so reject() refuses to close the dialog while the check
  // runs.
  checking_ = true;
  const ContestantSignInResult result =
      ContestantSignIn(channel_, *id1_, state_, input, hooks);
  checking_ = false;
  last_outcome_ = result.outcome;

  // If the result keeps the dialog open, focus goes to the password field when the result names
  // it, and otherwise to the ID field.
  if (!result.closes()) {
    (result.focus == SignInField::kPassword ? edit2_ : edit1_)->setFocus();
    return;
  }
  signed_in_ = result.signed_in();
  if (signed_in_) {
    accept();
  } else {
    // Calls the base reject directly, since the overridden reject would clear signed_in_, which is
    // already false here.
    QDialog::reject();
  }
}

void TAzForm::reject() {
  if (checking_) return;
  signed_in_ = false;
  QDialog::reject();
}

}  // namespace billora
