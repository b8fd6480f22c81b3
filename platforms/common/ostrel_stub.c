/* Stands in for the instrument's signalling program in the end-to-end tests. It appends its
 * arguments, one line per run, to /linux-obj/notices.log, writes to both of its standard streams
 * (none of which may reach generate_report's console) and exits with the number held in
 * /linux-obj/exit_status, or 0 when there is none. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  FILE* log = fopen("/linux-obj/notices.log", "ab");
  if (log == NULL) return 100;
  for (int i = 1; i < argc; ++i) fprintf(log, "%s%s", i > 1 ? " " : "", argv[i]);
  fputc('\n', log);
  fclose(log);
  puts("ostrel: stub standard output");
  fputs("ostrel: stub standard error\n", stderr);
  int status = 0;
  FILE* wanted = fopen("/linux-obj/exit_status", "r");
  if (wanted != NULL) {
    if (fscanf(wanted, "%d", &status) != 1) status = 0;
    fclose(wanted);
  }
  return status;
}
