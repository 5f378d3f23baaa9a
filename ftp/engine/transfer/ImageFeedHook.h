#pragma once
// Where the retrieve command hands the bytes of a picture while it arrives, so that a
// viewer can show it before the file is complete. Without a hook nothing is shown.

#include <cstddef>
#include <string>

class CImageFeedHook {
 public:
  virtual ~CImageFeedHook() = default;

  // A binary retrieve into `localName` starts.
  virtual void Begin(const std::string& localName) = 0;
  // The next received bytes, before they are written to the file.
  virtual void Feed(const char* data, size_t length) = 0;
  // The file is complete; true when the viewer showed it.
  virtual bool End() = 0;
};
