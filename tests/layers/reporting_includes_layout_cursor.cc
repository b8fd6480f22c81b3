// A report may draw through the layout cursor.
#include "pdfwriter/layout/document.h"

int LayoutCursorIsInReach() { return sizeof(pdf::Document) > 0; }
