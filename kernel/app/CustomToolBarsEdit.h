#pragma once
// Lives in the GUI registry's library below the application frame.
#include "kernel/gui/CustomToolBarsEdit.h"
