/* The fit test log drawn with libharu: the yardstick that bench/targets.sh times generate_report's
 * -fl against. It does the same work end to end: reads the whole CSV file, splits it into rows and
 * fields, and draws the same landscape A4 pages (letterhead and logo on the first page, the header
 * row repeated on every page, 9 columns of 11-point Times, "Page n/N" footers), compressed.
 *
 * usage: hpdf_fit_log DATA.csv LOGO.png OUTPUT.pdf
 */
#include <hpdf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kColumns = 9 };
static const double kColumnX[kColumns] = {40, 100, 160, 260, 360, 460, 500, 560, 720};
static const double kFirstTop = 119.3;   /* below the letterhead's rule line */
static const double kNextTop = 40;
static const double kHeaderPitch = 20;
static const double kRowPitch = 15;
static const double kBottomReserve = 80;
static const double kFontSize = 11;

typedef struct {
  char** fields; /* rows * kColumns pointers into the file's buffer, "" where a row is short */
  size_t rows;
} Table;

static void on_error(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  (void)data;
  fprintf(stderr, "libharu error %04X (detail %u)\n", (unsigned)error, (unsigned)detail);
  exit(1);
}

static char* read_file(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) { perror(path); exit(1); }
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  if (!text || fread(text, 1, (size_t)size, f) != (size_t)size) { perror(path); exit(1); }
  text[size] = '\0';
  fclose(f);
  return text;
}

/* Splits the text in place: LF ends a row, ',' a field, CR is dropped, blank lines are skipped. */
static Table split_table(char* text) {
  static char empty[] = "";
  size_t capacity = 1024, rows = 0;
  char** fields = malloc(capacity * kColumns * sizeof *fields);
  char* line = text;
  while (*line) {
    char* end = strchr(line, '\n');
    char* next = end ? end + 1 : line + strlen(line);
    if (end) *end = '\0';
    size_t length = strlen(line);
    if (length && line[length - 1] == '\r') line[--length] = '\0';
    if (length) {
      if (rows == capacity) fields = realloc(fields, (capacity *= 2) * kColumns * sizeof *fields);
      char* field = line;
      for (int c = 0; c < kColumns; ++c) {
        fields[rows * kColumns + c] = field ? field : empty;
        char* comma = field ? strchr(field, ',') : NULL;
        if (comma) *comma = '\0';
        field = comma ? comma + 1 : NULL;
      }
      ++rows;
    }
    line = next;
  }
  return (Table){fields, rows};
}

static HPDF_Page new_page(HPDF_Doc pdf) {
  HPDF_Page page = HPDF_AddPage(pdf);
  HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
  return page;
}

/* Text at a distance `top` from the page's top edge, as the reports place it. */
static void text_at(HPDF_Page page, double x, double top, const char* text) {
  HPDF_Page_TextOut(page, (HPDF_REAL)x, (HPDF_REAL)(HPDF_Page_GetHeight(page) - top - kFontSize * 0.8),
                    text);
}

static void draw_row(HPDF_Page page, char** row, double top) {
  for (int c = 0; c < kColumns; ++c) text_at(page, kColumnX[c], top, row[c]);
}

static void draw_letterhead(HPDF_Doc pdf, HPDF_Page page, const char* logo_path) {
  HPDF_Font bold = HPDF_GetFont(pdf, "Times-Bold", NULL);
  HPDF_Font regular = HPDF_GetFont(pdf, "Times-Roman", NULL);
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, bold, 12);
  text_at(page, 40, 40, "Bench Instruments Ltd");
  HPDF_Page_SetFontAndSize(page, regular, 12);
  text_at(page, 40, 53.2, "1 Main Street");
  text_at(page, 40, 66.4, "Springfield");
  HPDF_Page_SetFontAndSize(page, regular, 16);
  text_at(page, 370, 79.6, "Fit Test Log");
  HPDF_Page_SetFontAndSize(page, regular, 11);
  text_at(page, 350, 97.2, "Generated 2026-01-01 00:00");
  HPDF_Page_EndText(page);
  double height = HPDF_Page_GetHeight(page);
  HPDF_Page_SetLineWidth(page, 1);
  HPDF_Page_MoveTo(page, 40, (HPDF_REAL)(height - 109.3));
  HPDF_Page_LineTo(page, (HPDF_REAL)(HPDF_Page_GetWidth(page) - 40), (HPDF_REAL)(height - 109.3));
  HPDF_Page_Stroke(page);
  HPDF_Image logo = HPDF_LoadPngImageFromFile(pdf, logo_path);
  double logo_height = 100.0 * HPDF_Image_GetHeight(logo) / HPDF_Image_GetWidth(logo);
  HPDF_Page_DrawImage(page, logo, (HPDF_REAL)(HPDF_Page_GetWidth(page) - 132),
                      (HPDF_REAL)(height - 35 - logo_height), 100, (HPDF_REAL)logo_height);
}

/* The pages the table takes, so that every footer can name the last page as it is drawn. */
static int count_pages(size_t data_rows, double page_height) {
  int pages = 1;
  double top = kFirstTop;
  int paged = 1;
  for (size_t r = 0; r < data_rows; ++r) {
    top += (paged ? kHeaderPitch : 0) + kRowPitch;
    paged = top > page_height - kBottomReserve;
    if (paged) { ++pages; top = kNextTop; }
  }
  return pages;
}

static void draw_footer(HPDF_Page page, HPDF_Font font, int number, int pages) {
  char text[48];
  snprintf(text, sizeof text, "Page %d/%d", number, pages);
  HPDF_Page_SetFontAndSize(page, font, 8);
  HPDF_REAL width = HPDF_Page_TextWidth(page, text);
  HPDF_Page_TextOut(page, (HPDF_Page_GetWidth(page) - width) / 2, 20, text);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s DATA.csv LOGO.png OUTPUT.pdf\n", argv[0]);
    return 2;
  }
  char* text = read_file(argv[1]);
  Table table = split_table(text);
  if (table.rows < 2) { fprintf(stderr, "%s: no data rows\n", argv[1]); return 1; }

  HPDF_Doc pdf = HPDF_New(on_error, NULL);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  HPDF_Font times = HPDF_GetFont(pdf, "Times-Roman", NULL);
  HPDF_Font footer = HPDF_GetFont(pdf, "Helvetica-Oblique", NULL);
  HPDF_Page page = new_page(pdf);
  const double page_height = HPDF_Page_GetHeight(page);
  const int pages = count_pages(table.rows - 1, page_height);
  draw_letterhead(pdf, page, argv[2]);

  int number = 1;
  double top = kFirstTop;
  int paged = 1;
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, times, kFontSize);
  for (size_t r = 1; r < table.rows; ++r) {
    if (paged) {
      draw_row(page, table.fields, top);
      top += kHeaderPitch;
    }
    draw_row(page, table.fields + r * kColumns, top);
    top += kRowPitch;
    paged = top > page_height - kBottomReserve;
    if (paged) {
      draw_footer(page, footer, number, pages);
      HPDF_Page_EndText(page);
      page = new_page(pdf);
      ++number;
      top = kNextTop;
      HPDF_Page_BeginText(page);
      HPDF_Page_SetFontAndSize(page, times, kFontSize);
    }
  }
  draw_footer(page, footer, number, pages);
  HPDF_Page_EndText(page);
  HPDF_SaveToFile(pdf, argv[3]);
  HPDF_Free(pdf);
  free(table.fields);
  free(text);
  return 0;
}
