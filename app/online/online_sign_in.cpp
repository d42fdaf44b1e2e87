// The member sign-in of the online start.

#include <QDateTime>

#include "online/online_commands.h"
#include "online/online_start_texts.h"
#include "online/pers_form.h"
#include "online/sign_in_name.h"
#include "shell/document_hooks.h"
#include "shell/main_form.h"
#include "shell/prompter.h"

namespace billora {

void OnlineCommands::SignIn() {
  OnlineSession& online = *session_;
  SignInState& sign_in = online.sign_in();
  sign_in.member_signed_in = false;
  TPersForm::SignInResult result = TPersForm::SignInResult::kCancelled;
  MemberSignIn member;
  if (!online.online().directory.member_list.empty()) {
    TPersForm form(online.online().directory,
                   [](int ms) { PauseWithEvents(ms); }, &form_);
    form.exec();
    result = form.Result();
    member = form.SignIn();
  }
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
  sign_in.sign_in_name = AnonymousSignInName(
      now.date().month(), now.date().day(), now.time().hour(),
      now.time().minute(), now.time().msec());
  sign_in.member_school.clear();
  sign_in.member_teacher.clear();
  sign_in.member_category.clear();
  if (result == TPersForm::SignInResult::kAnonymous) {
    form_.prompter().Warn(sign_in.sign_in_name + "\r\n\r\n" +
                          kAnonymousEntryText);
  }
}

// Until the contestant dialog is there, nobody signs in for a competition.
bool OnlineCommands::SignInContestant() { return false; }

}  // namespace billora
