#include "Quarn/Math/Random.h"

#include <cstdlib>
#include <ctime>

namespace Quarn::Math {

float RandomFloat(float a, float b) {
    constexpr float kStep = 1.0f / RAND_MAX;
    return a + static_cast<float>(std::rand()) * kStep * (b - a);
}

void Randomize() {
    // The first draws after neighbouring seeds are nearly alike, so the clock alone would be a poor seed.
    std::srand(static_cast<unsigned>(std::clock()));
    std::srand(static_cast<unsigned>(std::rand()));
    for (int skipped = std::rand() % 10; skipped > 0; --skipped) std::rand();
}

}  // namespace Quarn::Math
