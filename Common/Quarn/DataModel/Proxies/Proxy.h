#pragma once

#include "Quarn/Core/Lifecycle.h"

namespace Quarn::DataModel {

class IProxyValueUpdate {
public:
    /// Takes over what the source last reported, if anything, and notifies when that is a change.
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};

/// A model object that stands in for another. `ConstFace` and `Face` are the two interfaces of its kind.
template <class ConstFace>
class TIConstCaptureObjectProxy : public virtual ConstFace, public virtual IProxyValueUpdate {};

template <class ConstFace, class Face>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<ConstFace>, public virtual Face {};

/// A proxy that reports on the ticks of a timer.
template <class ConstFace>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<ConstFace>,
                                       public virtual Core::IRefreshTime {};

template <class ConstFace, class Face>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<ConstFace>,
                                  public virtual TICaptureObjectProxy<ConstFace, Face> {};

}  // namespace Quarn::DataModel
