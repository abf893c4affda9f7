#pragma once

namespace Quarn::Math {

/// A value between `a` and `b`, both included, drawn from the C runtime's generator, whose state is the calling
/// thread's. [any thread]
float RandomFloat(float a, float b);

/// Reseeds the calling thread's generator of the C runtime from the processor clock. [any thread]
void Randomize();

}  // namespace Quarn::Math
