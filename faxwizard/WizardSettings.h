#pragma once
// The settings the wizard keeps in the fax program's store 2.

namespace pagewing {

inline constexpr int kSettingsStore = 2;
inline constexpr int kWizardOffSectionId = 32220;  // "SendFax Wizard"
inline constexpr int kWizardOffKeyId = 32221;
inline constexpr int kSuppressWarningsSection = 32250;
inline constexpr int kNoNumberWarningKey = 32280;
inline constexpr int kGeneralSection = 1040;
inline constexpr int kSplitNumberKey = 32080;

// The wizard's setting descriptors, handed to the fax program's settings layer.
void RegisterWizardSettings();

}  // namespace pagewing
