/* A customer's program: prints the version of the installed bank data. */
#include <VelCheck.h>
#include <stdio.h>

int main(void) {
  puts(VelCheckGetVersion());
  return 0;
}
