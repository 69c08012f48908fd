#include "receive_buffers.h"
