// Writes the manual page tavolet-cli(1) at build time, from the same tables
// as --help.

#include "cli/Help.h"

#include <fstream>
#include <iostream>

#ifndef TAVOLET_VERSION
#define TAVOLET_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tavolet-cli-man OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << tavolet::cli::ManPage(TAVOLET_VERSION);
    out.close();
    if (!out) {
        std::cerr << "tavolet-cli-man: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
