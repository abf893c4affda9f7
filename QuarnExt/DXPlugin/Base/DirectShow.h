#pragma once

// The platform's DirectShow declarations, without <dshow.h>, which brings dozens of macros with everyday names.

#include "QuarnExt/DXPlugin/Base/Com.h"

#include <mmreg.h>
#include <strmif.h>

#include <control.h>
#include <uuids.h>
#include <vfwmsgs.h>

static_assert(sizeof(WAVEFORMATEX) == 18, "Format blocks are packed.");
