#include "serial_link.h"
