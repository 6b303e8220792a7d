#include "app/tavapp.h"

int main(int argc, char *argv[])
{
    return TavApp::run(argc, argv);
}
