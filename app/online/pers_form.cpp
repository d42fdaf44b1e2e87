/*
 * Runs the member sign-in dialog. The constructor builds the widgets. CheckBtnClick looks the
 * typed ID up in the directory's member list; when a line is found, it fills the read-only data
 * fields and enables "&Belépés névvel". member_signed_in_ and member_ are the state shared by
 * these methods. ClearData resets them together with the fields, and switching to "Nincs
 * azonosítóm", a failed or empty lookup and a new showing all go through it, so Result and SignIn
 * report a member only while that member's data is shown. While a lookup runs, checking_ blocks a
 * second check and reject. The dialog ends by accept, done(kAnonymousResult) or reject.
 */
#include "app/online/pers_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "app/online/dialog_placement.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/document_hooks.h"
#include "app/shell/qt_text.h"
#include "app/shell/slow_work.h"

namespace billora {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Builds a read-only display field named after `name`, at least about 44 average characters wide.
QLineEdit* DataField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setReadOnly(true);
  field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 44);
  return field;
}

// What the status line says when the lookup could not be made: a member ID
// that may well be right must not read as unknown.
QString LookUpFailureText(const Error& error) {
  // Only an out-of-memory failure gets the advice to free memory and try again. Every other error
  // reads as an unreadable member list. Either way the ID is not reported as unknown.
  if (error.kind == ErrorKind::kOutOfMemory) {
    return Utf8(
        "Nincs elég memória az azonosító ellenőrzéséhez. "
        "Zárjon be más programokat, majd próbálja újra!");
  }
  return Utf8("A tagnévsor nem olvasható, az azonosító nem ellenőrizhető.");
}

}  // namespace

