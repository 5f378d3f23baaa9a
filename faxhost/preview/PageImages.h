#pragma once
// Pictures of fax pages for the preview: the cover page filled with the job's values,
// and the first page of a file where it can be drawn here (pictures, text, PDF).

#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "faxhost/coverpages/CoverPages.h"

namespace faxtide {

// The size of a page picture: A4 at 50 dots per inch.
QSize PreviewPageSize();
// Whether the first page of a PDF can be drawn here (Qt's PDF module was there at build).
bool CanDrawPdf();

QImage DrawCoverPage(const std::string& html);
// The first page of `path`, or nothing when this kind of file cannot be drawn here (or
// the file cannot be read).
std::optional<QImage> DrawFirstPage(const QString& path);
// A page that stands for a file that cannot be drawn: its name and why.
QImage DrawNamePage(const QString& path, const QString& why);

}  // namespace faxtide
