#pragma once
// The suite's images by name: "toolbar/refresh", "folders/host", "app/ftp".

#include <QIcon>
#include <QPixmap>

#include <string_view>

// The image `name` from the suite's resources; a null icon when there is none.
QIcon SuiteImage(std::string_view name);
// The desktop theme's icon `themeName` when the theme has one, else the suite's image.
QIcon ThemedImage(std::string_view themeName, std::string_view name);
// The image drawn at `size` logical pixels for the device pixel ratio `ratio`.
QPixmap SuitePixmap(std::string_view name, QSize size, qreal ratio = 1.0);
