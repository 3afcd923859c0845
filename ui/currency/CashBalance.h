#pragma once
// The player's cash as the screens show it: the Cash resource when the resource
// system is there, else the player record's currency (which mirrors it).

long long CurrentCash();
