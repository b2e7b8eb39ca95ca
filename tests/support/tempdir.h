// The temporary folder of a test: made fresh under the system's temporary
// directory ($TMPDIR) when the object is made, removed with everything in it
// when the object goes, also when the test fails or throws. Every test that
// writes files takes one of these, so a run of the suite leaves nothing
// behind (scripts/test checks).
#pragma once

#include <string>

namespace vantor::testing {

class TempDir {
 public:
  // "vantor-TAG-" and a random suffix; the folder exists once this returns.
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vantor::testing
