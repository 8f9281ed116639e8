/*
 * Maps a creator step number to its instruction text and to the button states that showing it
 * leaves behind. The caller passes back the Buttons it holds, because steps 0, 1 and 3 leave some
 * or all fields as they were.
 */
#include "creatorsteps.h"

namespace creatorsteps {

QString instructions(int step)
{
    switch (step) {
    case 0:
        return QStringLiteral(
            "Creating a code wizard with VMR is quick and easy.  This text box will walk you through the process.  \r\n\r\n"
            "A VMR Code Wizard consists a script template and a set of questions.  When a code wizard is used, the "
            "answers to these questions are inserted into the template at specified places.  This Code Wizard creation "
            "tool will ask you to load your template script and highlight areas where you would like insert the "
            "answers. Once you are ready to begin press the 'Next Instruction' button.");
    case 1:
        return QStringLiteral("First, be sure the code you would like to use for the wizard is in the main editor.  \r\n\r\n"
                              "You may write this code now or you may click the 'Load Script' button to load a script "
                              "from disk.");
    case 2:
        return QStringLiteral("Now that you have the file you wish to use in the main editor.  Start from the top and "
                              "work your way down the script.  Pick out items in the script that you want the code "
                              "wizard to fill in, highlight the item and press The 'Wizard Question' Button.");
    case 3:
        return QStringLiteral("Pick out items in the script that you want the code wizard to fill in, highlight the "
                              "item and press The 'Wizard Question' Button. When you have finished press the 'Finish' "
                              "button.");
    case 4:
        return QStringLiteral("Type in the question that is to be asked when the code wizard is run.  The users "
                              "response will fill the highlighted area of the script");
    case 5:
        return QStringLiteral("Type in the text description of the code wizard you have created as it will appear to "
                              "the user using the wizard.");
    case 6:
        return QStringLiteral("Now type in a short name for the code wizard you have created.");
    // Any step outside 0 to 6 gives an empty text.
    default:
        return QString();
    }
}

Buttons afterShowing(int step, Buttons current)
{
    // Fields are only set, never read, and Next is only ever set false: from the default {last
    // false, next true}, step 1 gives {true, true}, step 2 then {false, false}, and no later step
    // turns Next back on.
    switch (step) {
    case 1:
        current.lastInstruction = true;
        break;
    // Step 3 follows each submitted question and keeps whatever the previous step left.
    case 3:
        break;
    case 0:
        current.lastInstruction = false;
        break;
    // Out-of-range steps land here too and disable both buttons.
    default: // 2, 4, 5, 6
        current.lastInstruction = false;
        current.nextInstruction = false;
        break;
    }
    return current;
}

} // namespace creatorsteps
