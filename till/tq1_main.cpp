/*
 * Hands the command line to tq1_main and returns its result.
 */
#include "till/tq1_app.h"

int main(int argc, char** argv)
{
    return tq1_main(argc, argv);
}
