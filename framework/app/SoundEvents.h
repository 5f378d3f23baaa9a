#pragma once
// Where a program announces its sound events, so that the user can give each one a sound
// file. The store form keeps the events in the settings store:
//   AppEvents\Schemes\Apps\<S>\<S><E>\.current   unnamed value: the file to play
//   AppEvents\Schemes\Apps\<S>\<S><E>\.default   unnamed value: the default file
//   AppEvents\EventLabels\<S><E>                 unnamed value: the label the user sees
// with S the suite's name (text 2) and E the event's name.

#include <string>

class CSoundEventRegistry {
 public:
  virtual ~CSoundEventRegistry() = default;
  // `defaultFile` may be empty; a bare file name is taken from the suite's sound folder.
  virtual void RegisterSoundEvent(const std::string& eventName, const std::string& label,
                                  const std::string& defaultFile) = 0;
};

class CStoreSoundEventRegistry final : public CSoundEventRegistry {
 public:
  // A file the user assigned (.current) is never overwritten; the label is written every
  // time so that a new wording shows up.
  void RegisterSoundEvent(const std::string& eventName, const std::string& label,
                          const std::string& defaultFile) override;
};

// "AppEvents\\Schemes\\Apps\\<S>\\<S><E>", the key below which an event's files are kept.
std::string SoundEventKey(const std::string& eventName);
