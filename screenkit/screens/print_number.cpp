/*
 * Prints a number at the cursor in its text form; the int16_t overload keeps such calls from being
 * ambiguous between float and double.
 */
#include "screenkit/screens/print_number.h"

#include "screenkit/text/pictures.h"

namespace screenkit {

void printNumber(Console& console, float value) { console.print(numberToText(value) + " "); }

void printNumber(Console& console, double value) { console.print(numberToText(value) + " "); }

void printNumber(Console& console, std::int16_t value) { console.print(numberToText(value) + " "); }

}  // namespace screenkit
