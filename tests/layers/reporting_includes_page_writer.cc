// A report must not reach past the layout cursor into the page writer: this must not compile.
#include "pdfwriter/page/page_writer.h"
