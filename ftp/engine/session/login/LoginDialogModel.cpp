/*
 * Keeps the two visible fields and the stored credentials in step. The anonymous flag selects
 * which pair the fields stand for, so a switch stores the fields, flips the flag and fills the
 * fields again. Result stores into a copy, which leaves the model itself unchanged.
 */
#include "ftp/engine/session/login/LoginDialogModel.h"

#include "ftp/engine/session/LogSink.h"

CLoginDialogModel::CLoginDialogModel(LoginCredentials credentials) : credentials_(std::move(credentials)) {
  ShowFields();
}

void CLoginDialogModel::StoreFields(LoginCredentials& into) const {
  if (into.anonymous) {
    into.anonymousUserName = userField_;
    into.anonymousPassword = passwordField_;
  } else {
    into.userName = userField_;
    into.password = passwordField_;
  }
}

void CLoginDialogModel::ShowFields() {
  userField_ = credentials_.anonymous ? credentials_.anonymousUserName : credentials_.userName;
  passwordField_ = credentials_.anonymous ? credentials_.anonymousPassword : credentials_.password;
}

void CLoginDialogModel::SetAnonymous(bool anonymous) {
  if (anonymous == credentials_.anonymous) return;
  // StoreFields picks the pair by the flag, so this must run before the flag changes; afterwards a
  // typed user name would overwrite the anonymous one, or the reverse.
  StoreFields(credentials_);
  credentials_.anonymous = anonymous;
  ShowFields();
}

std::string CLoginDialogModel::Title() const { return FormatLogText("Login for %s.", {credentials_.host}); }

LoginCredentials CLoginDialogModel::Result() const {
  LoginCredentials result = credentials_;
  StoreFields(result);
  return result;
}

std::string PlainLoginQuestion(const PlainLoginPrompt& prompt) {
  return prompt.host + ":" + std::to_string(prompt.port) +
         " protected its connection with TLS before, but offers no TLS now. Someone between you and the "
         "server may have taken it away to read your password and your files.\n\n"
         "Log in without TLS all the same?";
}
