#pragma once

// "C&lear History": asks, then sets every question's history counters of the open exam back
// to 0 and says so. A failure (the file in use by another program, say) changes no counter and
// is reported. True when the counters were reset.
bool ClearHistory();
