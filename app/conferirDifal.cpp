// The checker's entry: checks issued NF-e files from the command line (the console library does the rest).
#include "UConferir.h"

int main(int argc, char* argv[]) {
  return conferirDifal(argc, argv);
}
