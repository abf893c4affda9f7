#pragma once

#include "Quarn/Serialization/Serializable.h"
#include "QuarnExt/DXPlugin/Base/Com.h"

// The body of what a host stores in its project: a 32-bit length, then that many bytes of XML, of which the last is
// NUL.

namespace QuarnExt::DXPlugin {

/// Every failure is E_FAIL.
HRESULT WriteStateChunk(const Quarn::Serialization::ISerialize& state, IStream& stream);

/// Every failure is E_FAIL. The state is not touched unless the whole body is there and parses.
HRESULT ReadStateChunk(Quarn::Serialization::IDeSerialize& state, IStream& stream);

/// Half as much again as the present state needs, since it may grow before it is saved; 0 when it cannot be written.
int GetStateChunkSizeBound(const Quarn::Serialization::ISerialize& state);

}  // namespace QuarnExt::DXPlugin