TPersForm::TPersForm(const DirectoryLists& directory, PauseFunction pause,
                     QWidget* parent)
    : QDialog(parent), directory_(directory), pause_(std::move(pause)) {
  // An empty `pause` falls back to PauseWithEvents, so CheckBtnClick can always call pause_.
  if (!pause_) pause_ = PauseWithEvents;
  setObjectName(QStringLiteral("TPersForm"));
  setWindowTitle(
      Utf8("  Írja be a PELIKOR-azonosítóját majd kattintson az Ellenőrizre"));

  radio_group1_ = new QGroupBox(Utf8("  PELIKOR belépés"), this);
  radio_group1_->setObjectName(QStringLiteral("RadioGroup1"));
  van_rbtn_ = new QRadioButton(Utf8("Van regisztrált PELIKOR azonosítóm"),
                               radio_group1_);
  van_rbtn_->setObjectName(QStringLiteral("VanRBtn"));
  // This is checked before the toggled handlers are connected, so SetIdEntry does not run here.
  // The entry field and the check button stay enabled, as they were created.
  van_rbtn_->setChecked(true);
  nincs_rbtn_ = new QRadioButton(Utf8("Nincs azonosítóm"), radio_group1_);
  nincs_rbtn_->setObjectName(QStringLiteral("NincsRBtn"));
  auto* radios = new QVBoxLayout(radio_group1_);
  radios->addWidget(van_rbtn_);
  radios->addWidget(nincs_rbtn_);

  azonosito_e_ = new QLineEdit(this);
  azonosito_e_->setObjectName(QStringLiteral("AzonositoE"));
  azonosito_e_->setFont(QFont(QStringLiteral("Courier New"), 12));
  azonosito_e_->setToolTip(Utf8("10 karakter"));
  // The minimum width is 14 'W' glyphs of the 12-point Courier New font, which leaves room for the
  // 10-character ID the tooltip names.
  azonosito_e_->setMinimumWidth(
      azonosito_e_->fontMetrics().horizontalAdvance(QString(14, u'W')));
  check_btn_ = new QPushButton(Utf8("&Ellenőriz"), this);
  check_btn_->setObjectName(QStringLiteral("CheckBtn"));
  // As the default button, the check button makes Enter in the ID field run the lookup.
  check_btn_->setDefault(true);
  auto* id_row = new QHBoxLayout;
  id_row->addWidget(azonosito_e_);
  id_row->addWidget(check_btn_);
  id_row->addStretch(1);

  auto* data_group = new QGroupBox(Utf8("Regisztrált adataim"), this);
  nevem_e_ = DataField("NevemE", data_group);
  iskolam_e_ = DataField("IskolamE", data_group);
  tanarom_e_ = DataField("TanaromE", data_group);
  korcsop_e_ = DataField("KorcsopE", data_group);
  nagy_koru_cbox_ = new QCheckBox(Utf8("16 évet betöltöttem"), data_group);
  nagy_koru_cbox_->setObjectName(QStringLiteral("NagyKoruCBox"));
  // Display only: the box shows what the member line says.
  nagy_koru_cbox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  nagy_koru_cbox_->setFocusPolicy(Qt::NoFocus);
  auto* data = new QFormLayout(data_group);
  data->addRow(Utf8("Név:"), nevem_e_);
  data->addRow(Utf8("Iskola:"), iskolam_e_);
  data->addRow(Utf8("Felkészítő tanár:"), tanarom_e_);
  data->addRow(Utf8("Korcsoport:"), korcsop_e_);
  data->addRow(QString(), nagy_koru_cbox_);

  nevtelen_btn_ = new QPushButton(Utf8("&Névtelen belépés"), this);
  nevtelen_btn_->setObjectName(QStringLiteral("NevtelenBtn"));
  ok_btn_ = new QPushButton(Utf8("&Belépés névvel"), this);
  ok_btn_->setObjectName(QStringLiteral("OkBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(nevtelen_btn_);
  buttons->addWidget(ok_btn_);

  status_bar1_ = new QLabel(this);
  status_bar1_->setObjectName(QStringLiteral("StatusBar1"));
  status_bar1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(radio_group1_);
  layout->addLayout(id_row);
  layout->addWidget(data_group);
  layout->addLayout(buttons);
  layout->addWidget(status_bar1_);

  setTabOrder(van_rbtn_, azonosito_e_);
  setTabOrder(azonosito_e_, check_btn_);
  setTabOrder(check_btn_, nevtelen_btn_);
  setTabOrder(nevtelen_btn_, ok_btn_);

  // toggled fires for both radio buttons on each switch. The `on` test lets only the newly checked
  // one act.
  connect(van_rbtn_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    SetIdEntry(true);
    azonosito_e_->setFocus();
  });
  // Without an ID, the entry is disabled and any member found earlier is dropped, so only the
  // anonymous entry is left.
  connect(nincs_rbtn_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    SetIdEntry(false);
    ClearData();
    nevtelen_btn_->setFocus();
  });
  connect(check_btn_, &QPushButton::clicked, this, &TPersForm::CheckBtnClick);
  connect(nevtelen_btn_, &QPushButton::clicked, this,
          &TPersForm::ChooseAnonymous);
  connect(ok_btn_, &QPushButton::clicked, this, &TPersForm::ChooseMember);

  // Later, CheckBtnClick replaces this count with its own messages.
  status_bar1_->setText(Utf8("Regisztrált felhasználók száma: ") +
                        QString::number(directory_.member_list.size()));
  // Starts with no member and ok_btn_ disabled. check_btn_ is enabled here, so ClearData keeps it
  // as the default button.
  ClearData();
  azonosito_e_->setFocus();
  FitAndCentre(*this);
}

void TPersForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing with an ID expected starts from an empty ID and no member, so a dialog shown
  // again does not keep a former member.
  if (van_rbtn_->isChecked()) {
    azonosito_e_->clear();
    ClearData();
    azonosito_e_->setFocus();
  }
}

