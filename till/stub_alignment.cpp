// Not in use yet: no printer is known at start-up, so nothing is asked.
#include "till/actions.h"

int offer_alignment_test()
{
    return 1;
}
