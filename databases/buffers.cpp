/*
 * Holds the till's single day, header and line buffers, zero at start.
 */
#include "databases/tq1db.h"

mpv day_buffer;
myy sale_header_buffer;
tuo sale_line_buffer;
