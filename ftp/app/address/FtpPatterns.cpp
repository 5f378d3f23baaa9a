/*
 * Defines the one-character classes first, then two commands with the address patterns written in
 * those characters, and last the scheme.
 */
#include "ftp/app/address/FtpPatterns.h"

namespace ftp {

void DeclareFtpPatterns(framework::CPatternSet& set) {
  set.DefineClass('*', 1, -1, {"a-z", "0-9", "-"});                                   // host label
  set.DefineClass('$', 0, -1, {"0-9"});                                                // port
  set.DefineClass('%', 1, -1, {"a-z", "0-9", "$_-.+", "!*'(),", "%", ";?&="});         // login
  set.DefineClass('&', 0, -1, {"a-z", "0-9", "$_-.+", "!*'(),", "%", "?:@&="});        // segment
  set.DefineClass('!', 1, 1, {"ai"});                                                  // type

  set.AddCommand(kBrowseSiteCommand);
  set.AddPattern(0, "[<][URL:]ftp://[%[:%]@]*.*{.*}[:$][/&{/&}[;type=d]][>]");
  set.AddPattern(1, "ftp.*{.*}[:$][/&{/&}[;type=d]]");
  set.AddPattern(2, "*.*{.*}[:$][/&{/&}[;type=d]]");

  set.AddCommand(kDownloadFileCommand);
  // The first slash stands outside the brackets here, unlike in the browse patterns, and the type
  // is the '!' class instead of a fixed d.
  set.AddPattern(0, "[<][URL:]ftp://[%[:%]@]*.*{.*}[:$]/&{/&}[;type=!][>]");

  set.AddScheme("ftp");
}

}  // namespace ftp
