// Where the kit's random numbers come from.
#pragma once

namespace kit::detail {

// What ofRandomf makes of one rand() value: -1 for 0, 1 for RAND_MAX.
float randomfFromRand(int value);

}  // namespace kit::detail
