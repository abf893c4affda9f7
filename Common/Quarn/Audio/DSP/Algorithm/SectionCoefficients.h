#pragma once

namespace Quarn::Audio::DSP::Algorithm {

/// The recursion y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + a1 y[n-1] + a2 y[n-2]. A first-order section leaves b2 and a2
/// at 0.
template <class T>
struct TSectionCoefficients {
    T b0 = 0;
    T b1 = 0;
    T b2 = 0;
    T a1 = 0;
    T a2 = 0;
};

}  // namespace Quarn::Audio::DSP::Algorithm
