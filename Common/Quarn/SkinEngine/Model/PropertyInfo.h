#pragma once

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/DataModel/Info/ParamInfo.h"

// Names and descriptors for the settings of an element that a skin can use as parameters.
namespace Quarn::SkinEngine {

/// The element's id, a dot and the property; empty for an element without an id.
Core::CCharString GetPropertyName(const Containers::IConstNamedAttributes& attributes,
                                  const Core::CCharString& property);

/// A boolean. `states` names off and on, as in "disabled;enabled".
DataModel::Objects::CParamInfo DescribeSwitch(const char* name, const char* states, bool isOnByDefault);

/// An integer that is shown like a float, with two decimals.
DataModel::Objects::CParamInfo DescribeInteger(const char* name, int min, int max, int defaultValue,
                                               const char* unit = "");

}  // namespace Quarn::SkinEngine
