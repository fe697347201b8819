#include "link/LinkTimings.h"
