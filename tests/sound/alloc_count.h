// Counts heap allocations in the sound test program (global operator new
// is replaced in alloc_count.cpp).
#pragma once

#include <cstddef>

namespace vantor::sound::test {

std::size_t Allocations();

}  // namespace vantor::sound::test
