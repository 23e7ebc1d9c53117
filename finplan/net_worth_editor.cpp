/*
 * Runs a key loop over one of the sheet's two lists, assets or liabilities, and edits that list in
 * place. A letter or arrow key picks a step, which changes the list or the pointer and redraws
 * what it disturbed on the screen. Value, name and delete steps act on the pointer's slot, and
 * entries fill the slots from 1 up without gaps. Names and values go straight into the sheet,
 * while the size is worked on as a copy and written back.
 */
#include "finplan/net_worth_editor.h"
#include "finplan/finplan_pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

using screenkit::Console;
using List = std::array<NetWorthEntry, NetWorthSlots + 1>;


// Holds references into the caller's sheet, so the sheet must outlive the editor. Slot 0 of the
// list is not used here.
struct Editor {
    FinplanState& state;
    List& list;
    float& sheetCount;
    bool assets;
    float count;   // the working count, written back after insertions, deletions and on leaving
    float pointer = 1;

    Console& console() { return state.console; }
    // Pointer and count are floats holding whole numbers; adding 0.5 before the cut makes 2.9999
    // come out as 3, not 2.
    int p() const { return static_cast<int>(pointer + 0.5f); }
    int n() const { return static_cast<int>(count + 0.5f); }

    // The list stands in two columns of fifteen: slots 1 to 15 take rows 5 to 19 on the left,
    // slots 16 to 30 the same rows on the right. Slot 15 gives 15 + 4 = 19 and slot 16 gives 16 -
    // 11 = 5.
    static int slotRow(int k) { return k <= 15 ? k + 4 : k - 11; }
    static int nameColumn(int k) { return k <= 15 ? 3 : 42; }
    static int valueColumn(int k) { return k <= 15 ? 27 : 66; }
    static int pointerColumn(int k) { return k <= 15 ? 1 : 40; }

    void drawPointer() {
        console().locate(slotRow(p()), pointerColumn(p()));
        console().setColors(31);
        console().print("->");
        console().setColors(state.textColor);
    }
    void blankPointer() {
        console().locate(slotRow(p()), pointerColumn(p()));
        console().print("  ");
    }
    void printValue(int k) {
        console().locate(slotRow(k), valueColumn(k));
        console().print(screenkit::formatPicture(CategoryValuePicture, {list[static_cast<std::size_t>(k)].value}));
    }

    void drawCommands() {
        console().locate(21, 13);
        console().print("At -> pointer, I)sert, C)hange or D)elete a Category Name");
        console().locate(22, 14);
        console().print(" Change V)alue, H)elp, \x18 P)revious or \x19 N)ext Category");
        console().setColors(3, 4);
        console().locate(25, 17);
        console().print(" Select the letter of your choice or <ENTER> ");
        state.useTextColors();
    }

