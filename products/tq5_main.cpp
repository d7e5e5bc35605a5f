// tq5: the product register. "/dNAME" opens the database NAME instead of tq5db.
#include "products/tq5.h"

int main(int argc, char** argv)
{
    return tq5_main(argc, argv);
}
