// Work in progress.
#include "support/page_reader.h"
