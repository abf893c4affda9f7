/*
 * Combines reading or writing a value with a gesture.
 */
#pragma once

#include "Quarn/Core/Capture.h"
#include "Quarn/Core/Value.h"

namespace Quarn::DataModel {

/// A value with a gesture.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

// Inheritance is virtual because TICaptureObject reaches TIConstCaptureValue by two paths and must
// end up with one base.
template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

using IConstText = TIConstCaptureValue<const char*>;
using IText = TICaptureValue<const char*>;

}  // namespace Quarn::DataModel
