// The game's entry point: opens the save, builds the world and runs the frame loop.

#include <cstdio>

#include "AppOptions.h"
#include "GameHost.h"

int main(int argc, char** argv) {
    skarvel::AppOptions options;
    if (int code = skarvel::ParseOptions(argc, argv, options); code >= 0) return code;
    return skarvel::RunGame(options);
}
