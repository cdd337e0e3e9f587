/*
 * Lets Windows classify the byte, with CP_ACP selecting the ANSI code page.
 */
#include "rtl/Path.h"

#include <windows.h>

namespace rtl {

bool isAnsiLeadByte(unsigned char byte) {
    return IsDBCSLeadByteEx(CP_ACP, byte) != 0;
}

} // namespace rtl
