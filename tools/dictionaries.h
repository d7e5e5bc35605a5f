// The dictionaries that the tqdb utility knows: every database of the shop.
#pragma once

// Registers each program's dictionary with the engine. Returns false (after
// the engine's error callback) when one is refused.
bool register_shop_dictionaries();
