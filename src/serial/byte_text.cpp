#include "byte_text.h"
