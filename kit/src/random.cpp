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

}  // namespace kit::detail
