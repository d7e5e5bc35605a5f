// tq7: the shop's parameter program. The command line has no effect.
#include "params/tq7.h"

int main()
{
    return tq7_main();
}
