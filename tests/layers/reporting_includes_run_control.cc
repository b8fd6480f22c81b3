// A report must not reach up into run control: this must not compile.
#include "cli/run.h"
