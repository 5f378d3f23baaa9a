#pragma once
// Where the transfer history window opens: at a stored offset from the main window, pulled
// back so that its top-left corner is on the desktop.

#include <QRect>

#include <optional>

struct SummaryPlacementInput {
  QRect mainWindow;          // the main window's frame
  bool mainMinimised = false;
  int frameWidth = 0;        // the main window's width minus its client width
  QRect desktop;             // the available desktop
  // The stored values of the program's SummaryWindow section, when there are any.
  std::optional<int> xPos, yPos, width, height;
};

QRect PlaceSummaryWindow(const SummaryPlacementInput& input);
