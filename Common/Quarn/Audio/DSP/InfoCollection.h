#pragma once

#include "Quarn/CoreUtilities/Collection.h"

namespace Quarn::Audio::DSP {

/// Descriptors are assigned through `CopyFrom`, which tells their listeners.
template <class C>
struct TInfoCopier {
    static void Copy(int count, const C* source, C* target) {
        for (int i = 0; i < count; ++i) target[i].CopyFrom(source[i]);
    }
};

/// Descriptors of class `C`, shown as `I`.
template <class C, class I>
using TInfoCollection =
    CoreUtilities::TDynamicCollection<C, I, Core::TDynamicVector<C, Core::CStepGrowthStrategy, TInfoCopier<C>>>;

}  // namespace Quarn::Audio::DSP
