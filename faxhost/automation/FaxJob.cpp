/*
 * Turns a collected fax into the indented JSON text of a job file. JobToJson fills the root object
 * from the job, and small helpers name each recipient's kind and describe its delivery. Parts that
 * do not apply are left out as keys, so a reader must test for them; the recorded calls are not
 * written.
 */
#include "faxhost/automation/FaxJob.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace faxtide {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString KindName(FaxRecipient::Kind kind) {
  switch (kind) {
    case FaxRecipient::Kind::Typed: return "typed";
    case FaxRecipient::Kind::Person: return "person";
    case FaxRecipient::Kind::GroupMember: return "group member";
  }
  // Reached only by a value outside the enumeration. Having no default case lets a compiler warn
  // when a new kind has no name.
  return {};
}

QJsonObject DeliveryJson(const FaxDelivery& d) {
  QJsonObject o{{"mode", Q(DeliveryModeName(d.mode))}};
  if (d.mode == DeliveryMode::Scheduled) {
    o["date"] = Q(d.date);
    o["time"] = Q(d.time);
  }
  return o;
}

}  // namespace

std::string DeliveryModeName(DeliveryMode mode) {
  switch (mode) {
    case DeliveryMode::Now: return "now";
    case DeliveryMode::Scheduled: return "scheduled";
    case DeliveryMode::OffPeak: return "off-peak";
    case DeliveryMode::Hold: return "hold";
  }
  return {};
}

QByteArray JobToJson(const FaxJob& job) {
  QJsonArray recipients;
  for (const FaxRecipient& r : job.recipients) {
    QJsonObject o{{"kind", KindName(r.kind)},
                  {"name", Q(r.name)},
                  {"number", Q(r.number)},
                  {"delivery", DeliveryJson(r.delivery)}};
    // Entry ids are raw bytes, which JSON text cannot carry, so they are written as hex: the bytes
    // 0x01 0xAF become "01af".
    if (!r.entryId.empty())
      o["entry_id"] = QString::fromLatin1(
          QByteArray(reinterpret_cast<const char*>(r.entryId.data()),
                     static_cast<qsizetype>(r.entryId.size()))
              .toHex());
    if (!r.group.empty()) o["group"] = Q(r.group);
    recipients.append(o);
  }
  QJsonArray attachments;
  for (const std::string& a : job.attachments) attachments.append(Q(a));
  QJsonObject cover{{"send", job.sendCover}};
  if (job.sendCover) {
    // A quick cover wins over a named page when both are set.
    cover["page"] = job.quickCover ? QString("quick") : Q(job.coverPage);
    cover["message"] = Q(job.coverMessage);
  }
  QJsonObject root{{"format", "velmora-fax-job/1"},
                   {"created", QDateTime::currentDateTime().toString(Qt::ISODate)},
                   {"origin", Q(job.origin)},
                   {"recipients", recipients},
                   {"subject", Q(job.subject)},
                   {"cover", cover},
                   {"attachments", attachments},
                   {"preview", job.preview}};
  // Registered print jobs count from 1, so 0 means there is none.
  if (job.printJob > 0)
    root["print_item"] = QJsonObject{{"job", job.printJob}, {"file", Q(job.printFile)}};
  if (!job.dialPrefix.empty()) root["dial_prefix"] = Q(job.dialPrefix);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace faxtide
