// The till's name table: every handler name of "tq1.dlb" bound by exact name.
#pragma once
#include "kit/names.h"

extern const kit::NameEntry tq1_names[];
