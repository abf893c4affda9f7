#pragma once

// The platform's DirectShow declarations, without <dshow.h>, which brings dozens of macros with everyday names.

#include "QuarnExt/DXPlugin/Base/Com.h"

// For those who go on to <mmsystem.h>: its MIDI part needs a macro that our Windows header undoes.
#define MMNOMIDI

#include <mmreg.h>
#include <strmif.h>

#include <control.h>
#include <uuids.h>
#include <vfwmsgs.h>

static_assert(sizeof(WAVEFORMATEX) == 18, "Format blocks are packed.");
