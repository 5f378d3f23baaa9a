/*
 * Takes typed names and fax numbers apart and joins number parts into dial text. Splitting goes by
 * punctuation alone and puts what it cannot place into the local number. Composing first settles
 * the kind of call, from the option bits or by comparing with the location's codes, and then puts
 * the matching prefix and codes in front. The overload without a location looks up the current one
 * and hands over to the other. IsDialString is a separate check that composing does not run.
 */
#include "faxhost/dialing/PhoneNumbers.h"

#include <QRegularExpression>
#include <QString>

#include "faxhost/dialing/DialingLocation.h"

namespace faxtide {
namespace {

std::string Trimmed(const QString& s) { return s.trimmed().toStdString(); }

bool IsSeparator(QChar c) { return c == ' ' || c == '-' || c == '.'; }

}  // namespace

void SplitPersonName(const std::string& name, std::string* first, std::string* last) {
  QString text = QString::fromStdString(name).simplified();
  first->clear();
  last->clear();
  // The first comma decides: "Smith, Ann, Jr" gives the last name "Smith" and the first name "Ann,
  // Jr".
  if (int comma = text.indexOf(','); comma >= 0) {
    *last = Trimmed(text.left(comma));
    *first = Trimmed(text.mid(comma + 1));
    return;
  }
  int blank = text.lastIndexOf(' ');
  if (blank < 0) {
    *first = text.toStdString();
    return;
  }
  *first = text.left(blank).toStdString();
  *last = text.mid(blank + 1).toStdString();
}

void SplitPhoneNumber(const std::string& number, std::string* country, std::string* area,
                      std::string* local, std::string* extension) {
  country->clear();
  area->clear();
  local->clear();
  extension->clear();
  QString rest = QString::fromStdString(number).trimmed();

  // The lazy first group leaves the blanks before the mark out of the number: "555-0100 ext. 12"
  // gives "555-0100" and "12". With nothing in front of the mark, as in "#12", the text stays
  // whole.
  static const QRegularExpression ext(R"(^(.*?)\s*(?:ext\.?|x|#)\s*(\d+)$)",
                                      QRegularExpression::CaseInsensitiveOption);
  if (QRegularExpressionMatch m = ext.match(rest); m.hasMatch() && !m.captured(1).isEmpty()) {
    *extension = m.captured(2).toStdString();
    rest = m.captured(1).trimmed();
  }

  if (rest.startsWith('+')) {
    int i = 1;
    while (i < rest.size() && rest[i].isDigit()) ++i;
    // In "+15550100" nothing shows where the country code ends, so the whole text, plus sign
    // included, becomes the local number.
    bool separated = i < rest.size() && (IsSeparator(rest[i]) || rest[i] == '(');
    if (i == 1 || !separated) {
      *local = rest.toStdString();
      return;
    }
    *country = rest.mid(1, i - 1).toStdString();
    rest = rest.mid(i);
    while (!rest.isEmpty() && IsSeparator(rest[0])) rest.remove(0, 1);
    // "+44 20 555 0100" arrives here as "20 555 0100" and gives area 20 and local "555 0100". A
    // single unbroken piece after the country code is all local number.
    if (!rest.startsWith('(')) {
      int j = 0;
      while (j < rest.size() && !IsSeparator(rest[j])) ++j;
      if (j < rest.size()) {
        *area = rest.left(j).toStdString();
        rest = rest.mid(j);
        while (!rest.isEmpty() && IsSeparator(rest[0])) rest.remove(0, 1);
      }
      *local = Trimmed(rest);
      return;
    }
  }
  if (rest.startsWith('(')) {
    int close = rest.indexOf(')');
    if (close > 0) {
      *area = Trimmed(rest.mid(1, close - 1));
      *local = Trimmed(rest.mid(close + 1));
      return;
    }
  }
  *local = rest.toStdString();
}

bool ComposeDialString(const std::string& country, const std::string& area,
                       const std::string& local, unsigned options,
                       const CDialingLocation& location, std::string* out) {
  out->clear();
  if (local.empty()) return false;
  enum class Call { Local, LongDistance, International } call;
  // With kDialChoice set the codes are not compared, and the local bit wins if both kinds are set.
  // Otherwise an empty country or area code counts as the location's own.
  if (options & kDialChoice) {
    call = (options & kDialAsLocal)          ? Call::Local
           : (options & kDialAsLongDistance) ? Call::LongDistance
                                             : Call::International;
  } else if (!country.empty() && country != location.countryCode) {
    call = Call::International;
  } else if (!area.empty() && area != location.areaCode) {
    call = Call::LongDistance;
  } else {
    call = Call::Local;
  }

  std::string dial;
  // Blanks go only between parts that are there: "011", "44", "20" and "555 0100" become "011 44
  // 20 555 0100", and an empty area leaves no double blank.
  auto append = [&dial](const std::string& part) {
    if (part.empty()) return;
    if (!dial.empty()) dial += ' ';
    dial += part;
  };
  switch (call) {
    case Call::International:
      append(location.internationalPrefix);
      append(country.empty() ? location.countryCode : country);
      append(area);
      break;
    case Call::LongDistance:
      if (!(options & kDialNoTrunkPrefix)) append(location.longDistancePrefix);
      append(area.empty() ? location.areaCode : area);
      break;
    case Call::Local:
      if (options & kDialKeepAreaCode) append(area.empty() ? location.areaCode : area);
      break;
  }
  append(local);
  // Checked before `out` is set, so a refused text leaves it empty; 79 characters still pass.
  if (dial.size() > kMaxDialString) return false;
  *out = dial;
  return true;
}

bool ComposeDialString(const std::string& country, const std::string& area,
                       const std::string& local, unsigned options, std::string* out) {
  if (std::optional<CDialingLocation> here = CDialingLocation::Current())
    return ComposeDialString(country, area, local, options, *here, out);
  // No location: the parts are dialled as written, the country code with its "+".
  out->clear();
  if (local.empty()) return false;
  std::string dial = country.empty() ? "" : "+" + country + " ";
  if (!area.empty()) dial += area + " ";
  dial += local;
  if (dial.size() > kMaxDialString) return false;
  *out = dial;
  return true;
}

bool IsDialString(const std::string& number) {
  static const QRegularExpression allowed(R"(^[0-9 +\-().,#*WwPpTt]+$)");
  QString text = QString::fromStdString(number);
  // The pattern alone would let "W,," through, so at least one digit is asked for as well.
  return !text.trimmed().isEmpty() && allowed.match(text).hasMatch() &&
         text.count(QRegularExpression("[0-9]")) > 0;
}

}  // namespace faxtide