void TPersForm::CheckBtnClick() {
  // RunWithEventsAlive processes events, so a second click or Enter could reach this method during
  // a lookup. The flag turns that call away.
  if (checking_) return;
  const std::string typed_id = FromQString(azonosito_e_->text());
  // Starts as "no line found". The lookup below overwrites it.
  Expected<std::optional<std::string>> found = std::optional<std::string>();
  {
    // The derivation takes about a second per line of the ID's bucket: the
    // window keeps painting, and nothing else can be chosen meanwhile.
    BusyCursor hourglass;
    checking_ = true;
    // The enabled state of ok_btn_ is restored as it was after the lookup. The result handling
    // further down then clears or enables it.
    const bool ok_was_enabled = ok_btn_->isEnabled();
    for (QPushButton* button : {check_btn_, nevtelen_btn_, ok_btn_}) {
      button->setEnabled(false);
    }
    // The lookup runs while events are still handled, so the window repaints. The disabled buttons
    // and checking_, which also blocks reject, keep any other choice out meanwhile.
    RunWithEventsAlive([&] { found = FindMemberLine(directory_, typed_id); });
    check_btn_->setEnabled(true);
    nevtelen_btn_->setEnabled(true);
    ok_btn_->setEnabled(ok_was_enabled);
    checking_ = false;
  }
  if (!found) {
    // The ID stays for another try.
    ClearData();
    // The failure's kind chooses the wording; see LookUpFailureText.
    status_bar1_->setText(LookUpFailureText(found.failure()));
    azonosito_e_->setFocus();
    return;
  }
  const std::optional<std::string>& line = *found;
  // An empty optional means the lookup worked but no line matches the ID.
  if (!line) {
    // The ID stays to be corrected, and Enter checks it again: an ID
    // mistyped must not turn into an anonymous entry.
    ClearData();
    const QString typed = azonosito_e_->text();
    // An empty field gets a prompt to type the ID. Otherwise the status line repeats the typed ID
    // after the "not found" text.
    status_bar1_->setText(
        typed.isEmpty() ? Utf8("Írja be a PELIKOR-azonosítóját!")
                        : Utf8("Nincs ilyen PELIKOR-azonosító: ") + typed);
    // With the ID selected, typing replaces it straight away.
    azonosito_e_->selectAll();
    azonosito_e_->setFocus();
    return;
  }
  member_ = SplitMemberLine(*line);
  ok_btn_->setEnabled(true);
  // The box only mirrors the member line's `adult` value, because clicks and focus were turned off
  // in the constructor.
  nagy_koru_cbox_->setChecked(member_.adult);
  nevem_e_->setText(ToQString(member_.name));
  tanarom_e_->setText(ToQString(member_.teacher));
  iskolam_e_->setText(ToQString(member_.school));
  korcsop_e_->setText(ToQString(member_.category));
  // Signed in before the pause: "&Belépés névvel" is live as soon as it is
  // enabled, and a click during the pause signs the member in.
  member_signed_in_ = true;
  // pause_ may handle events, so a click on ok_btn_ during the wait already finds
  // member_signed_in_ set.
  pause_(kCheckPauseMs);
  // Moves the default from checking to signing in, so the next Enter accepts instead of looking
  // the ID up again.
  check_btn_->setDefault(false);
  ok_btn_->setDefault(true);
  ok_btn_->setFocus();
}

void TPersForm::reject() {
  // Esc or closing the window during a lookup is ignored. Otherwise the dialog rejects as usual.
  if (!checking_) QDialog::reject();
}

TPersForm::SignInResult TPersForm::Result() const {
  // An anonymous entry is recognised first. Accepted counts as a member only with
  // member_signed_in_ set; for example, Accepted after ClearData gives kCancelled. Any other
  // result also gives kCancelled.
  if (result() == kAnonymousResult) return SignInResult::kAnonymous;
  if (result() == QDialog::Accepted && member_signed_in_)
    return SignInResult::kMember;
  return SignInResult::kCancelled;
}

MemberSignIn TPersForm::SignIn() const {
  // With no member signed in, the result is a default MemberSignIn.
  return member_signed_in_ ? SignInOfMember(member_) : MemberSignIn{};
}

// The data of a former check goes too, so that "&Belépés névvel" never
// signs in with data no longer shown.
void TPersForm::ClearData() {
  member_signed_in_ = false;
  member_ = MemberFields{};
  for (QLineEdit* field : {nevem_e_, iskolam_e_, tanarom_e_, korcsop_e_}) {
    field->clear();
    field->setEnabled(false);
  }
  nagy_koru_cbox_->setChecked(false);
  nagy_koru_cbox_->setEnabled(false);
  ok_btn_->setEnabled(false);
  ok_btn_->setDefault(false);
  // check_btn_ becomes the default only while it is enabled. With "Nincs azonosítóm" chosen it is
  // disabled and stays non-default.
  check_btn_->setDefault(check_btn_->isEnabled());
}

// Enables or disables the ID field and the check button together. The check button becomes the
// default only while enabled.
void TPersForm::SetIdEntry(bool enabled) {
  azonosito_e_->setEnabled(enabled);
  check_btn_->setEnabled(enabled);
  check_btn_->setDefault(enabled);
}

void TPersForm::ChooseMember() {
  // Accepts only while a found member is signed in, so this method never ends the dialog without
  // member data.
  if (member_signed_in_) accept();
}

// Ends the dialog with kAnonymousResult, which Result reads as an anonymous entry.
void TPersForm::ChooseAnonymous() { done(kAnonymousResult); }

}  // namespace billora
