#pragma once

#include <QSet>

namespace hb362::sim {

// Faults the simulator can be told to show, so failure paths can be tested.
// Block numbers: 0 is the system block, 1..7 the page blocks.
struct Misbehaviour {
    bool silent = false;           // answer nothing at all
    QSet<int> shortBlocks;         // send these upload blocks one byte short (495 bytes)
    QSet<int> longBlocks;          // send these upload blocks one byte long (497 bytes)
    bool nakAnnounce = false;      // answer "F5 08" with 00 instead of 08
    QSet<int> nakBlocks;           // answer these download blocks with 00 instead of 88
    int delayMs = 0;               // every answer leaves this much later
    bool noise = false;            // every answer is preceded by the two bytes 06 66
    int trickleMs = 0;             // answers leave one byte every this many ms (0: at once)
    bool versionOnRelease = false; // answer the release "F5 04" with a version reply
    QSet<int> corruptPages;        // keep entry 1 of these downloaded pages wrong (EE)

    void clear() { *this = Misbehaviour(); }
};

} // namespace hb362::sim
