/*
 * Builds the about dialog: a product label, the version, a read-only memo filled from
 * ConsentMemoLines, two consent check boxes each beside a link to a server page, and an OK button
 * that accepts the dialog. Each box writes its state straight into state_.startup.consent_given,
 * so the dialog and the rest of the program share that pair of flags. A 500 ms timer calls
 * UpdateOk, which enables OK and the memo once both flags are set; nothing here disables them
 * again. Showing the dialog queues CheckDateFormat to run after the show has been handled.
 */
#include "app/shell/about_box.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/program_state.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/server_pages.h"
#include "engine/shell/startup_rules.h"

namespace billora {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The site named in the second consent.
constexpr char kMakerSiteName[] = "billora.hu";

// The href is never read: activating the anchor opens the named server page. The lambda keeps the
// page pointer and a reference to the prompter, so both must outlive the label.
QLabel* Link(const char* page, Prompter& prompter, QWidget* parent) {
  auto* link = new QLabel(
      QStringLiteral("<a href=\"x\">%1</a>").arg(Utf8("Megnéz")), parent);
  QObject::connect(link, &QLabel::linkActivated, parent,
                   [page, &prompter] { ShowServerPage(page, prompter); });
  return link;
}

// Only bare names of regular files matching *.txt are returned, not full paths; a folder that
// cannot be listed gives an empty vector.
std::vector<std::string> TextFileNames(const std::string& folder) {
  std::vector<std::string> names;
  const QDir dir(ToQString(folder));
  for (const QString& name :
       dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    names.push_back(FromQString(name));
  }
  return names;
}

}  // namespace

TAboutBox::TAboutBox(ProgramState& state, Prompter& prompter,
                     std::function<QString()> date_time_text, QWidget* parent)
    : QDialog(parent),
      state_(state),
      prompter_(prompter),
      date_time_text_(std::move(date_time_text)) {
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(Utf8("Névjegy"));
  auto* layout = new QVBoxLayout(this);
  auto* product = new QLabel(
      QStringLiteral("<span style=\"font-size:20pt;font-weight:bold\">"
                     "<span style=\"color:#1f4fa0\">Bill</span>"
                     "<span style=\"color:#c0392b\">o</span>"
                     "<span style=\"color:#1e8449\">ra</span></span>"),
      this);
  layout->addWidget(product);
  auto* version = new QLabel(Utf8(" 2.8.3 verzió"), this);
  version->setObjectName(QStringLiteral("Version"));
  layout->addWidget(version);

  sys_memo_ = new QPlainTextEdit(this);
  sys_memo_->setObjectName(QStringLiteral("SysMemo"));
  sys_memo_->setReadOnly(true);
  // Stays disabled until UpdateOk sees both consents.
  sys_memo_->setEnabled(false);
  const StorageLayout& folders = state_.startup.layout;
  const int logs = CountUploadErrorLogs(TextFileNames(folders.personal_folder));
  for (const std::string& line :
       ConsentMemoLines(folders.data_root, folders.personal_folder, logs)) {
    sys_memo_->appendPlainText(ToQString(line));
  }
  layout->addWidget(sys_memo_);

  auto consent_row = [&](QCheckBox* box, const char* page) {
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(Link(page, prompter_, this));
    layout->addLayout(row);
  };
  check_box1_ = new QCheckBox(
      Utf8("Elfogadom a PELIKOR adatkezelési szabályzatát"), this);
  check_box1_->setObjectName(QStringLiteral("CheckBox1"));
  check_box2_ = new QCheckBox(Utf8("Elfogadom a ") + Utf8(kMakerSiteName) +
                                  Utf8(" adatkezelési nyilatkozatát"),
                              this);
  check_box2_->setObjectName(QStringLiteral("CheckBox2"));
  consent_row(check_box1_, kAssociationDocumentsPage);
  consent_row(check_box2_, kPrivacyPage);
  QCheckBox* boxes[2] = {check_box1_, check_box2_};
  for (int i = 0; i < 2; ++i) {
    // Box i mirrors consent_given[i]; a consent already given is shown ticked and locked, so it
    // cannot be withdrawn in this dialog.
    if (state_.startup.consent_given[i]) {
      boxes[i]->setChecked(true);
      boxes[i]->setEnabled(false);
    }
    connect(boxes[i], &QCheckBox::toggled, this,
            [this, i](bool on) { state_.startup.consent_given[i] = on; });
  }

  ok_button_ = new QPushButton(QStringLiteral("OK"), this);
  ok_button_->setObjectName(QStringLiteral("OKButton"));
  // OK starts disabled even when both consents are already given; the timer's first tick, up to
  // 500 ms later, enables it.
  ok_button_->setEnabled(false);
  connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok_button_, 0, Qt::AlignHCenter);

  timer_ = new QTimer(this);
  timer_->setInterval(500);
  connect(timer_, &QTimer::timeout, this, &TAboutBox::UpdateOk);
  timer_->start();
  if (parent != nullptr) {
    adjustSize();
    move(parent->geometry().center() - rect().center());
  }
}

bool TAboutBox::ConsentGiven() const {
  return state_.startup.consent_given[0] && state_.startup.consent_given[1];
}

void TAboutBox::CheckDateFormat() {
  const QString now = date_time_text_ ? date_time_text_() : QString();
  if (DateTimeFormatAccepted(FromQString(now))) return;
  // On a rejected format the memo gets a blank line and then the rejected text, and each call adds
  // one more 'D' mark.
  sys_memo_->appendPlainText(QString());
  sys_memo_->appendPlainText(now);
  state_.irregularity_marks += 'D';
  prompter_.Error(kBadDateFormatText);
}

void TAboutBox::UpdateOk() {
  if (!ConsentGiven()) return;
  ok_button_->setEnabled(true);
  sys_memo_->setEnabled(true);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A zero-delay single shot runs the check from the event loop after the dialog is shown, which
  // also works under exec.
  QTimer::singleShot(0, this, &TAboutBox::CheckDateFormat);
}

}  // namespace billora
