// Placeholder translation unit until the pack registration lands.
#include "lib/model.h"
