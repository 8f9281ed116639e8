#pragma once

#include <QString>

// The wizard creator's steps 0 to 6: the instructions shown for each and what showing a step
// does to the "Last Instruction" and "Next Instruction" buttons.
namespace creatorsteps {

constexpr int FirstStep = 0;
constexpr int LastStep = 6;

QString instructions(int step);

struct Buttons {
    bool lastInstruction = false;
    bool nextInstruction = true;
    bool operator==(const Buttons &other) const
    {
        return lastInstruction == other.lastInstruction && nextInstruction == other.nextInstruction;
    }
};

// "Last Instruction" is enabled at step 1 only and disabled at 0, 2, 4, 5 and 6; "Next
// Instruction" is disabled at 2, 4, 5 and 6 and never enabled again; step 3 changes neither.
Buttons afterShowing(int step, Buttons current);

} // namespace creatorsteps
