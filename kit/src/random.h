// Where the kit's random numbers come from.
#pragma once

namespace kit::detail {

// What ofRandomf makes of one rand() value: -1 for 0, 1 for RAND_MAX.
float randomfFromRand(int value);

// The seed ofRunApp gives srand(): from the time of day and the process id, each
// of which alone changes it.
unsigned randomSeed(long long seconds, long long microseconds, long long processId);

}  // namespace kit::detail
