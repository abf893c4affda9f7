#pragma once

namespace Quarn::Math {

/// A value between `a` and `b`, both included, drawn from the C runtime's generator.
float RandomFloat(float a, float b);

/// Reseeds the C runtime's generator from the processor clock.
void Randomize();

}  // namespace Quarn::Math
