/* A shared object that stands for code planted where a program might look
 * for data packages: its constructor, which runs as soon as anything loads
 * it, writes the file "planted-package-ran" into the working directory. */
#include <stdio.h>

__attribute__((constructor)) static void PlantedPackageRuns(void) {
  FILE* marker = fopen("planted-package-ran", "w");
  if (marker != NULL) {
    fputs("loaded\n", marker);
    fclose(marker);
  }
}
