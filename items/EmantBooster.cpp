#include "items/EmantBooster.h"

// Nothing to do: the marker has no behaviour of its own.
