/*
 * Holds the wizard's messages and its site directory in one table and looks texts up by number.
 * The directory part is laid out for DirectoryTopics and DirectorySites, which find entries by
 * arithmetic on the numbers.
 */
#include "ftp/app/wizard/WizardTexts.h"

#include "framework/text/ResText.h"

#include <array>

namespace ftp_wizard {
namespace {

// Numbers within a block must run on without a gap, because a missing text ends the reading. A
// fifth topic would take 52004, move the "." to 52005 and have its sites from 52500 on, names on
// even numbers and addresses on odd ones.
constexpr std::array kTexts = std::to_array<ResTextEntry>({
    {111, "Please enter a URL."},
    {112, "Please enter a user name and password."},
    {113, "Please enter a user name."},
    {114, "Please enter a password."},
    {115, "This address names a single file. Please enter the address of a site or of a folder."},
    {116, "This is not the address of an FTP site. Please enter an address such as "
          "ftp://ftp.gnu.org/gnu/ or a host name such as ftp.gnu.org."},

    // The site directory: public sites that serve anonymous FTP.
    {52000, "Free software"},
    {52001, "Mirrors of open-source projects"},
    {52002, "Science data"},
    {52003, "Test files for your connection"},
    {52004, "."},

    {52100, "GNU Project software"},
    {52101, "ftp://ftp.gnu.org/gnu/"},
    {52102, "NetBSD releases and packages"},
    {52103, "ftp://ftp.netbsd.org/pub/NetBSD/"},
    {52104, "."},

    {52200, "Finnish University and Research Network (FUNET)"},
    {52201, "ftp://ftp.funet.fi/pub/"},
    {52202, "Friedrich-Alexander University Erlangen-Nuremberg"},
    {52203, "ftp.fau.de"},
    {52204, "Academic Computer Club, Umea University"},
    {52205, "ftp://ftp.acc.umu.se/mirror/"},
    {52206, "."},

    {52300, "National Center for Biotechnology Information"},
    {52301, "ftp.ncbi.nlm.nih.gov"},
    {52302, "European Bioinformatics Institute"},
    {52303, "ftp://ftp.ebi.ac.uk/pub/"},
    {52304, "."},

    {52400, "Tele2 speed test files"},
    {52401, "speedtest.tele2.net"},
    {52402, "."},
});

}  // namespace

// The table has static storage, so it stays valid for the whole run of the program.
ResTextTable WizardTexts() { return kTexts; }

QString WizardText(int number) { return QString::fromStdString(LoadResText(WizardTexts(), number)); }

}  // namespace ftp_wizard
