/*
 * Hands argc, argv and MainProgram to app::Start and returns its exit code.
 */
#include "app/MainProgram.h"
#include "app/Startup.h"

int main(int argc, char** argv) { return app::Start(argc, argv, app::MainProgram); }
