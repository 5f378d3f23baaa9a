/*
 * Pairs each number with its text in one constant table and hands that table out on request. The
 * numbers run without a gap from 61467 to 61477. The first three are also named constants in the
 * header, so a renumbered entry has to change in both places. The nine tips follow one another
 * from kFirstTip, 61469 to 61477; a new tip belongs at the end of that run.
 */
#include "ftp/app/program/ProgramTexts.h"

#include <array>

namespace {

constexpr auto kTexts = std::to_array<ResTextEntry>({
    {61467, "Main"},
    {61468, "&Browse"},
    {61469, "You can click the right mouse button on an item or area of the screen to open a "
            "shortcut menu for quick access to commands."},
    {61470, "Visit the Velmora home page for news about the Internet Suite and for updates."},
    {61471, "Anonymous sites whose names begin with ftp. or end in an educational domain often "
            "let more users in at once."},
    {61472, "Use Archie to search for files you can download through Anonymous FTP only."},
    {61473, "If you cannot connect to a site, the Ping dialog appears. Click Ping to see if the "
            "site you want to connect to actually exists."},
    {61474, "If the file you want to retrieve is available from both an FTP site and a Gopher "
            "server, use Gopher for faster retrieval."},
    {61475, "To remain within disk space quota, copy downloaded files to your hard drive or "
            "floppy disk."},
    {61476, "If an anonymous site refuses your e-mail address as the password, try GUEST as the "
            "password."},
    {61477, "To speed up the sending process, compress files before sending them over the "
            "Internet. "},
});

}  // namespace

ResTextTable FtpProgramTexts() { return kTexts; }
