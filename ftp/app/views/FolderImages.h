#pragma once
// The pictures of the remote tree and of the folder rows of the file list, by the image
// indexes of the folder model: listed, link, not listed, cached, inaccessible, inaccessible
// and selected, host, open folder. The desktop's folder icons are used where its theme has
// them, the style's otherwise; the states are marked on them with small drawn badges.

#include <QIcon>

// The icon of a tree image index (0 to 7); a null icon for any other index.
QIcon FolderImage(int index);
