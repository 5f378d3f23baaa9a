/*
 * Turns settings calls into calls on the program's default settings store, using a root and two
 * path strings: base_, set by the constructor, and current_, which ChangeKey and CreateKey move.
 * Reads, listings and deletes go through OpenCurrent first, while the setters hand the path
 * straight to the store. The program form copies the title into its path when it is constructed,
 * so SetProgramTitle has to run before that; a later title does not reach keys that already exist.
 */
#include "framework/settings/SettingsKey.h"

#include "framework/text/ResText.h"
#include "platform/settings/DefaultSettingsStore.h"

namespace {

std::string& ProgramTitleStorage() {
  // Built on first use, so a key constructed during another file's static initialisation still
  // finds a valid string.
  static std::string title;
  return title;
}

const char* KindSubkey(int kind) {
  switch (kind) {
    case CSettingsKey::kGeneral: return "General";
    case CSettingsKey::kClsid: return "CLSID";
    case CSettingsKey::kSchemes: return "Schemes";
    case CSettingsKey::kUrlTypes: return "URLTypes";
    default: return "";
  }
}

platform::SettingsStore& Store() { return platform::DefaultSettingsStore(); }

}  // namespace

const std::string& CSettingsKey::SuitePath() {
  // Put together once, on the first call; texts that change afterwards do not alter the path.
  static const std::string path =
      "SOFTWARE\\" + LoadResText(1) + "\\" + LoadResText(2) + "\\CurrentVersion\\";
  return path;
}

void CSettingsKey::SetProgramTitle(std::string title) {
  ProgramTitleStorage() = std::move(title);
}

const std::string& CSettingsKey::ProgramTitle() { return ProgramTitleStorage(); }

CSettingsKey::CSettingsKey(Root root)
    : root_(root), base_(SuitePath() + ProgramTitle()), current_(base_) {}

CSettingsKey::CSettingsKey(Root root, int kind, std::string_view name)
    : root_(root),
      base_(SuitePath() + (kind == kNamed ? std::string(name) : std::string(KindSubkey(kind)))),
      current_(base_) {}

CSettingsKey::CSettingsKey(Root root, std::string path)
    : root_(root), base_(std::move(path)), current_(base_) {}

// With base A\B and current path A\B\C, "D" leads to A\B\C\D, "\D" to A\B\D and "\" to A\B. Only
// the string changes here; the store is not touched until the next operation.
void CSettingsKey::ChangeKey(std::string_view path) {
  if (path == "\\") {
    current_ = base_;
  } else if (!path.empty() && path[0] == '\\') {
    current_ = base_ + std::string(path);
  } else {
    current_ += "\\" + std::string(path);
  }
}

std::string CSettingsKey::Below(std::string_view path) const {
  return current_ + "\\" + std::string(path);
}

bool CSettingsKey::OpenCurrent() {
  // Testing first means that an existing key gets no create call.
  return Store().KeyExists(root_, current_) || Store().CreateKey(root_, current_);
}

const std::string& CSettingsKey::GetString(std::string_view name) {
  // Cleared before anything can fail, so a failed lookup cannot show the previous value. For the
  // same reason `name` must not be a view of the text an earlier call returned.
  last_.clear();
  if (!OpenCurrent()) return last_;
  const auto value = Store().GetValue(root_, current_, name);
  if (value && value->type == platform::ValueType::Text) last_ = value->bytes;
  return last_;
}

std::uint32_t CSettingsKey::GetDword(std::string_view name) {
  if (!OpenCurrent()) return 0;
  const auto value = Store().GetValue(root_, current_, name);
  // A stored 0 and a missing value look alike to the caller; ValueExists tells them apart.
  return value && value->type == platform::ValueType::Dword ? value->number : 0;
}

bool CSettingsKey::GetBinary(std::string_view name, std::string& bytes) {
  bytes.clear();
  if (!OpenCurrent()) return false;
  const auto value = Store().GetValue(root_, current_, name);
  if (!value || value->type != platform::ValueType::Binary) return false;
  bytes = value->bytes;
  return true;
}

// The key's default value is the one with the empty name. It shares last_ with GetString, so
// either call replaces the other's result.
const std::string& CSettingsKey::GetDefault() { return GetString({}); }

bool CSettingsKey::Set(std::string_view name, const platform::SettingsValue& value) {
  return Store().SetValue(root_, current_, name, value);
}

bool CSettingsKey::SetString(std::string_view name, std::string_view text) {
  return Set(name, {platform::ValueType::Text, std::string(text), 0});
}

bool CSettingsKey::SetDword(std::string_view name, std::uint32_t value) {
  return Set(name, {platform::ValueType::Dword, {}, value});
}

bool CSettingsKey::SetBinary(std::string_view name, std::string_view bytes) {
  return Set(name, {platform::ValueType::Binary, std::string(bytes), 0});
}

bool CSettingsKey::SetDefault(std::string_view text) { return SetString({}, text); }

bool CSettingsKey::CreateKey(std::string_view path) {
  // Worked out before ChangeKey runs, because Below depends on the current path that ChangeKey
  // moves.
  const std::string target =
      !path.empty() && path[0] == '\\' ? base_ + std::string(path) : Below(path);
  const bool created = Store().CreateKey(root_, target);
  ChangeKey(path);
  return created;
}

bool CSettingsKey::EnumKey(int index, std::string& name) {
  name.clear();
  // False can mean that the key could not be opened as well as that the store has nothing at this
  // index.
  if (!OpenCurrent()) return false;
  auto found = Store().SubkeyName(root_, current_, index);
  if (!found) return false;
  name = std::move(*found);
  return true;
}

bool CSettingsKey::EnumValue(int index, std::string& name) {
  name.clear();
  if (!OpenCurrent()) return false;
  auto found = Store().ValueName(root_, current_, index);
  if (!found) return false;
  name = std::move(*found);
  return true;
}

bool CSettingsKey::KeyExists(std::string_view path) {
  // The current key is created when missing, but the subkey asked about is only looked up.
  return OpenCurrent() && Store().KeyExists(root_, Below(path));
}

bool CSettingsKey::ValueExists(std::string_view name) {
  return OpenCurrent() && Store().GetValue(root_, current_, name).has_value();
}

bool CSettingsKey::DeleteKey(std::string_view path) {
  if (!OpenCurrent()) return false;
  const std::string target = Below(path);
  // A key that still has subkeys is refused by the plain delete; the whole subtree then
  // goes in one step, so a failure leaves it as it was.
  return Store().DeleteKey(root_, target, false) || Store().DeleteKey(root_, target, true);
}

bool CSettingsKey::DeleteValue(std::string_view name) {
  return OpenCurrent() && Store().DeleteValue(root_, current_, name);
}

// Uses the same default store as Store() above, which is how the writes of separate key objects
// come under one transaction.
CSettingsTransaction::CSettingsTransaction() : transaction_(platform::DefaultSettingsStore()) {}
