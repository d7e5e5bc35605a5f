// The screen page viewer of the page engine.
#pragma once

// Closes the running screen list, shows its page in a window over the whole
// screen but the last two rows (arrows scroll, F10 goes on) and starts the
// list again with the next page number. Shows nothing when there is no page
// of the current screen list. Returns 0.
short SIV_nayta_sivu();
