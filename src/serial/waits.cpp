#include "waits.h"
