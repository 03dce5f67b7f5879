#include <cstdint>
#include <cstdlib>
#include <deque>

#include "kit/math.h"
#include "kit/testing.h"
#include "random.h"

namespace {
std::deque<float> queued;
}

float ofRandomf() {
    if (!queued.empty()) {
        const float value = queued.front();
        queued.pop_front();
        return value;
    }
    return kit::detail::randomfFromRand(std::rand());
}

namespace kit::testing {

void queueRandomf(std::initializer_list<float> values) { queued.insert(queued.end(), values); }

}  // namespace kit::testing

namespace kit::detail {

float randomfFromRand(int value) {
    // In double, so that 0 and RAND_MAX land exactly on -1 and 1.
    return static_cast<float>(2.0 * value / RAND_MAX - 1.0);
}

unsigned randomSeed(long long seconds, long long microseconds, long long processId) {
    // Each input times its own odd constant, which is a bijection on 32 bits: a
    // change in any one of them alone changes the seed. (A process id shifted up
    // would lose its high bits, and ids 65536 apart would seed alike.)
    const auto spread = [](long long value, std::uint32_t odd) {
        return static_cast<std::uint32_t>(value) * odd;
    };
    return spread(seconds, 0x9E3779B1u) ^ spread(microseconds, 0x85EBCA77u) ^
           spread(processId, 0xC2B2AE3Du);
}

}  // namespace kit::detail
