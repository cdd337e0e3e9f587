/*
 * Answers false for every byte, so path walks advance bytewise.
 */
#include "rtl/Path.h"

namespace rtl {

bool isAnsiLeadByte(unsigned char) {
    return false;
}

} // namespace rtl
