/*
 * Writes and removes the settings keys that tell other programs about this one. RegisterShell and
 * RegisterServer set default values below the classes root; UnregisterServer deletes those keys,
 * then the entries kept for the user and for the machine. The suite and maker keys are shared, so
 * they go only after the program's own entries are gone and a check finds no other program.
 */
#include "framework/registration/ClassRegistration.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/AsciiCase.h"
#include "framework/text/ResText.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

using Root = CSettingsKey::Root;

void SetDefaultAt(Root root, const std::string& path, const std::string& value) {
  CSettingsKey key(root, std::string());
  key.CreateKey(path);
  key.SetDefault(value);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

int CountSubkeys(CSettingsKey& key) {
  int count = 0;
  std::string name;
  while (key.EnumKey(count, name)) ++count;
  return count;
}

// Names are compared in lower case, so "General" in any spelling does not count as a program.
bool HasProgramKey(CSettingsKey& suite) {
  std::string name;
  for (int index = 0; suite.EnumKey(index, name); ++index) {
    if (Lower(name) != "general") return true;
  }
  return false;
}

int CountValues(CSettingsKey& key) {
  int count = 0;
  std::string name;
  while (key.EnumValue(count, name)) ++count;
  return count;
}

// "SOFTWARE\\<maker>\\<suite>\\CurrentVersion\\" split into its maker and suite keys.
std::string MakerKey() { return "SOFTWARE\\" + LoadResText(1); }
std::string SuiteKey() { return MakerKey() + "\\" + LoadResText(2); }

// Deletes the suite key below `root` and then the maker key when nothing is left in it.
void DeleteSuiteAndEmptyMaker(Root root) {
  CSettingsKey top(root, std::string());
  top.DeleteKey(SuiteKey());
  CSettingsKey maker(root, MakerKey());
  // The maker key may hold other suites, so it goes only once no subkey is left.
  if (CountSubkeys(maker) == 0) top.DeleteKey(MakerKey());
}

}  // namespace

void RegisterShell(const ProgramIdentity& identity) {
  // The quotes keep a path with spaces in one piece; %1 is where the shell puts the document.
  const std::string command = "\"" + identity.executable + "\" -" + LoadResText(4) + " %1";
  SetDefaultAt(Root::Classes, identity.programId, identity.longTypeName);
  SetDefaultAt(Root::Classes, identity.programId + "\\shell\\open", identity.verb);
  SetDefaultAt(Root::Classes, identity.programId + "\\shell\\open\\command", command);
  SetDefaultAt(Root::Classes, identity.extension, identity.programId);
}

void RegisterServer(const ProgramIdentity& identity) {
  const std::string clsid = "CLSID\\" + identity.classId;
  const std::string& id = identity.programId;
  const std::string icon = identity.executable + ",1";
  // Each pair is a path below the classes root and its default value. An empty value still creates
  // the key, so Insertable exists as a mere marker.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {clsid + "\\Verb\\0", identity.verb + ",0,2"},
      {id + "\\protocol\\StdFileEditing\\verb\\0", identity.verb},
      {clsid, identity.longTypeName},
      {clsid + "\\AuxUserType\\2", identity.shortTypeName},
      {clsid + "\\AuxUserType\\3", identity.title},
      {clsid + "\\DefaultIcon", icon},
      {clsid + "\\InProcHandler32", "ole32.dll"},
      {clsid + "\\Insertable", ""},
      {clsid + "\\LocalServer32", identity.executable},
      {clsid + "\\MiscStatus", "32"},
      {clsid + "\\ProgID", id},
      {id, identity.longTypeName},
      {id + "\\CLSID", identity.classId},
      {id + "\\DefaultIcon", icon},
      {id + "\\Insertable", ""},
      {id + "\\protocol\\StdFileEditing\\server", identity.executable},
  };
  CSettingsTransaction transaction;
  for (const auto& [path, value] : entries) SetDefaultAt(Root::Classes, path, value);
  // Reached only after the last entry has been set.
  transaction.Commit();
}

void UnregisterServer(const ProgramIdentity& identity) {
  CSettingsKey classes(Root::Classes, std::string());
  classes.DeleteKey(identity.programId);
  classes.DeleteKey(identity.extension);
  classes.DeleteKey("CLSID\\" + identity.classId);

  CSettingsKey user(Root::CurrentUser, std::string());
  user.DeleteKey(CSettingsKey::SuitePath() + identity.title);
  // Another program's key keeps the suite key, so that its settings are never lost with
  // this program's; the shared General values alone do not.
  const std::string& suite = CSettingsKey::SuitePath();
  // SuitePath() ends in a separator, so the title could be appended to it directly; the last
  // character is cut off here to open the suite key itself.
  CSettingsKey current(Root::CurrentUser, suite.substr(0, suite.size() - 1));
  // Must follow the deletion of this program's own key, which would otherwise count as a remaining
  // program.
  if (!HasProgramKey(current)) DeleteSuiteAndEmptyMaker(Root::CurrentUser);

  CSettingsKey schemes(Root::Machine, CSettingsKey::kSchemes);
  std::string name;
  for (int index = 0; schemes.EnumKey(index, name); ++index) {
    // The name must be longer than the identifier, so a key named exactly like it stays.
    if (name.size() > identity.programId.size() && StartsWithNoCase(name, Lower(identity.programId))) {
      schemes.DeleteKey(name);
      // Deleting moves the later keys down by one: after index 2 is removed, the loop must look at
      // 2 again.
      --index;
    }
  }
  CSettingsKey urlTypes(Root::Machine, CSettingsKey::kUrlTypes);
  for (int index = 0; urlTypes.EnumValue(index, name); ++index) {
    const std::string& value = urlTypes.GetString(name);
    // The first character of the value is left out of the comparison. The empty test comes first
    // because substr(1) throws on an empty view.
    if (!value.empty() && Lower(std::string_view(value).substr(1)) == Lower(identity.classId)) {
      urlTypes.DeleteValue(name);
      --index;
    }
  }
  CSettingsKey classIds(Root::Machine, CSettingsKey::kClsid);
  classIds.DeleteValue(identity.classId);
  // The suite key of the machine goes only when no other class identifier is listed any more.
  if (CountValues(classIds) == 0) DeleteSuiteAndEmptyMaker(Root::Machine);
}
