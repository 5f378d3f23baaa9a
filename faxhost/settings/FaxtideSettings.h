#pragma once
// The fax program's own settings layout (store 1) and the value it shares with the
// send-fax wizard (store 2: whether the user turned the wizard off).

namespace faxtide {

inline constexpr int kProgramStore = 1;
inline constexpr int kWizardStore = 2;

inline constexpr int kDialingSection = 40;           // "Dialing": the current location
inline constexpr int kFolderChooserSection = 30004;  // last phonebook folder opened
inline constexpr int kGridColumnSection = 30008;     // per folder: sort column of the grid
inline constexpr int kGridOrderSection = 30009;      // per folder: sort order of the grid
inline constexpr int kOutboxSection = 50;            // "Send": back end choices

inline constexpr int kWizardOffSection = 32220;
inline constexpr int kWizardOffKey = 32221;

// Safe to call more than once.
void RegisterFaxtideSettings();

}  // namespace faxtide
