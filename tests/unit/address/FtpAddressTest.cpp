#include "ftp/app/address/FtpAddress.h"
#include "framework/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using ftp::AddressFields;
using ftp::AddressKind;

// What the caller put in before splitting, so that a test sees which fields were written.
AddressFields Preset() {
  AddressFields f;
  f.host = "preset.host";
  f.user = "preset-user";
  f.password = "preset-pw";
  f.anonymous = false;
  f.port = 99;
  f.folder = "preset/";
  f.typeLetter = 'x';
  f.fileName = "preset.txt";
  return f;
}

struct SplitCase {
  const char* name;
  std::string text;
  AddressKind kind;
  AddressFields expected;  // ignored for NotAddress: the preset must stay untouched
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

AddressFields With(std::string host, bool anonymous, std::string user, std::string password,
                   int port, std::string folder, char type, std::string file) {
  return {std::move(host), std::move(user), std::move(password), anonymous, port,
          std::move(folder), type,          std::move(file)};
}

constexpr auto kSite = AddressKind::SiteOrFolder;
constexpr auto kFile = AddressKind::File;
constexpr auto kNot = AddressKind::NotAddress;

const std::vector<SplitCase> kSplitCases = {
    {"bare_ftp_host", "ftp.alpha.beta", kSite,
     With("ftp.alpha.beta", true, "preset-user", "preset-pw", 99, "preset/", 'x', "preset.txt")},
    {"host_only_with_scheme", "ftp://alpha.beta", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "preset/", 'x', "preset.txt")},
    {"host_with_port_no_scheme", "alpha.beta:2121", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 2121, "preset/", 'x', "preset.txt")},
    {"root_folder", "ftp://alpha.beta/", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "", 'x', "preset.txt")},
    {"folder_with_trailing_slash", "ftp://alpha.beta:2121/pub/", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 2121, "pub/", 'x', "preset.txt")},
    {"folder_without_trailing_slash", "ftp://alpha.beta/pub", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "preset.txt")},
    {"nested_folder", "ftp://alpha.beta/pub/linux/kernel/", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/linux/kernel/", 'x',
          "preset.txt")},
    {"file_by_its_dot", "ftp://alpha.beta/pub/readme.txt", kFile,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "readme.txt")},
    {"type_d_makes_a_folder", "ftp://alpha.beta/pub/readme.txt;type=d", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/readme.txt/", 'd',
          "preset.txt")},
    {"type_i_makes_a_file", "ftp://alpha.beta/pub/tools;type=i", kFile,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'i', "tools")},
    {"type_compared_in_lower_case", "ftp://alpha.beta/pub;TYPE=D", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'd', "preset.txt")},
    {"other_type_letter_is_kept", "ftp://alpha.beta/pub/x;type=q", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/x/", 'q', "preset.txt")},
    {"type_without_path", "ftp://alpha.beta;type=d", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "preset/", 'd', "preset.txt")},
    {"named_login_with_port_and_ascii_file", "ftp://joe:s3cret@alpha.beta:2121/pub/a.txt;type=a",
     kFile, With("alpha.beta", false, "joe", "s3cret", 2121, "pub/", 'a', "a.txt")},
    {"colon_without_password_text", "ftp://joe:@alpha.beta/", kSite,
     With("alpha.beta", false, "joe", "", 99, "", 'x', "preset.txt")},
    {"user_without_colon_keeps_password", "ftp://joe@alpha.beta/pub", kSite,
     With("alpha.beta", false, "joe", "preset-pw", 99, "pub/", 'x', "preset.txt")},
    {"password_with_at_sign", "ftp://u:p@ss@alpha.beta/", kSite,
     With("alpha.beta", false, "u", "p@ss", 99, "", 'x', "preset.txt")},
    {"login_on_host_without_dot", "ftp://joe@localhost/", kSite,
     With("localhost", false, "joe", "preset-pw", 99, "", 'x', "preset.txt")},
    {"at_sign_in_path_is_no_login", "ftp://alpha.beta/pub/mail@home.txt", kFile,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "mail@home.txt")},
    {"angle_brackets_and_url_prefix", "<URL:ftp://alpha.beta/pub/>", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "preset.txt")},
    {"lone_closing_bracket_dropped", "ftp://alpha.beta/pub/file.txt>", kFile,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "file.txt")},
    {"percent_escapes_stay_encoded", "ftp://jo%20e:p%40ss@alpha.beta/my%20dir/f%20g.txt", kFile,
     With("alpha.beta", false, "jo%20e", "p%40ss", 99, "my%20dir/", 'x', "f%20g.txt")},
    {"lone_colon_leaves_port", "ftp://alpha.beta:/pub", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "pub/", 'x', "preset.txt")},
    {"port_leading_number", "ftp://alpha.beta:21x/pub", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 21, "pub/", 'x', "preset.txt")},
    {"highest_port", "ftp://alpha.beta:65535/", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 65535, "", 'x', "preset.txt")},
    {"colon_in_path_is_no_port", "ftp://alpha.beta/C:/temp/", kSite,
     With("alpha.beta", true, "preset-user", "preset-pw", 99, "C:/temp/", 'x', "preset.txt")},
    // Not addresses: the caller's fields stay as they were.
    {"file_type_with_empty_path", "ftp://alpha.beta/;type=i", kNot, {}},
    {"file_type_without_path", "ftp://alpha.beta;type=i", kNot, {}},
    {"file_type_on_a_folder", "ftp://alpha.beta/pub/;type=a", kNot, {}},
    {"semicolon_without_type", "ftp://alpha.beta/pub;x=1", kNot, {}},
    {"at_sign_after_the_last_dot", "ftp://first.last@localhost/", kNot, {}},
    {"empty_host", "ftp:///pub", kNot, {}},
    {"port_zero", "ftp://alpha.beta:0/", kNot, {}},
    {"port_too_large", "ftp://alpha.beta:65536/", kNot, {}},
    {"port_without_digits", "ftp://alpha.beta:abc/", kNot, {}},
    {"encoded_carriage_return_in_file", "ftp://alpha.beta/pub/a%0Db.txt", kNot, {}},
    {"encoded_line_feed_in_user", "ftp://jo%0Ae@alpha.beta/", kNot, {}},
    {"encoded_nul_in_folder", "ftp://alpha.beta/a%00b/", kNot, {}},
    {"raw_line_break_in_folder", "ftp://alpha.beta/pub\r\nDELE x/", kNot, {}},
};

