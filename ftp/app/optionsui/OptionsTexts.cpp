/*
 * Keeps numbered texts in a fixed table and looks them up by number, handing them out as QString
 * for the widgets.
 */
#include "ftp/app/optionsui/OptionsTexts.h"

#include "framework/text/ResText.h"

#include <array>

namespace ftp_options {
namespace {

// The numbers are keys that the constants in namespace text repeat, so a number changed here must
// change there too. Two runs are named there by their first number and must stay unbroken: 41100
// to 41103, and 61446 to 61464, which is 61464 - 61446 + 1 = 19 pieces.
constexpr std::array kTexts = std::to_array<ResTextEntry>({
    {103, "Please select a site."},
    {1017, "FTP Options"},
    {1018, "FTP Properties"},
    {1026, "&Choose a type parameter for ASCII transfer"},
    {1027, "No parameter required"},
    {1045, "Server Message"},
    {1046, "Server Code"},
    {1047, "Server Error Message"},
    {1048, "Client Command"},
    {1049, "General Information"},
    {1050, "Background"},
    {41100, "None"},
    {41101, "N - Non-print"},
    {41102, "T - Telnet format effectors"},
    {41103, "C - Carriage Control (ASA)"},
    // The sample session of the Appearance page's preview.
    {61446, "220 "},
    {61447, "ftp.alpha.beta FTP server (Velmora sample ftpd 2.4) ready."},
    {61448, "USER anonymous"},
    {61449, "331 "},
    {61450, "Guest login ok, send your complete e-mail address as password."},
    {61451, "PASS guest@alpha.beta"},
    {61452, "SYST"},
    {61453, "215 "},
    {61454, "UNIX Type: L8 Version: BSD-199103"},
    {61455, "PWD"},
    {61456, "257 "},
    {61457, "\"/\" is current directory."},
    {61458, "CWD /pub/naughty"},
    {61459, "550 "},
    {61460, "/pub/naughty: No such file or directory."},
    {61461, "LIST"},
    {61462, "150 "},
    {61463, "Opening ASCII mode data connection for /bin/ls."},
    {61464, "Data socket closed"},
});

}  // namespace

ResTextTable OptionsTexts() { return kTexts; }

// fromStdString reads the bytes as UTF-8, so an entry with characters beyond ASCII has to be in
// that encoding.
QString OptionsText(int number) {
  return QString::fromStdString(LoadResText(OptionsTexts(), number));
}

}  // namespace ftp_options
