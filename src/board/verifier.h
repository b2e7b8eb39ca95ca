// Playing a submitted replay again, in a child process of its own: the
// headless runner with limits on CPU time, memory and wall-clock time, in
// a private temporary folder, without the network where the system allows
// a network namespace. Only what that run reports is ranked.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/sha256.h"
#include "board/store.h"

namespace vantor::board {

struct RomSetPath {
  std::string id;    // 16 hex digits
  std::string path;  // the archive or folder the runner plays it with
  assets::Digest digest{};
};

struct VerifierConfig {
  std::string headless;  // the vantor-headless program
  std::vector<RomSetPath> romsets;
  int cpuSeconds = 300;
  int wallSeconds = 300;
  // The runner's address space; 0: not limited. A runner built with the
  // address sanitizer reserves terabytes of address space for its shadow
  // memory and cannot start under any such limit, so that build (the
  // sanitizer test suite's) limits CPU and wall-clock time only.
#if defined(__SANITIZE_ADDRESS__)
  std::uint64_t memoryBytes = 0;
#else
  std::uint64_t memoryBytes = std::uint64_t{1} << 30;
#endif
  std::int64_t leaseMs = 330'000;  // longer than a whole verification
  int attempts = 3;                // claims of one job before it is given up
};

// Plays bytes (a replay of ROM set romset) and judges it.
Verdict Verify(const VerifierConfig& c, const std::string& romset, const std::string& bytes);

// One verifier: claims jobs until stop is set, idling pollMs when the
// queue is empty.
void VerifyLoop(Store& s, const VerifierConfig& c, const std::atomic<bool>& stop, int pollMs = 200);

// Whether the child runs in a network namespace of its own here (else it
// shares the host's network: the runner itself opens no socket).
bool NetworkIsolated();

}  // namespace vantor::board