class SplitAddresses : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitAddresses, FillsWhatTheAddressNames) {
  const SplitCase& c = GetParam();
  AddressFields fields = Preset();
  EXPECT_EQ(ftp::SplitAddress(c.text, fields), c.kind);
  EXPECT_EQ(ftp::KindOfAddress(c.text), c.kind);
  const AddressFields& want = c.kind == kNot ? Preset() : c.expected;
  EXPECT_EQ(fields.host, want.host);
  EXPECT_EQ(fields.user, want.user);
  EXPECT_EQ(fields.password, want.password);
  EXPECT_EQ(fields.anonymous, want.anonymous);
  EXPECT_EQ(fields.port, want.port);
  EXPECT_EQ(fields.folder, want.folder);
  EXPECT_EQ(fields.typeLetter, want.typeLetter);
  EXPECT_EQ(fields.fileName, want.fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitAddresses, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BuildCase {
  const char* name;
  ftp::SiteLocation site;
  std::string expected;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const std::vector<BuildCase> kBuildCases = {
    {"anonymous_unix_folder", {"alpha.beta", 21, true, "", "/pub/incoming", '/'},
     "ftp://alpha.beta/pub/incoming;type=d"},
    {"windows_nt_drive", {"alpha.beta", 21, true, "", "C:\\temp", '\\'},
     "ftp://alpha.beta/C%3A/temp;type=d"},
    {"named_user_and_port", {"alpha.beta", 2121, false, "joe smith", "/", '/'},
     "ftp://joe%20smith:@alpha.beta:2121/;type=d"},
    {"unknown_folder", {"alpha.beta", 21, true, "", "", '/'}, "ftp://alpha.beta/;type=d"},
    {"trailing_separator", {"alpha.beta", 21, true, "", "/pub/", '/'},
     "ftp://alpha.beta/pub/;type=d"},
    {"relative_folder_gets_separator", {"alpha.beta", 21, true, "", "pub", '/'},
     "ftp://alpha.beta/pub;type=d"},
    {"names_are_encoded", {"alpha.beta", 21, true, "", "/my dir/a;b", '/'},
     "ftp://alpha.beta/my%20dir/a%3Bb;type=d"},
    {"user_of_anonymous_site_is_left_out", {"alpha.beta", 21, true, "joe", "/", '/'},
     "ftp://alpha.beta/;type=d"},
};

class BuildAddresses : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildAddresses, WritesTheCurrentFolder) {
  const BuildCase& c = GetParam();
  const std::string built = ftp::BuildSiteAddress(c.site);
  EXPECT_EQ(built, c.expected);
  if (c.site.anonymous) {
    EXPECT_EQ(built.find('@'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildAddresses, testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SiteAddress, BuiltAddressSplitsBackWithoutAPassword) {
  const ftp::SiteLocation site{"alpha.beta", 2121, false, "joe", "/pub/incoming", '/'};
  AddressFields fields;
  fields.password = "remembered";
  ASSERT_EQ(ftp::SplitAddress(ftp::BuildSiteAddress(site), fields), kSite);
  EXPECT_EQ(fields.host, "alpha.beta");
  EXPECT_EQ(fields.port, 2121);
  EXPECT_FALSE(fields.anonymous);
  EXPECT_EQ(fields.user, "joe");
  EXPECT_EQ(fields.password, "");
  EXPECT_EQ(fields.folder, "pub/incoming/");
  EXPECT_EQ(fields.typeLetter, 'd');
}

struct OpenCase {
  const char* name;
  std::string text;
  std::optional<std::string> callerFolder;
  ftp::OpenTarget target;
  std::string host;
  std::string user;
  std::string password;
  std::string folder;
  ftp::TransferMode mode;
  std::string remoteName;
  std::string localPath;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kSetting = "/home/u/Downloads";
using ftp::OpenTarget;
using ftp::TransferMode;

const std::vector<OpenCase> kOpenCases = {
    {"site", "ftp://alpha.beta", std::nullopt, OpenTarget::Site, "alpha.beta", "", "", "",
     TransferMode::Binary, "", ""},
    {"folder", "ftp://alpha.beta/pub/", std::nullopt, OpenTarget::Folder, "alpha.beta", "", "",
     "pub/", TransferMode::Binary, "", ""},
    {"folder_name_without_dot", "ftp://alpha.beta/pub/readme", std::nullopt, OpenTarget::Folder,
     "alpha.beta", "", "", "pub/readme/", TransferMode::Binary, "", ""},
    {"decoded_login_folder_and_file", "ftp://jo%20e:p%40ss@alpha.beta/my%20dir/f%20g.txt",
     std::nullopt, OpenTarget::File, "alpha.beta", "jo e", "p@ss", "my dir/",
     TransferMode::Binary, "f g.txt", "/home/u/Downloads/f g.txt"},
    {"ascii_file_into_caller_folder", "ftp://alpha.beta/pub/a.txt;type=a",
     std::string("/tmp/in/"), OpenTarget::File, "alpha.beta", "", "", "pub/",
     TransferMode::Ascii, "a.txt", "/tmp/in/a.txt"},
    {"remote_path_keeps_only_its_last_name_locally", "ftp://alpha.beta/pub/..%2F..%2Fetc%2Fpasswd",
     std::nullopt, OpenTarget::File, "alpha.beta", "", "", "pub/", TransferMode::Binary,
     "../../etc/passwd", "/home/u/Downloads/passwd"},
    {"not_an_address_is_tried_as_host", "ftp://alpha.beta/;type=i", std::nullopt,
     OpenTarget::Site, "ftp://alpha.beta/;type=i", "", "", "", TransferMode::Binary, "", ""},
    {"dot_dot_is_no_local_file", "ftp://alpha.beta/pub/%2E%2E;type=i", std::nullopt,
     OpenTarget::Rejected, "", "", "", "", TransferMode::Binary, "", ""},
    {"control_character_is_no_local_file", "ftp://alpha.beta/a%1Bb.txt", std::nullopt,
     OpenTarget::Rejected, "", "", "", "", TransferMode::Binary, "", ""},
    {"line_break_is_no_host", "ftp://alpha.beta/\r\nQUIT", std::nullopt, OpenTarget::Rejected,
     "", "", "", "", TransferMode::Binary, "", ""},
    {"empty_text", "", std::nullopt, OpenTarget::Rejected, "", "", "", "", TransferMode::Binary,
     "", ""},
};

class OpenAddresses : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenAddresses, DecideWhatToOpen) {
  const OpenCase& c = GetParam();
  const auto plan = ftp::PlanOpenFromAddress(c.text, kSetting, c.callerFolder);
  EXPECT_EQ(plan.target, c.target);
  EXPECT_EQ(plan.host, c.host);
  EXPECT_EQ(plan.user, c.user);
  EXPECT_EQ(plan.password, c.password);
  EXPECT_EQ(plan.initialFolder, c.folder);
  EXPECT_EQ(plan.transferMode, c.mode);
  EXPECT_EQ(plan.remoteName, c.remoteName);
  EXPECT_EQ(plan.localPath, c.localPath);
  EXPECT_EQ(plan.downloadFolder, c.callerFolder);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAddresses, testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenAddress, FreshSiteFieldsForAnAddressThatNamesNoLogin) {
  const auto plan = ftp::PlanOpenFromAddress("ftp.alpha.beta", kSetting, std::nullopt);
  EXPECT_EQ(plan.target, OpenTarget::Site);
  EXPECT_TRUE(plan.anonymous);
  EXPECT_EQ(plan.port, 21);
}

struct CodingCase {
  const char* name;
  std::string plain;
  std::string encoded;
};

void PrintTo(const CodingCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CodingCase> kEncodeCases = {
    {"space", " ", "%20"},
    {"slash", "/", "%2F"},
    {"tilde", "~", "%7E"},
    {"safe_characters_stay", "aZ9$-_.+!*'(),", "aZ9$-_.+!*'(),"},
    {"utf8_bytes", "\xC3\xA9", "%C3%A9"},
};

const std::vector<CodingCase> kDecodeCases = {
    {"escaped_slash", "a/b", "a%2fb"},
    {"doubled_percent", "a%b", "a%%b"},
    {"invalid_escape_dropped", "ab", "a%zzb"},
    {"percent_at_end", "a", "a%"},
    {"short_escape_at_end", "a", "a%2"},
};

class Encoding : public testing::TestWithParam<CodingCase> {};
class Decoding : public testing::TestWithParam<CodingCase> {};

TEST_P(Encoding, Encodes) { EXPECT_EQ(UrlEscape(GetParam().plain), GetParam().encoded); }
TEST_P(Decoding, Decodes) { EXPECT_EQ(UrlUnescape(GetParam().encoded), GetParam().plain); }

INSTANTIATE_TEST_SUITE_P(Cases, Encoding, testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, Decoding, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