    void drawScreen() {
        console().clearScreen();
        console().printLine("                       \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
        console().printLine(assets ? "                       \xB3    ASSET NAME/S IN FILE     \xB3"
                                   : "                       \xB3  LIABILITY NAME/S IN FILE   \xB3");
        console().printLine("                       \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 ");
        drawPointer();
        for (int k = 1; k <= n(); ++k) {
            console().locate(slotRow(k), nameColumn(k));
            console().print(list[static_cast<std::size_t>(k)].name);
            printValue(k);
        }
        drawCommands();
    }

    // Asks for a name on row 25; "ST" in any case stands for a sub-total line.
    std::string askName(std::string_view prompt) {
        console().locate(25, 15);
        console().print(state.promptBlank);
        console().setColors(3, 4);
        console().locate(25, 15);
        std::string name = console().inputLine(prompt, "\"");
        state.useTextColors();
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        if (upper == "ST") name = "SUB TOTAL";
        return name;
    }

    void enterValue() {
        console().locate(25, 10);
        console().print(state.promptBlank);
        console().setColors(3, 4);
        console().locate(25, 26);
        console().print(" Enter Value at the above prompt ? ");
        state.useTextColors();
        const int k = p();
        console().locate(slotRow(k), valueColumn(k));
        console().print(std::string(12, ' '));
        // Printing the blanks moved the cursor, so it goes back to the start of the field, where
        // the number is typed in place.
        console().locate(slotRow(k), valueColumn(k));
        list[static_cast<std::size_t>(k)].value = screenkit::readNumberField(state);
        printValue(k);
        drawPointer();
        drawCommands();
    }

    void changeName() {
        const std::string name = askName(" Enter new name of Category or <ENTER>: ");
        // Plain ENTER gives an empty name and keeps the old one; an empty name would also look
        // like a deleted slot to remove().
        if (!name.empty()) list[static_cast<std::size_t>(p())].name = name;
        drawScreen();
    }

    // Returns false when the limit ends the editor.
    bool insert() {
        if (count >= static_cast<float>(MaxNetWorthEntries)) {
            console().clearScreen();
            console().locate(15, 20);
            console().print("Names limit 30, cannot add more. ");
            console().waitKey();
            // Leaving without writing the count loses nothing, since insertions and deletions have
            // stored it already.
            return false;
        }
        const std::string name = askName(" Enter name of new Category or <Enter>: ");
        if (name.empty()) {
            drawScreen();
            return true;
        }
        // The count grows first, so n() is already the new last slot. With three entries and the
        // pointer on 1, the loop swaps 4 with 3 and 3 with 2, which leaves the old entries in 3
        // and 4 and slot 2 free for the new name. For the first entry n() is 1, nothing moves and
        // slot 1 is used.
        count = count + 1;
        int slot = 1;
        if (n() > 1) {
            // Insertion is always after the pointer's line.
            for (int k = n(); k >= p() + 2; --k)
                std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(k - 1)]);
            slot = p() + 1;
        }
        list[static_cast<std::size_t>(slot)] = NetWorthEntry{name, 0};
        pointer = static_cast<float>(slot);
        sheetCount = count;
        drawScreen();
        return true;
    }

    void remove() {
        console().locate(25, 15);
        console().print(state.promptBlank);
        console().setColors(3, 4);
        console().locate(25, 18);
        console().print(" Delete  ' " + list[static_cast<std::size_t>(p())].name + " '  Y)es or <ENTER> ? ");
        state.useTextColors();
        if (!screenkit::isYes(console().waitKey())) {
            drawScreen();
            return;
        }
        // The empty name is the mark by which the loop below finds the slot. Deleting slot 2 of 3
        // swaps 2 with 3, then 3 with 4, so the list needs a slot beyond its last entry. The count
        // shrinks only afterwards, because the loop works with the old size.
        list[static_cast<std::size_t>(p())] = NetWorthEntry{};
        // The emptied slot travels to the end; the names after it move up by one.
        for (int k = 1; k <= n(); ++k)
            if (list[static_cast<std::size_t>(k)].name.empty())
                std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(k + 1)]);
        // Deleting from an empty list leaves the count at 0 rather than -1.
        count = std::max(count - 1, 0.0f);
        sheetCount = count;
        pointer = 1;
        drawScreen();
    }

    void help() {
        // Rows 20 to 24 start just below the last list row, 19, so names and values stay in view
        // while the help is read.
        console().setPrintWindow(20, 24);
        console().printLine(" To start a new file. With nothing loaded in memory, at the -> pointer press");
        console().printLine(" I)nsert, enter the Category name. After first name. I)nsert will insert name");
        console().printLine(" on the next line to the one with the -> pointer. V)alue will enter the new ");
        console().printLine(" value, C)hange or D)elete will do so on the line with the -> pointer.");
        console().print(" For Sub Total of related groups insert ST for the Category.     ");
        console().locate(25, 5);
        console().print(state.promptBlank);
        screenkit::pressEnterToContinue(state);
        console().setPrintWindow(1, 25);
        drawCommands();
    }

    void moveDown() {
        // The old arrow is wiped before the pointer moves, because blankPointer() works from the
        // current slot.
        blankPointer();
        pointer = pointer + 1;
        // With three entries a step down from 3 gives 4, which reaches 3 + 1 and is taken back
        // with a beep. On an empty list the pointer returns to 1 in the same way.
        if (pointer >= count + 1) {
            pointer = pointer - 1;
            console().beep();
        }
        drawPointer();
    }

    void moveUp() {
        blankPointer();
        pointer = pointer - 1;
        if (pointer <= 0) {
            pointer = 1;
            console().beep();
        }
        drawPointer();
    }

    void run() {
        drawScreen();
        for (;;) {
            std::string key = console().inkey();
            if (key.empty()) continue;
            char letter = key[0];
            // A two-character key is an extended one: 80 is the down arrow and 72 the up arrow,
            // and they act as N and P. Other extended keys become a null character and end in the
            // beep.
            if (key.size() == 2) letter = key[1] == 80 ? 'N' : key[1] == 72 ? 'P' : '\0';
            switch (std::toupper(static_cast<unsigned char>(letter))) {
                case 'N': moveDown(); break;
                case 'P': moveUp(); break;
                case 'V': enterValue(); break;
                case 'H': help(); break;
                case 'C': changeName(); break;
                case 'I':
                    if (!insert()) return;
                    break;
                case 'D': remove(); break;
                case '\r':
                    sheetCount = count;
                    console().clearScreen();
                    return;
                default: console().beep();
            }
        }
    }
};

}  // namespace

void editNetWorthList(FinplanState& state) {
    NetWorthSheet& sheet = state.sheet;
    // The count is passed twice, as the reference to write back to and as the starting value of
    // the working copy. A list name other than these two opens no editor.
    if (state.netWorthList == "1") {
        Editor{state, sheet.assets, sheet.assetCount, true, sheet.assetCount}.run();
    } else if (state.netWorthList == "2") {
        Editor{state, sheet.liabilities, sheet.liabilityCount, false, sheet.liabilityCount}.run();
    }
}

}  // namespace finplan
