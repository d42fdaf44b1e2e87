// The member sign-in of the online start.

#include <QDateTime>
#include <QMainWindow>

#include "app/online/az_form.h"
#include "app/online/online_commands.h"
#include "app/online/pers_form.h"
#include "app/shell/document_hooks.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "engine/online/address_scrambling.h"
#include "engine/online/online_start_texts.h"
#include "engine/online/sign_in_name.h"
#include "engine/shell/storage_paths.h"

namespace billora {

// Starts signed out. The member form appears only when the directory lists members; otherwise the
// result stays kCancelled and an anonymous name is made without a warning.
void OnlineCommands::SignIn() {
  OnlineSession& online = *session_;
  SignInState& sign_in = online.sign_in();
  sign_in.member_signed_in = false;
  TPersForm::SignInResult result = TPersForm::SignInResult::kCancelled;
  MemberSignIn member;
  if (!online.online().directory.member_list.empty()) {
    TPersForm form(
        online.online().directory, [](int ms) { PauseWithEvents(ms); },
        &form_.widget());
    form.exec();
    result = form.Result();
    member = form.SignIn();
  }
  // A member sign-in also fills the copy text's school and teacher.
  if (result == TPersForm::SignInResult::kMember && member.signed_in) {
    sign_in.member_signed_in = true;
    sign_in.sign_in_name = member.sign_in_name;
    sign_in.member_school = member.school;
    sign_in.member_teacher = member.teacher;
    sign_in.member_category = member.category;
    CopyTextState& copy_text = online.copy_text();
    copy_text.school_name = member.school;
    copy_text.teacher_name = member.teacher;
    form_.prompter().Inform(sign_in.sign_in_name + "\r\n\r\n" +
                            kMemberEntryText);
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  // The anonymous name is built from the current month, day, hour, minute and millisecond.
  sign_in.sign_in_name = AnonymousSignInName(
      now.date().month(), now.date().day(), now.time().hour(),
      now.time().minute(), now.time().msec());
  sign_in.member_school.clear();
  sign_in.member_teacher.clear();
  sign_in.member_category.clear();
  // The warning is shown only when the user chose anonymous entry, not on a cancelled or skipped
  // form.
  if (result == TPersForm::SignInResult::kAnonymous) {
    form_.prompter().Warn(sign_in.sign_in_name + "\r\n\r\n" +
                          kAnonymousEntryText);
  }
}

// True only when the contestant form is accepted and reports a signed-in contestant; the callback
// it receives clears the practice title.
bool OnlineCommands::SignInContestant() {
  OnlineSession& online = *session_;
  const StorageLayout& layout = form_.state().startup.layout;
  ContestantSignInInput environment;
  environment.catalogue_address = online.CatalogueAddress();
  // The marker address is descrambled here, like the catalogue address.
  environment.marker_address = DescrambleAddress(online.endpoints().marker);
  environment.work_file = online.WorkFile();
  environment.personal_folder = NativePath(layout.personal_folder);
  environment.data_root = NativePath(layout.data_root);
  // The writing's title reads "VERSENY - " and the name.
  TAzForm sign_in(
      online.channel(), online.upload_state(), environment,
      [&online] { online.copy_text().practice_title.clear(); },
      &form_.widget());
  return sign_in.exec() == QDialog::Accepted && sign_in.SignedIn();
}

}  // namespace billora
