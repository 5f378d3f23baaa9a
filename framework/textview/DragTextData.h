#pragma once
// Text dragged out of a text view: plain text, and a file holding it that is written
// only when a drop target asks for the file form.

#include <QMimeData>
#include <QString>

namespace framework {

class CDragTextData : public QMimeData {
  Q_OBJECT

 public:
  explicit CDragTextData(QString text);
  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QString WriteFile() const;

  QString text_;
  mutable QString filePath_;
};

}  // namespace framework
