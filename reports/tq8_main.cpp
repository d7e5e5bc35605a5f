// tq8: cash days and reports. A first argument beginning with 'a' or 'A'
// lets a known day be opened again and the day-by-day reports pass an open day.
#include "reports/tq8.h"

int main(int argc, char** argv)
{
    return tq8_main(argc, argv);
}
